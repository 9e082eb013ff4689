// Grid title tip: when a clipped cell's text shows, where and how big the
// tip stands, and what hides it.

#include <gtest/gtest.h>

#include "gridfontcache.h"
#include "gridtestsupport.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QtMath>

namespace {

class GridTitleTipTest : public GridHostTest {
protected:
    void SetUp() override
    {
        GridHostTest::SetUp();
        Tip().SetFocusTest([] { return true; });
    }
    CGridTitleTip& Tip() { return grid->GetTitleTip(); }
    // A mouse move over the grid's client at `at`.
    void Hover(QPoint at)
    {
        QWidget* client = grid->viewport();
        QMouseEvent move(QEvent::MouseMove, QPointF(at), client->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(client, &move);
    }
    // Width of the padded text in the cell's font.
    int PaddedWidth(int row, int col, const QString& text)
    {
        const QFont font = fonts.Get(*grid->GetCellFont(row, col)).font;
        return QFontMetrics(font).horizontalAdvance(" " + text + " ");
    }
    QPoint ScreenTopLeft(int row, int col)
    {
        QRect r;
        grid->GetCellBounds(row, col, &r);
        return grid->viewport()->mapToGlobal(r.topLeft());
    }
    QString Long(int n = 40) { return QString(n, QChar('W')); }
    GridFontCache fonts;
};

TEST_F(GridTitleTipTest, ShowsExactlyWhenThePaintingCutsTheText)
{
    // The painters draw a text inside the cell's face or focus frame and
    // its margins, fixed cells of the focus cell's row and column in bold;
    // one pixel less than the text needs there cuts it, and then the tip
    // shows.
    struct Case {
        const char* what;
        int row;
        CGridCellRef focus;
        int inset;  // pixels of the cell besides the margins and the text
        bool bold;
    };
    const int m = grid->GetMargin();
    for (const Case& c : {Case{"body cell", 3, {-1, -1}, 1, false}, Case{"focused body cell", 3, {3, 1}, 3, false},
                          Case{"fixed cell", 1, {-1, -1}, 3, false}, Case{"fixed cell of the focus column", 1, {3, 1}, 2, true}}) {
        grid->SetCurrentCell(c.focus.row, c.focus.col);
        grid->SetCellText(c.row, 1, "abcdef");
        LOGFONT lf = *grid->GetCellFont(c.row, 1);
        if (c.bold)
            lf.lfWeight = FW_SEMIBOLD;
        const GridFontCache::Entry& painted = fonts.Get(lf);
        const QFont font = painted.font;
        const int needed = qCeil(fonts.Text(painted, "abcdef").size().width()) + 2 * m + c.inset;
        grid->SetColWidth(1, needed, 0);
        Hover(CenterOf(c.row, 1));
        EXPECT_FALSE(Tip().isVisible()) << c.what;
        Tip().HideTip();
        grid->SetColWidth(1, needed - 1, 0);
        Hover(CenterOf(c.row, 1));
        ASSERT_TRUE(Tip().isVisible()) << c.what;
        EXPECT_EQ(Tip().TipText(), " abcdef ") << c.what;
        EXPECT_EQ(Tip().geometry(), QRect(ScreenTopLeft(c.row, 1), QSize(QFontMetrics(font).horizontalAdvance(" abcdef "), 19)))
            << c.what;
        Tip().HideTip();
    }

    // Nothing shows while no window of the program has the focus.
    Tip().SetFocusTest([] { return false; });
    Hover(CenterOf(3, 1));
    EXPECT_FALSE(Tip().isVisible());
}

TEST_F(GridTitleTipTest, StandsOverTheCellOfAScrolledGrid)
{
    grid->SetCellText(12, 2, Long());
    for (int i = 0; i < 5; ++i)
        grid->OnVScroll(SB_LINEDOWN);
    ASSERT_EQ(grid->GetTopLeftBodyCell().row, 7);
    Hover(CenterOf(12, 2));
    ASSERT_TRUE(Tip().isVisible());
    EXPECT_EQ(Tip().pos(), ScreenTopLeft(12, 2));
    EXPECT_EQ(Tip().height(), 19);  // the cell's height less one
    EXPECT_EQ(Tip().width(), PaddedWidth(12, 2, Long()));

    // A scroll hides it.
    grid->OnVScroll(SB_LINEDOWN);
    EXPECT_FALSE(Tip().isVisible());
}

TEST_F(GridTitleTipTest, MovesPressesKeysAndDeactivationHideIt)
{
    grid->SetCellText(3, 1, Long());
    grid->SetCellText(3, 2, Long(50));

    // Moves inside the cell keep it; moving to another clipped cell shows
    // that one's tip at once; a cell that fits shows none.
    Hover(CenterOf(3, 1));
    ASSERT_TRUE(Tip().isVisible());
    Hover(CenterOf(3, 1) + QPoint(20, 3));
    EXPECT_TRUE(Tip().isVisible());
    EXPECT_EQ(Tip().pos(), ScreenTopLeft(3, 1));
    Hover(CenterOf(3, 2));
    ASSERT_TRUE(Tip().isVisible());
    EXPECT_EQ(Tip().pos(), ScreenTopLeft(3, 2));
    EXPECT_EQ(Tip().TipText(), " " + Long(50) + " ");
    Hover(CenterOf(4, 1));
    EXPECT_FALSE(Tip().isVisible());

    // A press on the tip hides it and reaches the cell under it.
    Hover(CenterOf(3, 1));
    ASSERT_TRUE(Tip().isVisible());
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, CenterOf(3, 1));
    EXPECT_FALSE(Tip().isVisible());
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(3, 1));
    // The release moves the pointer over the grid again, as a move does.
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, CenterOf(3, 1));
    EXPECT_TRUE(Tip().isVisible());

    // A key in the grid.
    Hover(CenterOf(3, 2));
    ASSERT_TRUE(Tip().isVisible());
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_FALSE(Tip().isVisible());

    // The window going inactive.
    Hover(CenterOf(3, 2));
    ASSERT_TRUE(Tip().isVisible());
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(grid, &deactivate);
    EXPECT_FALSE(Tip().isVisible());

    // Leaving the grid hides it unless the pointer is still over the cell.
    QPoint cursor = ScreenTopLeft(3, 2) + QPoint(5, 5);
    Tip().SetCursorPosSource([&cursor] { return cursor; });
    Hover(CenterOf(3, 2));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(grid->viewport(), &leave);
    EXPECT_TRUE(Tip().isVisible());
    cursor = QPoint(-100, -100);
    QCoreApplication::sendEvent(grid->viewport(), &leave);
    EXPECT_FALSE(Tip().isVisible());
    Tip().HideTip();  // harmless on a hidden tip
    EXPECT_FALSE(Tip().isVisible());

    // A move anywhere else in the program hides it.
    Tip().SetCursorPosSource([] { return QCursor::pos(); });
    Hover(CenterOf(3, 2));
    ASSERT_TRUE(Tip().isVisible());
    QMouseEvent away(QEvent::MouseMove, QPointF(1, 1), parent.mapToGlobal(QPointF(1, 1)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&parent, &away);
    EXPECT_FALSE(Tip().isVisible());

    // Where the window system hands a press to the tip itself, the tip
    // hides and passes it on to the cell under it.
    Hover(CenterOf(3, 2));
    ASSERT_TRUE(Tip().isVisible());
    ASSERT_NE(grid->GetCurrentCell(), CGridCellRef(3, 2));
    const QPointF global = grid->viewport()->mapToGlobal(QPointF(CenterOf(3, 2)));
    QMouseEvent press(QEvent::MouseButtonPress, Tip().mapFromGlobal(global), global, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Tip(), &press);
    EXPECT_FALSE(Tip().isVisible());
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(3, 2));
    QMouseEvent release(QEvent::MouseButtonRelease, Tip().mapFromGlobal(global), global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Tip(), &release);
    EXPECT_EQ(grid->GetMouseMode(), GMM_IDLE);
}

TEST_F(GridTitleTipTest, MergedBlockShowsItsOwnersText)
{
    // Row 0 is one block over all five columns (450 pixels).
    grid->SetCellText(0, 0, Long(60));
    Hover(CenterOf(0, 3));
    ASSERT_TRUE(Tip().isVisible());
    EXPECT_EQ(Tip().TipText(), " " + Long(60) + " ");
    EXPECT_EQ(Tip().pos(), ScreenTopLeft(0, 0));
    EXPECT_EQ(Tip().height(), 19);
    EXPECT_EQ(Tip().width(), PaddedWidth(0, 0, Long(60)));
    // The block's own text fits: no tip.
    Tip().HideTip();
    grid->SetCellText(0, 0, "short");
    Hover(CenterOf(0, 2));
    EXPECT_FALSE(Tip().isVisible());
}

TEST_F(GridTitleTipTest, AVeryLongTextEndsAtTheScreenEdge)
{
    grid->SetCellText(3, 1, Long(20000));
    Hover(CenterOf(3, 1));
    ASSERT_TRUE(Tip().isVisible());
    const QRect screen = QGuiApplication::screenAt(ScreenTopLeft(3, 1))->geometry();
    EXPECT_EQ(Tip().geometry().right(), screen.right());
    EXPECT_LT(Tip().width(), PaddedWidth(3, 1, Long(20000)));
}

}  // namespace
