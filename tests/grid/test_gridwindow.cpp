// The grid window: scroll bars, scroll codes and their messages, fonts,
// colours of the desktop.

#include <gtest/gtest.h>

#include "gridtestsupport.h"
#include "syscolor.h"

#include <QApplication>
#include <QScrollBar>

namespace {

// Adds nothing of its own, so each test gets GridHostTest's grid and recording parent; the tests
// below depend on the grid having a 400 x 200 client, which the first test asserts.
class GridWindow : public GridHostTest {};

}  // namespace

TEST_F(GridWindow, ScrollBarsFollowTheBody)
{
    // The fixed parts follow from these sizes: 200 - 160 leaves 40 pixels for two 20-pixel title
    // rows, and 400 - 350 leaves a 50-pixel fixed column.
    ASSERT_EQ(grid->ClientSize(), QSize(400, 200));
    // Body 600 x 400 against a visible body of 350 x 160.
    EXPECT_EQ(grid->GetScrollMax(SB_VERT), 599);
    // The grid's own maximum is the body extent less one (600 - 1 down, 400 - 1 across), and its
    // page is the visible extent.
    EXPECT_EQ(grid->GetScrollPage(SB_VERT), 160);
    EXPECT_EQ(grid->GetScrollMax(SB_HORZ), 399);
    // The Qt bars count scroll positions instead, so their maximum is the body less the visible
    // part: 600 - 160 = 440 and 400 - 350 = 50.
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 440);
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 50);

    Fill(3, 3);  // the body fits: no ranges
    EXPECT_EQ(grid->GetScrollMax(SB_VERT), 0);
    EXPECT_EQ(grid->GetScrollMax(SB_HORZ), 0);
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0);

    // Drawing off: the bars are left alone.
    grid->EnableRedraw(false, false);
    // While redraw is off, RecalcScrollBars keeps the old zero range even with 100 rows; turning
    // redraw back on recomputes the range.
    grid->SetNumRows(100);
    grid->RecalcScrollBars();
    EXPECT_EQ(grid->GetScrollMax(SB_VERT), 0);
    grid->EnableRedraw(true, true);
    EXPECT_GT(grid->GetScrollMax(SB_VERT), 0);
}

TEST_F(GridWindow, EachScrollCodePostsItsPositionBeforeTheRequest)
{
    struct Step {
        // before is the position before the step, and after is the position the step must leave.
        int bar, code, thumb, before, after;
    };
    // A vertical line is one 20-pixel row and a page is the 160-pixel visible height; results are
    // clamped to 0 .. 440 down and 0 .. 50 across, so SB_LINEDOWN at 440 and SB_LINEUP at 0 stay
    // where they are, and SB_LINERIGHT from 0 stops at 50.
    const Step steps[] = {
        {SB_VERT, SB_LINEDOWN, 0, 0, 20},      {SB_VERT, SB_LINEDOWN, 0, 20, 40},
        {SB_VERT, SB_PAGEDOWN, 0, 40, 200},    {SB_VERT, SB_LINEUP, 0, 200, 180},
        {SB_VERT, SB_PAGEUP, 0, 180, 20},      {SB_VERT, SB_THUMBTRACK, 95, 20, 95},
        {SB_VERT, SB_BOTTOM, 0, 95, 440},      {SB_VERT, SB_LINEDOWN, 0, 440, 440},
        {SB_VERT, SB_TOP, 0, 440, 0},          {SB_VERT, SB_LINEUP, 0, 0, 0},
        {SB_HORZ, SB_LINERIGHT, 0, 0, 50},     {SB_HORZ, SB_LINELEFT, 0, 50, 0},
        {SB_HORZ, SB_THUMBPOSITION, 30, 0, 30}, {SB_HORZ, SB_RIGHT, 0, 30, 50},
        {SB_HORZ, SB_LEFT, 0, 50, 0},
    };
    for (const Step& s : steps) {
        if (s.bar == SB_VERT)
            grid->OnVScroll(s.code, s.thumb);
        else
            grid->OnHScroll(s.code, s.thumb);
        EXPECT_EQ(grid->GetScrollPosition(s.bar), s.after) << "code " << s.code << " from " << s.before;
    }
    // The messages are queued, so the log stays empty until Flush delivers them.
    EXPECT_TRUE(parent.log.empty());  // posted, not sent
    parent.Flush();
    std::vector<RecordedMessage> expected;
    for (const Step& s : steps)
        expected.push_back(Msg(WM_GRID_SCROLLED, s.bar, s.before));
    EXPECT_EQ(parent.log, expected);
}

TEST_F(GridWindow, ThumbInsideAColumnShowsTheNextColumnFirst)
{
    // 95 falls inside body row 4 (80 .. 99), so the top row is body row 5, which is grid row 7
    // after the two title rows; 30 falls inside body column 0 (0 .. 99), so the first column shown
    // is grid column 2 after the one fixed column.
    grid->OnVScroll(SB_THUMBTRACK, 95);
    grid->OnHScroll(SB_THUMBTRACK, 30);
    EXPECT_EQ(grid->GetTopLeftBodyCell(), CGridCellRef(2 + 5, 2));
    // At 0 no column is cut, so grid column 1 comes first.
    grid->OnHScroll(SB_THUMBTRACK, 0);
    EXPECT_EQ(grid->GetTopLeftBodyCell().col, 1);
}

TEST_F(GridWindow, ScrollToCellStepsLineByLine)
{
    // Row 20 covers body pixels 360 .. 379, and its bottom shows once the position reaches 379 -
    // 160 + 1 = 220; that takes eleven line steps, posted from 0, 20, ... 200.
    grid->ScrollToCell(20, 2);
    EXPECT_EQ(grid->GetScrollPosition(SB_VERT), 220);
    parent.Flush();
    std::vector<RecordedMessage> expected;
    for (int pos = 0; pos <= 200; pos += 20)
        expected.push_back(Msg(WM_GRID_SCROLLED, 1, pos));
    EXPECT_EQ(parent.log, expected);
    QRect r;
    ASSERT_TRUE(grid->GetCellBounds(20, 2, &r));
    // Client bottom is 40 + 360 - 220 + 20 - 1 = 199, the last pixel of the client.
    EXPECT_EQ(r.bottom(), 199);

    parent.Clear();
    grid->ScrollToCell(20, 2);  // wholly visible: nothing
    // Row 15 (260 .. 279) and body column 2 (200 .. 299) already lie inside the visible 220 .. 379
    // and 0 .. 349, so no scroll and no message happens.
    grid->ScrollToCell(15, 3);
    parent.Flush();
    EXPECT_TRUE(parent.log.empty());

    // The last visible column is cut: one more line to the right.
    grid->ScrollToCell(15, 4);
    parent.Flush();
    EXPECT_EQ(parent.log, (std::vector<RecordedMessage>{Msg(WM_GRID_SCROLLED, 0, 0)}));
    // Body column 3 spans 300 .. 399, past the visible 349, so one horizontal line step is posted
    // from 0 and stops at the maximum of 50.
    EXPECT_EQ(grid->GetScrollPosition(SB_HORZ), 50);

    // Upwards and to the left: the lines before the first visible ones.
    parent.Clear();
    grid->ScrollToCell(3, 1);
    parent.Flush();
    // The horizontal step comes first (bar 0, from 50 to 0); then vertical steps run from 220 down
    // to 20, the top of row 3, and each message holds the position before its step.
    EXPECT_EQ(parent.log, (std::vector<RecordedMessage>{Msg(WM_GRID_SCROLLED, 0, 50), Msg(WM_GRID_SCROLLED, 1, 220),
                                                         Msg(WM_GRID_SCROLLED, 1, 200), Msg(WM_GRID_SCROLLED, 1, 180),
                                                         Msg(WM_GRID_SCROLLED, 1, 160), Msg(WM_GRID_SCROLLED, 1, 140),
                                                         Msg(WM_GRID_SCROLLED, 1, 120), Msg(WM_GRID_SCROLLED, 1, 100),
                                                         Msg(WM_GRID_SCROLLED, 1, 80), Msg(WM_GRID_SCROLLED, 1, 60),
                                                         Msg(WM_GRID_SCROLLED, 1, 40)}));
    EXPECT_EQ(grid->GetTopLeftBodyCell(), CGridCellRef(3, 1));
}

TEST_F(GridWindow, TheWheelPostsLineScrolls)
{
    grid->OnVScroll(SB_THUMBTRACK, 60);
    parent.Flush();
    parent.Clear();
    grid->SetWheelLines(3);
    // One 120 notch with three wheel lines queues three line-up scrolls to the grid itself, so the
    // position stays at 60 until those events run, then moves 60, 40, 20, 0.
    grid->OnMouseWheel(120);
    EXPECT_EQ(grid->GetScrollPosition(SB_VERT), 60);  // posted to the grid itself
    QCoreApplication::sendPostedEvents(grid, 0);
    EXPECT_EQ(grid->GetScrollPosition(SB_VERT), 0);
    parent.Flush();
    EXPECT_EQ(parent.log, (std::vector<RecordedMessage>{Msg(WM_GRID_SCROLLED, 1, 60), Msg(WM_GRID_SCROLLED, 1, 40),
                                                         Msg(WM_GRID_SCROLLED, 1, 20)}));
    // With -1, one downward notch moves a whole page, from 0 to 160.
    grid->SetWheelLines(-1);
    grid->OnMouseWheel(-120);
    QCoreApplication::sendPostedEvents(grid, 0);
    EXPECT_EQ(grid->GetScrollPosition(SB_VERT), 160);
}

TEST_F(GridWindow, ABodyEmptiedAfterScrollingHasNoBody)
{
    grid->OnVScroll(SB_BOTTOM);
    grid->OnHScroll(SB_RIGHT);
    // Only the two title rows remain, so the scrolled grid has no body: no valid visible range, no
    // hit below them, and the area below y 40 painted in the grid background.
    grid->SetNumRows(2);  // only the title rows
    EXPECT_FALSE(grid->IsValidRange(grid->GetVisibleBodyRange()));
    EXPECT_EQ(grid->HitTestCell(QPoint(100, 100)).row, -1);
    const QImage img = grid->viewport()->grab().toImage();
    EXPECT_EQ(img.size(), QSize(400, 200));
    EXPECT_EQ(QColor(img.pixel(200, 150)), QColorFromRef(grid->GetGridBkColor()));
}

TEST_F(GridWindow, DividersOfTheMergedTitleRowAreTheRealColumnEdges)
{
    // Column 1 becomes 50 .. 199; points near the real column edges (197 and 48) count as dividers
    // even in the merged row 0 at y 5, while 90 is near no edge.
    grid->SetColWidth(1, 150, 0);
    // Column 1 spans 50 .. 199; row 0 is one merged title block.
    EXPECT_FALSE(grid->IsOnColumnDivider(QPoint(90, 5)));
    EXPECT_TRUE(grid->IsOnColumnDivider(QPoint(197, 5)));
    EXPECT_TRUE(grid->IsOnColumnDivider(QPoint(48, 5)));
    EXPECT_FALSE(grid->IsOnColumnDivider(QPoint(90, 25 + 40)));
}

TEST_F(GridWindow, FontSetsMarginDefaultSizesAndEveryCell)
{
    LOGFONT lf = grid->GetGridLogFont();
    lf.lfHeight = -24;
    grid->SetGridFont(lf);
    // The margin is the width of a space; the default row height adds half the leading and one and
    // a half margins to the font height, and the default column width is twelve average characters
    // plus two margins.
    const QFontMetrics fm(QFontFromLogFont(lf));
    const int margin = fm.horizontalAdvance(" ");
    EXPECT_EQ(grid->GetMargin(), margin);
    EXPECT_EQ(grid->GetDefaultRowHeight(), fm.height() + fm.leading() / 2 + 3 * margin / 2);
    EXPECT_EQ(grid->GetDefaultColWidth(), 12 * fm.averageCharWidth() + 2 * margin);
    EXPECT_EQ(grid->GetCellFont(5, 3)->lfHeight, -24);
    // Every cell takes the new font, but existing row heights stay at 20; a row added afterwards
    // gets the new default height and font.
    EXPECT_EQ(grid->RowHeightAt(5), 20);  // existing sizes stay
    grid->SetNumRows(grid->GetNumRows() + 1);
    EXPECT_EQ(grid->RowHeightAt(grid->GetNumRows() - 1), grid->GetDefaultRowHeight());
    EXPECT_EQ(grid->GetCellFont(grid->GetNumRows() - 1, 0)->lfHeight, -24);

    // Fitting measures the text with the margins, headers in weight 600.
    grid->SetCellText(4, 2, "a rather long text");
    ASSERT_TRUE(grid->FitColumnToText(2));
    // Fitting adds four margins to the text width and two to its height; FitColumnToText(5)
    // reports false.
    EXPECT_EQ(grid->ColWidthAt(2), fm.horizontalAdvance("a rather long text") + 4 * margin);
    ASSERT_TRUE(grid->FitRowToText(4));
    EXPECT_EQ(grid->RowHeightAt(4), fm.height() + 2 * margin);
    EXPECT_FALSE(grid->FitColumnToText(5));
}

TEST_F(GridWindow, ColoursFollowTheDesktopUnlessSet)
{
    // The explicitly set grid background survives the palette change, while the body and header
    // colours follow Base and Button; the grid line colour stays RGB(192, 192, 192) even though
    // Dark changed.
    grid->SetGridBkColor(RGB(1, 2, 3));
    const QPalette old = QApplication::palette();
    QPalette pal = old;
    pal.setColor(QPalette::Base, QColor(10, 20, 30));
    pal.setColor(QPalette::Dark, QColor(40, 50, 60));
    pal.setColor(QPalette::Button, QColor(70, 80, 90));
    QApplication::setPalette(pal);
    // processEvents delivers the palette change to the grid before the colours are read; the old
    // palette is restored at the end so later tests see the usual colours.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->GetBodyBkColor(), RGB(10, 20, 30));
    EXPECT_EQ(grid->GetHeaderBkColor(), RGB(70, 80, 90));
    EXPECT_EQ(grid->GetGridBkColor(), RGB(1, 2, 3));
    EXPECT_EQ(grid->GetGridLineColor(), RGB(192, 192, 192));
    QApplication::setPalette(old);
}

TEST_F(GridWindow, ColumnRelayoutPutsTheGridAtItsParentsCorner)
{
    grid->move(7, 9);
    // With a last argument of 1, SetColWidth lays the grid out again at (0, 0) of its parent and
    // keeps its 400 x 200 size.
    ASSERT_TRUE(grid->SetColWidth(2, 60, 1));
    EXPECT_EQ(grid->pos(), QPoint(0, 0));
    EXPECT_EQ(grid->size(), QSize(400, 200));
    EXPECT_EQ(grid->ColWidthAt(2), 60);
}

TEST_F(GridWindow, NotificationsAreSentAndMessagesDroppedForADestroyedParent)
{
    // The first selection sends only SELCHANGED; moving it sends SELCHANGING for the old cell,
    // then SELCHANGED for the new one, all sent straight away, so no Flush is needed.
    grid->SetCurrentCell(5, 2);
    grid->SetCurrentCell(6, 2);
    EXPECT_EQ(parent.log, (std::vector<RecordedMessage>{Notify(GRIDN_SELCHANGED, 5, 2),
                                                         Notify(GRIDN_SELCHANGING, 5, 2),
                                                         Notify(GRIDN_SELCHANGED, 6, 2)}));
    auto* other = new RecordingParent;
    CGridCtrl* g2 = new CGridCtrl();
    g2->Create(QRect(0, 0, 100, 100), other, IDC_GRID);
    g2->SetNumRows(3);
    g2->SetNumCols(3);
    // The scroll before the delete and the posted events run afterwards must not reach the deleted
    // recording parent; a later scroll posts nothing, and the grid reports no parent.
    g2->setParent(nullptr);  // keep the grid, lose the parent
    g2->OnVScroll(SB_LINEDOWN);
    delete other;
    QCoreApplication::sendPostedEvents();  // nothing is delivered to a deleted window
    g2->OnVScroll(SB_LINEDOWN);            // nor posted to it
    EXPECT_EQ(g2->GetParentWnd(), nullptr);
    delete g2;
}
