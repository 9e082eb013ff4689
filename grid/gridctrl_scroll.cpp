// CGridCtrl: geometry of the window, scroll bars and scrolling.

#include "gridctrl.h"

#include <QScrollBar>
#include <algorithm>

QSize CGridCtrl::ClientSize() const
{
    return viewport()->size();
}

// A new layout is built for every query from the two axes, the client size and the present scroll
// values, so each answer reflects the latest scrolling and sizing. Bar 0 is horizontal and bar 1
// vertical throughout.
GridLayout CGridCtrl::Layout() const
{
    return GridLayout(m_rowAxis, m_colAxis, ClientSize(), GetScrollPosition(0), GetScrollPosition(1));
}

CGridCellRef CGridCtrl::GetTopLeftBodyCell() const
{
    return Layout().TopLeftBodyCell();
}

CGridCellRange CGridCtrl::GetVisibleBodyRange(QRect* extent) const
{
    return Layout().VisibleBodyRange(extent);
}

CGridCellRange CGridCtrl::GetWholeVisibleBodyRange() const
{
    return Layout().WholeVisibleBodyRange();
}

bool CGridCtrl::GetCellTopLeft(int row, int col, QPoint* pt) const
{
    return Layout().CellTopLeft(row, col, pt);
}

bool CGridCtrl::GetCellBounds(int row, int col, QRect* rect) const
{
    return Layout().CellBounds(row, col, rect);
}

bool CGridCtrl::GetBlockBounds(const CGridCellRange& block, QRect* rect) const
{
    return Layout().BlockBounds(block, rect);
}

bool CGridCtrl::IsCellOnScreen(int row, int col) const
{
    return IsWindow() && Layout().IsCellOnScreen(row, col);
}

CGridCellRef CGridCtrl::HitTestCell(QPoint pt, bool includeFixed) const
{
    return Layout().HitTestCell(pt, includeFixed);
}

bool CGridCtrl::IsOnRowDivider(QPoint pt) const
{
    return Layout().IsOnRowDivider(pt, m_dividerRange);
}

bool CGridCtrl::IsOnColumnDivider(QPoint pt) const
{
    return Layout().IsOnColumnDivider(pt, m_dividerRange);
}

int CGridCtrl::GetScrollPosition(int bar, bool trackPos) const
{
    // The thumb position stored by OnScroll, which can differ from the committed value while
    // dragging; any bar other than 0 reads slot 1.
    if (trackPos)
        return m_trackPos[bar == 0 ? 0 : 1];
    return (bar == 0 ? horizontalScrollBar() : verticalScrollBar())->value();
}

bool CGridCtrl::SetScrollPosition(int bar, int pos, bool redraw)
{
    QScrollBar* sb = bar == 0 ? horizontalScrollBar() : verticalScrollBar();
    // The position is clamped against the bar's maximum and page before it is set, so out-of-range
    // requests land on an edge.
    sb->setValue(ClampScrollPos(pos, GetScrollMax(bar), GetScrollPage(bar)));
    return true;
}

void CGridCtrl::scrollContentsBy(int, int)
{
    // The scroll handlers repaint; nothing is moved here.
}

// Pages are the body's visible extents, and both maxima drop to zero whenever either visible
// extent is zero.
void CGridCtrl::RecalcScrollBars()
{
    if (!m_bAllowDraw || !IsWindow())
        return;
    // The ranges always follow the grid's present size, also without body
    // rows or columns (nothing to scroll to) and while the client is
    // smaller than the title cells (nothing to scroll into): a range kept
    // from another size would show a bar that scrolls the titles away.
    const QSize client = ClientSize();
    // Example: a 400x300 client with fixed columns 50 wide and fixed rows 20 high gives a
    // horizontal page of 350 and a vertical one of 280.
    const int visW = std::max(client.width() - GetFixedColsWidth(), 0);
    const int visH = std::max(client.height() - GetFixedRowsHeight(), 0);
    const int64_t bodyW = m_colAxis.Total() - m_colAxis.FixedExtent();
    const int64_t bodyH = m_rowAxis.Total() - m_rowAxis.FixedExtent();
    m_hPage = visW;
    m_vPage = visH;
    m_vScrollMax = visW > 0 && visH > 0 ? ScrollMaxFor(bodyH, visH) : 0;
    m_hScrollMax = visW > 0 && visH > 0 ? ScrollMaxFor(bodyW, visW) : 0;
    for (int bar = 0; bar < 2; ++bar) {
        QScrollBar* sb = bar == 0 ? horizontalScrollBar() : verticalScrollBar();
        sb->setPageStep(GetScrollPage(bar));
        sb->setRange(0, ClampScrollPos(GetScrollMax(bar) + 1, GetScrollMax(bar), GetScrollPage(bar)));
    }
}

// Ends editing, records the thumb for thumb codes, tells the parent the position before the move,
// then describes the top-left body cell so ScrollRequestTarget can pick the new position; a
// negative target leaves the bar alone. The grid is redrawn in every case.
void CGridCtrl::OnScroll(int bar, int code, int thumbPos)
{
    TakeFocus();
    CommitPickers();
    m_titleTip.HideTip();
    if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK)
        m_trackPos[bar] = thumbPos;
    const int pos = GetScrollPosition(bar, false);
    PostToParent(WM_GRID_SCROLLED, bar, pos);

    const CGridCellRef tl = GetTopLeftBodyCell();
    const GridAxis& axis = bar == 0 ? m_colAxis : m_rowAxis;
    const int first = bar == 0 ? tl.col : tl.row;
    const QSize client = ClientSize();
    ScrollRequest req;
    req.code = code;
    req.pos = pos;
    req.max = GetScrollMax(bar);
    req.trackPos = GetScrollPosition(bar, true);
    req.topLeftSize = std::max(axis.Size(first), 0);
    // -1 when the first visible cell is the first body cell after the fixed ones, so nothing lies
    // before it.
    req.prevSize = first > axis.FixedCount() ? axis.Size(first - 1) : -1;
    req.pageExtent = (bar == 0 ? client.width() : client.height()) - ClampToInt(axis.FixedExtent());
    const int target = ScrollRequestTarget(req);
    if (target >= 0)
        SetScrollPosition(bar, target, true);
    Invalidate();
}

void CGridCtrl::ScrollLines(int bar, bool forward, int count)
{
    if (count <= 0)
        return;
    TakeFocus();
    CommitPickers();
    m_titleTip.HideTip();
    const GridAxis& axis = bar == 0 ? m_colAxis : m_rowAxis;
    const LineScrollPlan plan =
        PlanLineScroll(axis, GetScrollPosition(bar), GetScrollMax(bar), GetScrollPage(bar), forward, count);
    // The parent is told each intermediate position of the plan before the final one is set.
    for (int pos : plan.before)
        PostToParent(WM_GRID_SCROLLED, bar, pos);
    SetScrollPosition(bar, plan.finalPos, true);
    Invalidate();
}

// Negative counts return at once, so of each pair at most one call scrolls. Example: with visible
// columns 3..7 and col 10, the first call scrolls 3 lines forward and the second gets -7 and does
// nothing. A cell still cut at the right or bottom edge then gets one more line.
void CGridCtrl::ScrollToCell(int row, int col)
{
    const CGridCellRange vis = GetVisibleBodyRange();
    ScrollLines(0, true, col - vis.maxCol);
    ScrollLines(0, false, vis.minCol - col);
    ScrollLines(1, true, row - vis.maxRow);
    ScrollLines(1, false, vis.minRow - row);
    QRect rect;
    if (GetCellBounds(row, col, &rect)) {
        const QSize client = ClientSize();
        if (rect.right() >= client.width())
            ScrollLines(0, true, 1);
        if (rect.bottom() >= client.height())
            ScrollLines(1, true, 1);
    }
}
