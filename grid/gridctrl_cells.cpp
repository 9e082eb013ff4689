// CGridCtrl: the cell store (counts, sizes, cells, fields, merges).

#include "gridctrl.h"

#include "systemclock.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

bool CGridCtrl::SetNumRows(int n)
{
    if (n < 0)
        return false;
    const int old = GetNumRows();
    if (n == old)
        return true;
    if (n < GetNumFixedRows())
        m_rowAxis.SetFixedCount(n);
    if (m_focusCell.row >= n)
        SetCurrentCell(-1, -1);
    // Cells of the dropped rows are cleared while they still exist: ClearCell goes through
    // SetCellState, which takes a selected cell out of m_selectedCells, and that lookup needs the
    // cell to be in range.
    for (int row = n; row < old; ++row) {
        CellRow& cells = m_rows[static_cast<size_t>(row)];
        for (int col = 0; col < static_cast<int>(cells.size()); ++col)
            ClearCell(&cells[static_cast<size_t>(col)], row, col);
    }
    m_rows.resize(static_cast<size_t>(n));
    m_rowAxis.Resize(n, m_defaultRowHeight);
    // Every cell made by this call gets this one time stamp.
    m_newCellTime = GetSystemTime();
    const int cols = GetNumCols();
    // New rows are filled top-down, so NewCell's copy of the format from the row above also sees
    // rows added earlier in this loop.
    for (int row = old; row < n; ++row) {
        CellRow& cells = m_rows[static_cast<size_t>(row)];
        cells.reserve(static_cast<size_t>(cols));
        for (int col = 0; col < cols; ++col)
            cells.push_back(NewCell(row, col));
    }
    if (IsWindow() && m_bAllowDraw) {
        RecalcScrollBars();
        Invalidate();
    }
    return true;
}

bool CGridCtrl::SetNumCols(int n)
{
    if (n < 0)
        return false;
    const int old = GetNumCols();
    if (n == old)
        return true;
    if (n < GetNumFixedCols())
        m_colAxis.SetFixedCount(n);
    if (m_focusCell.col >= n)
        SetCurrentCell(-1, -1);
    const int rows = GetNumRows();
    for (int row = 0; row < rows; ++row) {
        CellRow& cells = m_rows[static_cast<size_t>(row)];
        // Cells of the dropped columns are cleared before the rows shrink, so their selection
        // entries are removed while they can still be looked up.
        for (int col = n; col < old; ++col)
            ClearCell(&cells[static_cast<size_t>(col)], row, col);
    }
    m_colAxis.Resize(n, m_defaultColWidth);
    for (int row = 0; row < rows; ++row)
        m_rows[static_cast<size_t>(row)].resize(static_cast<size_t>(std::min(n, old)));  // shrink only
    m_newCellTime = GetSystemTime();
    // Rows are filled top-down, so a new cell can take its format from the new cell above it,
    // which is already built.
    for (int row = 0; row < rows; ++row) {
        CellRow& cells = m_rows[static_cast<size_t>(row)];
        cells.reserve(static_cast<size_t>(n));
        for (int col = old; col < n; ++col)
            cells.push_back(NewCell(row, col));
    }
    if (IsWindow() && m_bAllowDraw) {
        RecalcScrollBars();
        Invalidate();
    }
    return true;
}

bool CGridCtrl::SetNumFixedRows(int n)
{
    if (n < 0)
        return false;
    // Asking for more fixed rows than exist first grows the grid to that many rows; if that fails,
    // nothing changes.
    if (n > GetNumRows() && !SetNumRows(n))
        return false;
    // The focus cannot rest inside the fixed area, so it is dropped when the fixed part grows over
    // it.
    if (IsValidCell(m_focusCell) && m_focusCell.row < n)
        SetCurrentCell(-1, -1);
    m_rowAxis.SetFixedCount(n);
    if (IsWindow() && m_bAllowDraw)
        Invalidate();
    return true;
}

bool CGridCtrl::SetNumFixedCols(int n)
{
    if (n < 0)
        return false;
    if (n > GetNumCols() && !SetNumCols(n))
        return false;
    if (IsValidCell(m_focusCell) && m_focusCell.col < n)
        SetCurrentCell(-1, -1);
    m_colAxis.SetFixedCount(n);
    if (IsWindow() && m_bAllowDraw)
        Invalidate();
    return true;
}

bool CGridCtrl::ResizeRow(int row, int height)
{
    return m_rowAxis.SetSize(row, height);
}

bool CGridCtrl::SetColWidth(int col, int width, int relayout)
{
    if (!m_colAxis.SetSize(col, width))
        return false;
    // Only the value 1 triggers the relayout; any other value just stores the width.
    if (relayout == 1) {
        // Lay the window out again at its parent's top-left corner.
        move(0, 0);
        OnSize();
        EnableRedraw(true, true);
    }
    return true;
}

bool CGridCtrl::FitColumnToText(int col)
{
    if (col < 0 || col >= GetNumCols())
        return false;
    int width = 0;
    // Header cells are measured too. With no rows the width stays 0, and the result of SetSize is
    // not checked.
    for (int row = 0; row < GetNumRows(); ++row)
        width = std::max(width, MeasureCell(row, col).width());
    m_colAxis.SetSize(col, width);
    RecalcScrollBars();
    return true;
}

bool CGridCtrl::FitRowToText(int row)
{
    if (row < 0 || row >= GetNumRows())
        return false;
    int height = 0;
    for (int col = 0; col < GetNumCols(); ++col)
        height = std::max(height, MeasureCell(row, col).height());
    m_rowAxis.SetSize(row, height);
    RecalcScrollBars();
    return true;
}

// Returns the padded size the cell's text needs in its own font. Header cells are measured
// semibold, and out-of-range cells give a default QSize whose -1 parts lose to the 0 that the fit
// loops start from.
QSize CGridCtrl::MeasureCell(int row, int col)
{
    const CGridCellRecord* cell = CellAt(row, col);
    if (!cell)
        return {};
    LOGFONT lf = cell->font;
    if (IsHeaderCell(row, col))
        lf.lfWeight = FW_SEMIBOLD;
    const QFontMetrics& fm = m_fonts.Get(lf).metrics;
    // Example: with m_margin 2, a 50-pixel text and a 14-pixel font height, the size is 58 by 18.
    return {fm.horizontalAdvance(GetCellText(row, col)) + 4 * m_margin, fm.height() + 2 * m_margin};
}

// The const_cast lets const getters and setters share one lookup. The pointer refers to an element
// of m_rows, so it is invalidated by any resize of the grid.
CGridCellRecord* CGridCtrl::CellAt(int row, int col) const
{
    if (!IsValidCell(row, col))
        return nullptr;
    return const_cast<CGridCellRecord*>(&m_rows[static_cast<size_t>(row)][static_cast<size_t>(col)]);
}

bool CGridCtrl::IsValidCell(int row, int col) const
{
    return row >= 0 && row < GetNumRows() && col >= 0 && col < GetNumCols();
}

bool CGridCtrl::IsValidRange(const CGridCellRange& r) const
{
    // The min fields need no upper check: min <= max < count already keeps them in range.
    return r.minRow >= 0 && r.minCol >= 0 && r.maxRow >= 0 && r.maxCol >= 0 && r.maxRow < GetNumRows() &&
           r.maxCol < GetNumCols() && r.minRow <= r.maxRow && r.minCol <= r.maxCol;
}

bool CGridCtrl::IsHeaderCell(int row, int col) const
{
    return row < GetNumFixedRows() || col < GetNumFixedCols();
}

CGridCellRange CGridCtrl::GetSelectedRange() const
{
    // The range starts inverted, so with nothing selected maxRow stays -1 and IsValidRange rejects
    // it.
    CGridCellRange r(GetNumRows(), GetNumCols(), -1, -1);
    // The result is the bounding box: selected cells (2,3) and (5,1) give rows 2–5 and columns
    // 1–3, which can include unselected cells.
    for (const auto& [key, cell] : m_selectedCells) {
        r.minRow = std::min(r.minRow, cell.row);
        r.minCol = std::min(r.minCol, cell.col);
        r.maxRow = std::max(r.maxRow, cell.row);
        r.maxCol = std::max(r.maxCol, cell.col);
    }
    return r;
}

CGridCellRecord CGridCtrl::NewCell(int row, int col)
{
    CGridCellRecord cell;
    cell.time = m_newCellTime;
    // Each cell below row 0 takes the format of the cell above it in the same column; row 0 keeps
    // the default format.
    if (row > 0 && col >= 0 && col < GetNumCols())
        cell.format = GetCellFormat(row - 1, col);
    cell.font = m_gridLogFont;
    return cell;
}

// Only the state and text are reset; data, format, font, options and merge fields stay. Resetting
// the state through SetCellState keeps m_selectedCells in step.
void CGridCtrl::ClearCell(CGridCellRecord* cell, int row, int col)
{
    if (!cell)
        return;
    SetCellState(row, col, 0);
    cell->text.clear();
}

bool CGridCtrl::DeleteAllCells()
{
    ClearSelection();
    const int rows = GetNumRows();
    for (int row = 0; row < rows; ++row) {
        CellRow& cells = m_rows[static_cast<size_t>(row)];
        for (int col = 0; col < static_cast<int>(cells.size()); ++col)
            ClearCell(&cells[static_cast<size_t>(col)], row, col);
    }
    m_rows.clear();
    m_rowAxis.Clear();
    m_colAxis.Clear();
    // The focus is reset directly rather than through SetCurrentCell.
    m_focusCell = CGridCellRef();
    RecalcScrollBars();
    return true;
}

bool CGridCtrl::SetCellFields(const GridItem* item)
{
    if (!item)
        return false;
    CGridCellRecord* cell = CellAt(item->row, item->col);
    if (!cell)
        return false;
    // Only the fields named in the mask are written; all other fields of the cell keep their
    // values.
    if (item->mask & GRIDITEM_TEXT)
        cell->text = item->text;
    if (item->mask & GRIDITEM_DATA)
        cell->data = item->data;
    if (item->mask & GRIDITEM_IMAGE)
        cell->image = item->image;
    if (item->mask & GRIDITEM_STATE)
        cell->state = item->state;
    if (item->mask & GRIDITEM_FORMAT)
        cell->format = item->format;
    if (item->mask & GRIDITEM_BKCOLOR)
        cell->bkColor = item->bkColor;
    if (item->mask & GRIDITEM_FGCOLOR)
        cell->fgColor = item->fgColor;
    if (item->mask & GRIDITEM_FONT)
        cell->font = item->font;
    return true;
}

bool CGridCtrl::GetCellFields(GridItem* item) const
{
    if (!item)
        return false;
    const CGridCellRecord* cell = CellAt(item->row, item->col);
    if (!cell)
        return false;
    if (item->mask & GRIDITEM_TEXT)
        item->text = GetCellText(item->row, item->col);
    if (item->mask & GRIDITEM_DATA)
        item->data = cell->data;
    if (item->mask & GRIDITEM_IMAGE)
        item->image = cell->image;
    if (item->mask & GRIDITEM_STATE)
        item->state = cell->state;
    if (item->mask & GRIDITEM_FORMAT)
        item->format = cell->format;
    if (item->mask & GRIDITEM_BKCOLOR)
        item->bkColor = cell->bkColor;
    if (item->mask & GRIDITEM_FGCOLOR)
        item->fgColor = cell->fgColor;
    if (item->mask & GRIDITEM_FONT)
        item->font = cell->font;
    return true;
}

QString CGridCtrl::GetCellText(int row, int col) const
{
    const CGridCellRecord* cell = CellAt(row, col);
    return cell ? cell->text : QString();
}

bool CGridCtrl::SetCellText(int row, int col, const QString& text)
{
    CGridCellRecord* cell = CellAt(row, col);
    if (!cell)
        return false;
    cell->text = text;
    return true;
}

bool CGridCtrl::SetCellData(int row, int col, int32_t data)
{
    CGridCellRecord* cell = CellAt(row, col);
    if (!cell)
        return false;
    cell->data = data;
    return true;
}

int32_t CGridCtrl::GetCellData(int row, int col) const
{
    const CGridCellRecord* cell = CellAt(row, col);
    return cell ? cell->data : 0;
}

// m_selectedCells changes only when the SELECTED bit flips, so setting a selected cell to selected
// again adds no second entry.
bool CGridCtrl::SetCellState(int row, int col, uint32_t state)
{
    CGridCellRecord* cell = CellAt(row, col);
    if (!cell)
        return false;
    const uint64_t key = GridCellKey(row, col);
    if ((cell->state & GRIDSTATE_SELECTED) && !(state & GRIDSTATE_SELECTED))
        m_selectedCells.erase(key);
    else if (!(cell->state & GRIDSTATE_SELECTED) && (state & GRIDSTATE_SELECTED))
        m_selectedCells[key] = CGridCellRef(row, col);
    cell->state = state;
    return true;
}

uint32_t CGridCtrl::GetCellState(int row, int col) const
{
    const CGridCellRecord* cell = CellAt(row, col);
    return cell ? cell->state : 0;
}

bool CGridCtrl::SetCellOptions(int row, int col, int count, const QString* options)
{
    CGridCellRecord* cell = CellAt(row, col);
    // A count of 0 with no array is allowed and clears the options; a negative count is rejected.
    if (!cell || count < 0 || (count > 0 && !options))
        return false;
    cell->options.clear();
    for (int i = 0; i < count; ++i)
        cell->options.append(options[i]);
    return true;
}

bool CGridCtrl::SetCellOptions(int row, int col, const QStringList& options)
{
    return SetCellOptions(row, col, static_cast<int>(options.size()), options.constData());
}

bool CGridCtrl::SetCellTime(int row, int col, const SYSTEMTIME& time)
{
    CGridCellRecord* cell = CellAt(row, col);
    if (!cell)
        return false;
    cell->time = time;
    return true;
}

SYSTEMTIME CGridCtrl::GetCellTime(int row, int col) const
{
    const CGridCellRecord* cell = CellAt(row, col);
    // Out-of-range cells give these defaults: data 0, a value-initialised time, format 0, image -1
    // and the grid's own font.
    return cell ? cell->time : SYSTEMTIME();
}

uint32_t CGridCtrl::GetCellFormat(int row, int col) const
{
    const CGridCellRecord* cell = CellAt(row, col);
    return cell ? cell->format : 0;
}

int CGridCtrl::GetCellImage(int row, int col) const
{
    const CGridCellRecord* cell = CellAt(row, col);
    return cell ? cell->image : -1;
}

bool CGridCtrl::SetCellFont(int row, int col, const LOGFONT* font)
{
    CGridCellRecord* cell = CellAt(row, col);
    if (!cell || !font)
        return false;
    cell->font = *font;
    return true;
}

const LOGFONT* CGridCtrl::GetCellFont(int row, int col) const
{
    const CGridCellRecord* cell = CellAt(row, col);
    return cell ? &cell->font : &m_gridLogFont;
}

void CGridCtrl::MarkModified(bool modified, int row, int col)
{
    // Only a body cell (row and column both at least 1) is marked on its own; any other
    // coordinates set or clear the grid-wide flag instead.
    if (row >= 1 && col >= 1) {
        if (modified) {
            SetCellState(row, col, GetCellState(row, col) | GRIDSTATE_MODIFIED);
            m_bGridModified = true;
        } else {
            // Unmarking one cell leaves m_bGridModified set, so the loop below runs only if the
            // grid was already unmodified.
            SetCellState(row, col, GetCellState(row, col) & ~GRIDSTATE_MODIFIED);
        }
    } else {
        m_bGridModified = modified;
    }
    // Whenever the grid is left unmodified, the MODIFIED bit is cleared on every cell. For
    // example, MarkModified(false, 0, 0) resets the whole grid.
    if (!m_bGridModified) {
        for (int r = 0; r < GetNumRows(); ++r)
            for (int c = 0; c < GetNumCols(); ++c)
                SetCellState(r, c, GetCellState(r, c) & ~GRIDSTATE_MODIFIED);
    }
}

bool CGridCtrl::CanEditCell(int row, int col) const
{
    const CGridCellRecord* cell = CellAt(row, col);
    // A locked cell can never be edited; otherwise editing needs both the grid-wide flag and no
    // READONLY bit on the cell.
    if (!cell || cell->locked != 0)
        return false;
    return m_bEditable && !(cell->state & GRIDSTATE_READONLY);
}

void CGridCtrl::MergeHeaderBlock(int row, int col, int nRows, int nCols)
{
    // Spans as 64-bit magnitudes: no span can wrap round to a valid cell.
    const int64_t far_row = int64_t(row) + std::abs(int64_t(nRows));
    const int64_t far_col = int64_t(col) + std::abs(int64_t(nCols));
    if (!IsValidCell(row, col) || far_row >= GetNumRows() || far_col >= GetNumCols())
        return;
    // Negative spans are taken as their magnitude, so nCols -2 from column 1 covers columns 1–3,
    // as +2 does.
    nRows = static_cast<int>(far_row - row);
    nCols = static_cast<int>(far_col - col);
    const int lastRow = row + nRows;
    const int lastCol = col + nCols;
    // The block's far corner must lie in a fixed row or a fixed column.
    if (!IsHeaderCell(lastRow, lastCol))
        return;
    // Every cell is checked before anything is written: a block that overlaps an existing merge is
    // refused as a whole and leaves no partial merge.
    for (int r = row; r <= lastRow; ++r)
        for (int c = col; c <= lastCol; ++c) {
            const CGridCellRecord* cell = CellAt(r, c);
            if (cell->covered || cell->extraRows > 0 || cell->extraCols > 0)
                return;
        }
    CGridCellRecord* owner = CellAt(row, col);
    // A zero span leaves that field of the owner as it was.
    if (nRows > 0)
        owner->extraRows = nRows;
    if (nCols > 0)
        owner->extraCols = nCols;
    // Each cell in the block except the owner is marked covered and points back to the owner's row
    // and column.
    for (int r = row; r <= lastRow; ++r)
        for (int c = col; c <= lastCol; ++c) {
            if (r == row && c == col)
                continue;
            CGridCellRecord* cell = CellAt(r, c);
            cell->covered = 1;
            cell->ownerRow = row;
            cell->ownerCol = col;
        }
}
