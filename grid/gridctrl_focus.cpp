// CGridCtrl: the focus cell and the selected cells.

#include "gridctrl.h"

#include <vector>

// Moves the focus cell to (row, col) and returns the cell it replaced. A cell that IsValidCell
// rejects, such as (-1,-1), is stored but gets no state change, repaint or notification. The old
// cell is notified and unflagged before the new one is flagged. Fixed header cells of a changed
// row or column are repainted so their highlight follows the focus.
CGridCellRef CGridCtrl::SetCurrentCell(int row, int col)
{
    const CGridCellRef cell(row, col);
    if (cell == m_focusCell)
        return m_focusCell;
    // m_focusCell already holds the new cell when the notifications below go out.
    const CGridCellRef prev = m_focusCell;
    m_focusCell = cell;
    if (IsValidCell(prev)) {
        NotifyParent(prev.row, prev.col, GRIDN_SELCHANGING);
        SetCellState(prev.row, prev.col, GetCellState(prev.row, prev.col) & ~GRIDSTATE_FOCUSED);
        RepaintCell(prev);
        // Example: moving from (3,2) to (3,5) repaints the fixed cells of columns 2 and 5 but no
        // row headers, because the row is unchanged.
        if (prev.col != cell.col)
            RepaintFixedOfColumn(prev.col);
        if (prev.row != cell.row)
            RepaintFixedOfRow(prev.row);
    }
    if (IsValidCell(cell)) {
        SetCellState(row, col, GetCellState(row, col) | GRIDSTATE_FOCUSED);
        RepaintCell(cell);
        if (prev.col != cell.col)
            RepaintFixedOfColumn(cell.col);
        if (prev.row != cell.row)
            RepaintFixedOfRow(cell.row);
        NotifyParent(row, col, GRIDN_SELCHANGED);
    }
    return prev;
}

// Walks rows 0 to GetNumFixedRows()-1 in one column; with zero fixed rows nothing is painted.
void CGridCtrl::RepaintFixedOfColumn(int col)
{
    for (int row = 0; row < GetNumFixedRows(); ++row)
        RepaintCell(row, col);
}

void CGridCtrl::RepaintFixedOfRow(int row)
{
    for (int col = 0; col < GetNumFixedCols(); ++col)
        RepaintCell(row, col);
}

// Replaces the selection with the inclusive block minRow..maxRow by minCol..maxCol. Unless
// single-row selection is on, the cells saved in m_prevSelectedCells by a Ctrl press are kept.
// repaintNow chooses an immediate repaint over a queued invalidate.
void CGridCtrl::SelectBlock(int minRow, int minCol, int maxRow, int maxCol, bool repaintNow)
{
    if (!m_bAllowSelection)
        return;
    const CGridCellRange block(minRow, minCol, maxRow, maxCol);
    auto repaint = [&](int row, int col) {
        if (repaintNow)
            RepaintCell(row, col);
        else
            InvalidateCell(CGridCellRef(row, col));
    };
    // The cells are copied out before any state changes, so the clearing loop walks a fixed list.
    std::vector<CGridCellRef> old;
    old.reserve(m_selectedCells.size());
    for (const auto& [key, cell] : m_selectedCells)
        old.push_back(cell);
    for (const CGridCellRef& cell : old) {
        if (!IsValidCell(cell))
            continue;
        SetCellState(cell.row, cell.col, GetCellState(cell.row, cell.col) & ~GRIDSTATE_SELECTED);
        // Cells inside the new block skip this repaint because a later loop sets their flag again
        // and repaints them.
        if (!block.Contains(cell.row, cell.col))
            repaint(cell.row, cell.col);
    }
    if (!m_bSingleRowSelection) {
        for (const auto& [key, cell] : m_prevSelectedCells) {
            if (!IsValidCell(cell))
                continue;
            SetCellState(cell.row, cell.col, GetCellState(cell.row, cell.col) | GRIDSTATE_SELECTED);
            repaint(cell.row, cell.col);
        }
    }
    // An invalid block, such as (-1,-1,-1,-1) from ClearSelection, only clears.
    if (IsValidRange(block)) {
        for (int row = minRow; row <= maxRow; ++row)
            for (int col = minCol; col <= maxCol; ++col) {
                const uint32_t state = GetCellState(row, col);
                // Cells already flagged by the Ctrl loop above were repainted there.
                if (state & GRIDSTATE_SELECTED)
                    continue;
                SetCellState(row, col, state | GRIDSTATE_SELECTED);
                repaint(row, col);
            }
    }
}

void CGridCtrl::ClearSelection()
{
    // Clears the selection first, with queued repaints, and then the focus.
    SelectBlock(-1, -1, -1, -1, false);
    SetCurrentCell(-1, -1);
}
