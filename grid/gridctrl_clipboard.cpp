// CGridCtrl: cut, copy and paste of cell texts as plain text, the drag of
// the selected cells and the drop of text onto a cell.

#include "gridctrl.h"

#include "gridtextformat.h"

#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <vector>

namespace {

// Shows or takes away the drop highlight of a cell, repainted at once.
void SetDropHilited(CGridCtrl& grid, const CGridCellRef& cell, bool on)
{
    const uint32_t state = grid.GetCellState(cell.row, cell.col);
    grid.SetCellState(cell.row, cell.col, on ? state | GRIDSTATE_DROPHILITED : state & ~GRIDSTATE_DROPHILITED);
    grid.RepaintCell(cell);
}

}  // namespace

std::unique_ptr<QMimeData> CGridCtrl::CopySelection()
{
    const CGridCellRange block = GetSelectedRange();
    if (!IsValidRange(block))
        return nullptr;
    const QString text = WriteGridText(block.maxRow - block.minRow + 1, block.maxCol - block.minCol + 1,
                                       [&](int r, int c) -> const QString* {
                                           const CGridCellRecord* cell = CellAt(block.minRow + r, block.minCol + c);
                                           return cell && (cell->state & GRIDSTATE_SELECTED) ? &cell->text : nullptr;
                                       });
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

void CGridCtrl::CutSelection()
{
    if (!m_bEditable)
        return;
    // Clearing a cell takes it out of the selection, so the walk goes over
    // a copy of it.
    std::vector<CGridCellRef> cells;
    cells.reserve(m_selectedCells.size());
    for (const auto& [key, cell] : m_selectedCells)
        cells.push_back(cell);
    for (const CGridCellRef& cell : cells) {
        if (!CanEditCell(cell))
            continue;
        NotifyParent(cell.row, cell.col, GRIDN_BEGINEDIT);
        ClearCell(CellAt(cell.row, cell.col), cell.row, cell.col);
        MarkModified(true, cell.row, cell.col);
        NotifyParent(cell.row, cell.col, GRIDN_ENDEDIT);
    }
    Invalidate();
}

bool CGridCtrl::PasteText(const CGridCellRef& start, const QMimeData* data)
{
    if (!IsValidCell(start) || !CanEditCell(start) || !data || !data->hasText())
        return false;
    const QString text = data->text();
    // Lines below the last row and fields right of the last column have no
    // cell: they are not even split.
    const std::vector<std::vector<QString>> lines =
        ReadGridText(text, GetNumRows() - start.row, GetNumCols() - start.col);
    std::vector<CGridCellRef> written;
    for (size_t line = 0; line < lines.size(); ++line) {
        const int row = start.row + static_cast<int>(line);
        for (size_t field = 0; field < lines[line].size(); ++field) {
            const int col = start.col + static_cast<int>(field);
            const CGridCellRecord* cell = CellAt(row, col);
            // An empty field leaves its cell as it is.
            if (!cell || cell->locked != 0 || lines[line][field].isEmpty())
                continue;
            NotifyParent(row, col, GRIDN_BEGINEDIT);
            SetCellText(row, col, lines[line][field]);
            MarkModified(true, row, col);
            NotifyParent(row, col, GRIDN_ENDEDIT);
            SetCellState(row, col, GetCellState(row, col) & ~GRIDSTATE_SELECTED);
            written.emplace_back(row, col);
        }
    }
    Invalidate();
    if (!written.empty())
        emit CellsPasted(written);
    return true;
}

void CGridCtrl::OnCopyCmd()
{
    if (std::unique_ptr<QMimeData> data = CopySelection())
        QGuiApplication::clipboard()->setMimeData(data.release());
}

void CGridCtrl::OnCutCmd()
{
    if (!m_bEditable)
        return;
    std::unique_ptr<QMimeData> data = CopySelection();
    if (!data)
        return;
    QGuiApplication::clipboard()->setMimeData(data.release());
    CutSelection();
}

void CGridCtrl::OnPasteCmd()
{
    if (!m_bEditable)
        return;
    const CGridCellRef start = IsValidCell(m_focusCell) ? m_focusCell : GetTopLeftBodyCell();
    if (!IsValidCell(start))
        return;
    if (const QMimeData* data = QGuiApplication::clipboard()->mimeData())
        PasteText(start, data);
}

void CGridCtrl::StartDrag()
{
    if (!m_bAllowDragDrop)
        return;
    std::unique_ptr<QMimeData> data = CopySelection();
    if (!data)
        return;
    const CGridCellRange block = GetSelectedRange();
    NotifyParent(block.minRow, block.minCol, GRIDN_BEGINDRAG);
    m_mouseMode = GMM_DRAGGING;
    const Qt::DropActions allowed = Qt::CopyAction | Qt::MoveAction;
    Qt::DropAction result;
    if (m_runDrag) {
        result = m_runDrag(std::move(data), allowed);
    } else {
        auto* drag = new QDrag(this);  // Qt deletes it when the drag ends
        drag->setMimeData(data.release());
        result = drag->exec(allowed, Qt::MoveAction);
    }
    // Only a drop that took the text as a move clears the dragged cells;
    // the clipboard is not touched.
    if (result == Qt::MoveAction)
        CutSelection();
}

Qt::DropAction CGridCtrl::HandleDragEnter(const QMimeData* data, Qt::KeyboardModifiers keyState, QPoint point)
{
    if (!m_bAllowDragDrop || !data || !data->hasText())
        return Qt::IgnoreAction;
    m_dragOverCell = HitTestCell(point, false);
    if (!IsValidCell(m_dragOverCell) || !CanEditCell(m_dragOverCell))
        return Qt::IgnoreAction;
    SetDropHilited(*this, m_dragOverCell, true);
    return DropEffectForKeys(keyState);
}

Qt::DropAction CGridCtrl::HandleDragOver(const QMimeData* data, Qt::KeyboardModifiers keyState, QPoint point)
{
    if (!m_bAllowDragDrop || !m_bEditable || !data || !data->hasText())
        return Qt::IgnoreAction;
    const CGridCellRef cell = HitTestCell(point, false);
    if (!IsValidCell(cell)) {
        HandleDragLeave();
        m_dragOverCell = CGridCellRef();
        return Qt::IgnoreAction;
    }
    if (!CanEditCell(cell))
        return Qt::IgnoreAction;  // the highlight stays on the last accepted cell
    if (cell != m_dragOverCell) {
        if (IsValidCell(m_dragOverCell))
            SetDropHilited(*this, m_dragOverCell, false);
        m_dragOverCell = cell;
        SetDropHilited(*this, cell, true);
    }
    return DropEffectForKeys(keyState);
}

void CGridCtrl::HandleDragLeave()
{
    if (IsValidCell(m_dragOverCell))
        SetDropHilited(*this, m_dragOverCell, false);
}

bool CGridCtrl::HandleDrop(const QMimeData* data, Qt::DropAction, QPoint)
{
    if (!m_bAllowDragDrop || !CanEditCell(m_dragOverCell))
        return false;
    m_mouseMode = GMM_IDLE;
    HandleDragLeave();
    return PasteText(m_dragOverCell, data);
}
