// CGridCtrl: offering the title tip the text of the cell under the pointer.

#include "gridctrl.h"

void CGridCtrl::ShowTitleTipAt(QPoint point)
{
    if (m_mouseMode != GMM_IDLE || !m_bTitleTips || !m_titleTip.IsCreated())
        return;
    const CGridCellRef cell = HitTestCell(point, true);
    const CGridCellRecord* rec = CellAt(cell.row, cell.col);
    if (!rec)
        return;
    // The tip shows exactly when the painting cuts the text, in the font
    // it is painted in.
    LOGFONT font{};
    const bool cut = IsCellTextCut(cell.row, cell.col, &font);
    if (!rec->covered && !rec->OwnsBlock()) {
        QRect textRect, cellRect;
        if (GetCellTextBounds(cell.row, cell.col, &textRect) && GetCellBounds(cell.row, cell.col, &cellRect))
            m_titleTip.ShowTip(textRect, GetCellText(cell.row, cell.col), 0, &cellRect, &m_fonts.Get(font).font, cut);
        return;
    }
    // A merged block shows its owner's text over the whole block.
    int ownerRow = cell.row, ownerCol = cell.col;
    if (rec->covered) {
        ownerRow = rec->ownerRow;
        ownerCol = rec->ownerCol;
    }
    const CGridCellRecord* owner = CellAt(ownerRow, ownerCol);
    if (!owner)
        return;
    const CGridCellRange block(ownerRow, ownerCol, ownerRow + owner->extraRows, ownerCol + owner->extraCols);
    QRect rect, last;
    if (!GetBlockBounds(block, &rect))
        return;
    if (GetCellBounds(block.maxRow, block.maxCol, &last)) {
        rect.setRight(last.right());
        rect.setBottom(last.bottom());
    }
    m_titleTip.ShowTip(rect, GetCellText(ownerRow, ownerCol), 0, &rect, &m_fonts.Get(font).font, cut);
}
