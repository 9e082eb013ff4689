// The grid's coordinate model and scroll arithmetic, without a window.

#include <gtest/gtest.h>

#include "gridlayout.h"
#include "gridscroll.h"

namespace {

// Two fixed rows of 20 and ten body rows of 20; one fixed column of 50 and
// four body columns of 100.
struct Axes {
    // Row and column axes shared by every layout built from this fixture.
    GridAxis rows, cols;
    Axes()
    {
        rows.Resize(12, 20);
        rows.SetFixedCount(2);
        cols.Resize(5, 100);
        cols.SetSize(0, 50);
        cols.SetFixedCount(1);
    }
    // Builds the layout for a w by h viewport with horizontal and vertical scroll positions
    // counted in pixels into the body.
    GridLayout At(int w, int h, int hPos = 0, int vPos = 0) const
    {
        return GridLayout(rows, cols, QSize(w, h), hPos, vPos);
    }
};

}  // namespace

TEST(GridGeometry, TopLeftBodyCellFollowsTheScrollPositions)
{
    Axes a;
    struct Case {
        int hPos, vPos, row, col;
    };
    // A position inside a cell skips to the next one: hPos 150 lies inside column 2 (body pixels
    // 100 to 199), so column 3 comes first, and vPos 1 already gives row 3; 5000 gives the last
    // cell (11, 4).
    for (Case c : {Case{0, 0, 2, 1}, Case{100, 20, 2 + 1, 2}, Case{150, 30, 4, 3}, Case{1, 1, 3, 2},
                   Case{5000, 5000, 11, 4}}) {
        EXPECT_EQ(a.At(300, 150, c.hPos, c.vPos).TopLeftBodyCell(), CGridCellRef(c.row, c.col))
            << c.hPos << "," << c.vPos;
    }
}

TEST(GridGeometry, VisibleRangesAndExtent)
{
    Axes a;
    QRect extent;
    // After the fixed 50 and 40 the body is 250 by 110, so columns 1 to 3 and rows 2 to 7 show,
    // the last of each cut off.
    EXPECT_EQ(a.At(300, 150).VisibleBodyRange(&extent), CGridCellRange(2, 1, 7, 3));
    EXPECT_EQ(extent, QRect(0, 0, 300, 150));
    // Only whole cells: column 3 starts at x 250 and row 7 at y 140, both cut by the 300 by 150
    // view.
    EXPECT_EQ(a.At(300, 150).WholeVisibleBodyRange(), CGridCellRange(2, 1, 6, 2));
    // Exactly fitting: nothing is cut.
    EXPECT_EQ(a.At(350, 160).WholeVisibleBodyRange(), CGridCellRange(2, 1, 7, 3));
    // Everything fits: the extent is where the cells end.
    EXPECT_EQ(a.At(1000, 1000).VisibleBodyRange(&extent), CGridCellRange(2, 1, 11, 4));
    // 50 + 4 x 100 wide and 40 + 10 x 20 high.
    EXPECT_EQ(extent, QRect(0, 0, 450, 240));
    // Scrolled to the bottom right.
    EXPECT_EQ(a.At(300, 150, 200, 120).VisibleBodyRange(&extent), CGridCellRange(8, 3, 11, 4));
    // Scrolled by 200 and 120, column 3 and row 8 come first, so the extent is 50 + 200 by 40 +
    // 80.
    EXPECT_EQ(extent, QRect(0, 0, 250, 120));
}

TEST(GridGeometry, AnEmptyBodyKeepsNoStaleScrollPosition)
{
    Axes a;
    a.rows.Resize(2, 20);  // only the title rows are left
    // vPos 180 is left over from a taller body.
    const GridLayout l = a.At(300, 150, 0, 180);
    EXPECT_EQ(l.TopLeftBodyCell().row, 2);
    QRect extent;
    const CGridCellRange r = l.VisibleBodyRange(&extent);
    // An empty range has maxRow below minRow.
    EXPECT_LT(r.maxRow, r.minRow);
    // Only the two fixed rows of 20 remain.
    EXPECT_EQ(extent.height(), 40);
    // Below the fixed rows there is no row, so the row is -1 while the column is still found.
    EXPECT_EQ(l.HitTestCell(QPoint(60, 50), true), CGridCellRef(-1, 1));

    GridAxis none;  // no rows at all
    GridAxis cols;
    // Default axes, with nonzero scroll positions that must be ignored.
    const GridLayout empty(none, cols, QSize(100, 100), 50, 50);
    EXPECT_EQ(empty.TopLeftBodyCell(), CGridCellRef(0, 0));
    EXPECT_EQ(empty.VisibleBodyRange(&extent), CGridCellRange(0, 0, -1, -1));
    EXPECT_EQ(extent, QRect(0, 0, 0, 0));
}

TEST(GridGeometry, CellRectanglesHaveInclusiveEdges)
{
    Axes a;
    const GridLayout l = a.At(300, 150);
    QRect r;
    ASSERT_TRUE(l.CellBounds(2, 1, &r));
    // Cell (2,1) starts after the fixed 50 and 40.
    EXPECT_EQ(r, QRect(50, 40, 100, 20));
    // right() and bottom() are inclusive: 50 + 100 - 1 and 40 + 20 - 1.
    EXPECT_EQ(r.right(), 149);
    EXPECT_EQ(r.bottom(), 59);
    ASSERT_TRUE(l.CellBounds(1, 2, &r));
    EXPECT_EQ(r.topLeft(), QPoint(150, 20));
    ASSERT_TRUE(l.CellBounds(11, 4, &r));  // off screen, still placed
    // 50 + 3 x 100 and 40 + 9 x 20, outside the 300 by 150 view.
    EXPECT_EQ(r.topLeft(), QPoint(350, 220));
    // Row 12 is past the last row.
    EXPECT_FALSE(l.CellBounds(12, 0, &r));

    const GridLayout s = a.At(300, 150, 100, 20);  // top-left body cell (3, 2)
    // Cells scrolled out behind the fixed part have no rectangle.
    EXPECT_FALSE(s.CellBounds(2, 1, &r));
    EXPECT_FALSE(s.CellBounds(3, 1, &r));
    ASSERT_TRUE(s.CellBounds(0, 0, &r));
    EXPECT_EQ(r, QRect(0, 0, 50, 20));
    ASSERT_TRUE(s.CellBounds(0, 2, &r));
    // A fixed row follows the horizontal scroll: column 2 now starts at x 50.
    EXPECT_EQ(r.topLeft(), QPoint(50, 0));
    ASSERT_TRUE(s.CellBounds(3, 0, &r));
    EXPECT_EQ(r.topLeft(), QPoint(0, 40));
    ASSERT_TRUE(s.BlockBounds(CGridCellRange(3, 2, 4, 3), &r));
    // Two columns of 100 and two rows of 20.
    EXPECT_EQ(r, QRect(50, 40, 200, 40));
    // A block that starts in a scrolled-out row has no rectangle.
    EXPECT_FALSE(s.BlockBounds(CGridCellRange(2, 2, 4, 3), &r));

    EXPECT_TRUE(l.IsCellOnScreen(7, 3));  // cut at both edges, top-left inside
    // Row 8 starts at y 160, below the 150-high view.
    EXPECT_FALSE(l.IsCellOnScreen(8, 1));
    // Column 4 starts at x 350, right of the 300-wide view.
    EXPECT_FALSE(l.IsCellOnScreen(2, 4));
    EXPECT_FALSE(s.IsCellOnScreen(2, 2));
}

TEST(GridGeometry, HitTests)
{
    Axes a;
    const GridLayout l = a.At(300, 150);
    struct Case {
        QPoint pt;
        bool fixed;
        CGridCellRef cell;
    };
    // Edges are inclusive: x 49 is still column 0 and (149, 59) still cell (2, 1); (449, 239) lies
    // beyond the view but inside the cells, while (450, 240) is past them. A negative x gives
    // column -1, and with fixed false a point in a fixed row or column gives -1 for that part.
    for (Case c : {Case{{10, 10}, true, {0, 0}}, Case{{49, 25}, true, {1, 0}}, Case{{50, 40}, true, {2, 1}},
                   Case{{149, 59}, true, {2, 1}}, Case{{150, 60}, true, {3, 2}}, Case{{449, 239}, true, {11, 4}},
                   Case{{450, 240}, true, {-1, -1}}, Case{{-1, 5}, true, {0, -1}}, Case{{10, 10}, false, {-1, -1}},
                   Case{{60, 10}, false, {-1, 1}}}) {
        EXPECT_EQ(l.HitTestCell(c.pt, c.fixed), c.cell) << c.pt.x() << "," << c.pt.y() << " fixed " << c.fixed;
    }
    // Scrolled: the body starts with the top-left cell after the fixed part.
    EXPECT_EQ(a.At(300, 150, 100, 20).HitTestCell(QPoint(60, 45), true), CGridCellRef(3, 2));
}

TEST(GridGeometry, DividerZones)
{
    Axes a;
    const GridLayout l = a.At(600, 300);
    // Columns: edge between columns 1 and 2 at x = 150.
    struct Case {
        int at;
        bool on;
    };
    // The zone reaches 3 pixels either side of the edge, 147 to 153; x 0 to 3 finds no edge, the
    // edge at 50 counts from 47, and the grid's right edge at 450 from 447.
    for (Case c : {Case{146, false}, Case{147, true}, Case{149, true}, Case{150, true}, Case{153, true},
                   Case{154, false}, Case{0, false}, Case{3, false}, Case{47, true}, Case{446, false},
                   Case{447, true}, Case{449, true}}) {
        EXPECT_EQ(l.IsOnColumnDivider(QPoint(c.at, 10), 3), c.on) << "x " << c.at;
    }
    EXPECT_FALSE(l.IsOnColumnDivider(QPoint(150, 45), 3));  // only in the title rows
    // The row edge at 60 gives 57 to 63, and the edge at 20 counts from 17.
    for (Case c : {Case{56, false}, Case{57, true}, Case{60, true}, Case{63, true}, Case{64, false},
                   Case{0, false}, Case{17, true}}) {
        EXPECT_EQ(l.IsOnRowDivider(QPoint(10, c.at), 3), c.on) << "y " << c.at;
    }
    EXPECT_FALSE(l.IsOnRowDivider(QPoint(60, 60), 3));  // only in the index column
}

TEST(GridScroll, ScrollBarClampAndRange)
{
    // The maximum is the content size less one when it exceeds the page, else 0.
    EXPECT_EQ(ScrollMaxFor(400, 250), 399);
    EXPECT_EQ(ScrollMaxFor(400, 400), 0);
    EXPECT_EQ(ScrollMaxFor(100, 250), 0);
    struct Case {
        int pos, max, page, result;
    };
    // The position is held between 0 and max + 1 - page, so 500 becomes 399 + 1 - 250 = 150; with
    // page 0 only max bounds it.
    for (Case c : {Case{500, 399, 250, 150}, Case{-5, 399, 250, 0}, Case{100, 399, 250, 100}, Case{7, 0, 250, 0},
                   Case{500, 399, 0, 399}}) {
        EXPECT_EQ(ClampScrollPos(c.pos, c.max, c.page), c.result) << c.pos << " " << c.max << " " << c.page;
    }
}

TEST(GridScroll, EachCodeAsksForItsPosition)
{
    struct Case {
        int code, pos, result;
    };
    // max 399, track 123, top-left size 100, previous size 80, page 250.
    for (Case c : {Case{SB_LINEDOWN, 0, 100}, Case{SB_LINEDOWN, 399, -1}, Case{SB_LINEUP, 150, 70},
                   Case{SB_LINEUP, 50, 0}, Case{SB_LINEUP, 0, -1}, Case{SB_PAGEDOWN, 0, 250},
                   Case{SB_PAGEDOWN, 200, 399}, Case{SB_PAGEDOWN, 399, -1}, Case{SB_PAGEUP, 300, 50},
                   Case{SB_PAGEUP, 100, 0}, Case{SB_PAGEUP, 0, -1}, Case{SB_THUMBTRACK, 5, 123},
                   Case{SB_THUMBPOSITION, 5, 123}, Case{SB_TOP, 40, 0}, Case{SB_TOP, 0, -1},
                   Case{SB_BOTTOM, 0, 399}, Case{SB_BOTTOM, 399, -1}, Case{SB_ENDSCROLL, 5, -1}}) {
        // Line down adds the top-left cell's size (0 + 100), line up subtracts the previous one's
        // (150 - 80 = 70), pages use 250, and results stay within 0 and 399; a request that would
        // not move gives -1.
        ScrollRequest r;
        r.code = c.code;
        r.pos = c.pos;
        r.max = 399;
        r.trackPos = 123;
        r.topLeftSize = 100;
        r.prevSize = 80;
        r.pageExtent = 250;
        EXPECT_EQ(ScrollRequestTarget(r), c.result) << "code " << c.code << " pos " << c.pos;
    }
    // At the first body column, a line back does nothing even with a position.
    ScrollRequest r;
    r.code = SB_LINEUP;
    r.pos = 30;
    // A previous size of -1 gives -1 whatever the position.
    r.prevSize = -1;
    EXPECT_EQ(ScrollRequestTarget(r), -1);
}

TEST(GridScroll, WheelArithmetic)
{
    struct Case {
        int delta, lines, code, count;
    };
    // Steps are delta times lines over 120: 40 x 3 / 120 = 1, while 39 x 3 / 120 rounds down to 0.
    // Positive deltas scroll up; lines -1 counts pages instead, so 240 gives two page steps.
    for (Case c : {Case{120, 3, SB_LINEUP, 3}, Case{40, 3, SB_LINEUP, 1}, Case{39, 3, SB_LINEDOWN, 0},
                   Case{-120, 3, SB_LINEDOWN, 3}, Case{-240, 1, SB_LINEDOWN, 2}, Case{120, 0, SB_LINEDOWN, 0},
                   Case{240, -1, SB_PAGEUP, 2}, Case{100, -1, SB_PAGEDOWN, 0}, Case{-360, -1, SB_PAGEDOWN, 3}}) {
        const WheelScroll w = WheelScrollSteps(c.delta, c.lines);
        EXPECT_EQ(w.count, c.count) << c.delta << " " << c.lines;
        // The code matters only when some step is taken.
        if (c.count) {
            EXPECT_EQ(w.code, c.code) << c.delta << " " << c.lines;
        }
    }
}

TEST(GridScroll, LineStepsMoveByWholeColumns)
{
    GridAxis cols;
    cols.Resize(6, 100);
    cols.SetSize(0, 50);
    cols.SetSize(2, 30);
    cols.SetFixedCount(1);
    // Body 430 wide, visible 200: max 429, positions up to 230.
    LineScrollPlan f = PlanLineScroll(cols, 0, 429, 200, true, 4);
    // before lists the position ahead of each step: 0, then +100, +30, +100; the fourth step to
    // 330 is held at 230 = 429 + 1 - 200.
    EXPECT_EQ(f.before, (std::vector<int>{0, 100, 130, 230}));
    EXPECT_EQ(f.finalPos, 230);  // the last step is clamped away
    // Backward steps subtract the same widths in turn, down to 0.
    LineScrollPlan b = PlanLineScroll(cols, 230, 429, 200, false, 3);
    EXPECT_EQ(b.before, (std::vector<int>{230, 130, 100}));
    EXPECT_EQ(b.finalPos, 0);
    // From inside a column, a step back removes the column before the
    // first visible one.
    LineScrollPlan mid = PlanLineScroll(cols, 110, 429, 200, false, 2);
    // 110 lies inside column 2, so column 3 is the first visible; the column before it, 30 wide,
    // gives 80, and the next step back past column 1 stops at 0.
    EXPECT_EQ(mid.before, (std::vector<int>{110, 80}));
    EXPECT_EQ(mid.finalPos, 0);
}
