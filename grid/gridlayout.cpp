/*
 * Computes cell positions from the two axes and the scroll positions. The top-left body cell comes
 * from the scroll positions, and every rectangle, visible range and hit test builds on that cell
 * and on the axes' client starts. Pixel sums are kept in 64 bits and clamped to int only at the
 * end.
 */
#include "gridlayout.h"

#include <algorithm>
#include <climits>

int ClampToInt(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

CGridCellRef GridLayout::TopLeftBodyCell() const
{
    return {m_rows.FirstVisible(m_vPos), m_cols.FirstVisible(m_hPos)};
}

CGridCellRange GridLayout::VisibleBodyRange(QRect* extent) const
{
    const CGridCellRef tl = TopLeftBodyCell();
    const GridAxis::VisibleEnd r = m_rows.LastVisible(tl.row, m_client.height());
    const GridAxis::VisibleEnd c = m_cols.LastVisible(tl.col, m_client.width());
    if (extent)
        *extent = QRect(0, 0, ClampToInt(c.extent), ClampToInt(r.extent));
    return {tl.row, tl.col, r.last, c.last};
}

CGridCellRange GridLayout::WholeVisibleBodyRange() const
{
    const CGridCellRef tl = TopLeftBodyCell();
    GridAxis::VisibleEnd r = m_rows.LastVisible(tl.row, m_client.height());
    GridAxis::VisibleEnd c = m_cols.LastVisible(tl.col, m_client.width());
    // A cut last row or column is dropped so that only whole cells remain, but index 0 is kept so
    // the range stays valid.
    if (r.cut && r.last != 0)
        --r.last;
    if (c.cut && c.last != 0)
        --c.last;
    return {tl.row, tl.col, r.last, c.last};
}

bool GridLayout::CellTopLeft(int row, int col, QPoint* pt) const
{
    if (!IsValidCell(row, col))
        return false;
    const CGridCellRef tl = TopLeftBodyCell();
    int64_t x = 0, y = 0;
    if (!m_cols.ClientStart(col, tl.col, &x) || !m_rows.ClientStart(row, tl.row, &y))
        return false;
    *pt = QPoint(ClampToInt(x), ClampToInt(y));
    return true;
}

bool GridLayout::CellBounds(int row, int col, QRect* rect) const
{
    QPoint pt;
    if (!CellTopLeft(row, col, &pt))
        return false;
    *rect = QRect(pt.x(), pt.y(), m_cols.Size(col), m_rows.Size(row));
    return true;
}

bool GridLayout::BlockBounds(const CGridCellRange& block, QRect* rect) const
{
    QPoint tl;
    QRect last;
    if (!CellTopLeft(block.minRow, block.minCol, &tl) || !CellBounds(block.maxRow, block.maxCol, &last))
        return false;
    *rect = QRect(tl, last.bottomRight());
    return true;
}

bool GridLayout::IsCellOnScreen(int row, int col) const
{
    QPoint pt;
    if (!CellTopLeft(row, col, &pt))
        return false;
    // Only the right and bottom client edges are tested.
    return pt.x() < m_client.width() && pt.y() < m_client.height();
}

CGridCellRef GridLayout::HitTestCell(QPoint pt, bool includeFixed) const
{
    const CGridCellRef tl = TopLeftBodyCell();
    return {m_rows.HitTest(pt.y(), includeFixed, tl.row), m_cols.HitTest(pt.x(), includeFixed, tl.col)};
}

bool GridLayout::IsOnColumnDivider(QPoint pt, int dividerRange) const
{
    // Column dividers are looked for only in the fixed title rows.
    if (pt.y() >= m_rows.FixedExtent())
        return false;
    const CGridCellRef cell = HitTestCell(pt, true);
    QPoint start;
    if (!CellTopLeft(cell.row, cell.col, &start))
        return false;
    const int end = start.x() + m_cols.Size(cell.col);
    // With start 100, size 50 and range 3, x from 100 to 103 and from 147 to 150 count as the
    // divider. Column 0 has no divider at its left edge.
    return (pt.x() - start.x() <= dividerRange && cell.col != 0) || (end - pt.x() <= dividerRange);
}

bool GridLayout::IsOnRowDivider(QPoint pt, int dividerRange) const
{
    if (pt.x() >= m_cols.FixedExtent())
        return false;
    const CGridCellRef cell = HitTestCell(pt, true);
    QPoint start;
    if (!CellTopLeft(cell.row, cell.col, &start))
        return false;
    const int end = start.y() + m_rows.Size(cell.row);
    // The same zones apply on the vertical axis, and row 0 has no divider at its top.
    return (pt.y() - start.y() <= dividerRange && cell.row != 0) || (end - pt.y() <= dividerRange);
}
