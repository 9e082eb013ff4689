// Grid input: the current cell, keys, mouse, selection steps, auto-scroll
// and the messages each of them sends or posts.

#include <gtest/gtest.h>

#include "gridtestsupport.h"
#include "virtualkeys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

namespace {

class GridInput : public GridHostTest {};

// A left double click as the window system delivers it: press, release,
// double click, release.
void DoubleClick(QWidget* w, QPoint pos)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, pos);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &dbl);
    QTest::mouseRelease(w, Qt::LeftButton, {}, pos);
}

// A grid whose cursor position the test sets.
class CursorGrid : public CGridCtrl {
public:
    QPoint cursor;
    bool GetCursorClientPos(QPoint* pt) const override
    {
        *pt = cursor;
        return true;
    }
};

// A grid that counts the clipboard commands its keys call.
class CommandGrid : public CGridCtrl {
public:
    std::string calls;
    void OnCutCmd() override { calls += 'X'; }
    void OnCopyCmd() override { calls += 'C'; }
    void OnPasteCmd() override { calls += 'V'; }
    void OnSelectAllCmd() override { calls += 'A'; }
};

class GridCommands : public GridHostTest {
protected:
    CGridCtrl* MakeGrid() override { return new CommandGrid(); }
};

class GridAutoScroll : public GridHostTest {
protected:
    CGridCtrl* MakeGrid() override { return new CursorGrid(); }
    CursorGrid* cgrid() { return static_cast<CursorGrid*>(grid); }
};

}  // namespace

TEST_F(GridInput, KeyTable)
{
    // Body rows 2..31, body columns 1..4; 8 body rows visible.
    struct Case {
        int row, col;
        int key;
        Qt::KeyboardModifiers mods;
        int toRow, toCol;
    };
    const Case cases[] = {
        {5, 2, Qt::Key_Right, {}, 5, 3},          {5, 4, Qt::Key_Right, {}, 5, 4},
        {5, 2, Qt::Key_Left, {}, 5, 1},           {5, 1, Qt::Key_Left, {}, 5, 1},
        {5, 2, Qt::Key_Up, {}, 4, 2},             {2, 2, Qt::Key_Up, {}, 2, 2},
        {5, 2, Qt::Key_Down, {}, 6, 2},           {31, 2, Qt::Key_Down, {}, 31, 2},
        {5, 2, Qt::Key_Tab, {}, 5, 3},            {5, 4, Qt::Key_Tab, {}, 6, 1},
        {31, 4, Qt::Key_Tab, {}, 31, 4},          {5, 2, Qt::Key_Backtab, Qt::ShiftModifier, 5, 1},
        {5, 1, Qt::Key_Backtab, Qt::ShiftModifier, 4, 4}, {2, 1, Qt::Key_Backtab, Qt::ShiftModifier, 2, 1},
        {5, 3, Qt::Key_Home, {}, 2, 3},           {5, 3, Qt::Key_End, {}, 31, 3},
        {3, 2, Qt::Key_PageDown, {}, 11, 2},      {3, 2, Qt::Key_PageUp, {}, 2, 2},
    };
    for (const Case& c : cases) {
        grid->OnVScroll(SB_TOP);
        grid->OnHScroll(SB_LEFT);
        grid->SetCurrentCell(c.row, c.col);
        QTest::keyClick(grid, Qt::Key(c.key), c.mods);
        EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(c.toRow, c.toCol))
            << "key " << std::hex << c.key << std::dec << " from " << c.row << "," << c.col;
        EXPECT_EQ(grid->GetTextEditor(), nullptr) << "key " << std::hex << c.key;  // navigation opens nothing
    }
    // PgDn at the end of the range and PgUp at the top move to the ends.
    grid->OnVScroll(SB_BOTTOM);
    grid->SetCurrentCell(28, 2);
    QTest::keyClick(grid, Qt::Key_PageDown);
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(31, 2));
    // Keys without a valid focus cell are left alone.
    grid->SetCurrentCell(-1, -1);
    for (unsigned vk : {VK_DOWN, VK_TAB, VK_HOME, unsigned('A')})
        EXPECT_FALSE(grid->OnKeyDown(vk, vk == 'A' ? Qt::ControlModifier : Qt::NoModifier));
}

TEST_F(GridInput, KeyMovesPostRowChangesAndSelectingAndScrollIntoView)
{
    grid->SetCurrentCell(9, 2);  // last wholly visible row
    parent.Clear();
    QTest::keyClick(grid, Qt::Key_Down);
    // Row 10 starts below the client area: scrolled in and one line further.
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(10, 2));
    EXPECT_EQ(grid->GetTopLeftBodyCell().row, 4);
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    parent.Flush();
    EXPECT_EQ(parent.Messages(), (std::vector<RecordedMessage>{
                                     Msg(WM_GRID_ROWCHANGED, 10, 2), Msg(WM_GRID_SELECTING, 10, 2),
                                     Msg(WM_GRID_SCROLLED, 1, 0), Msg(WM_GRID_SCROLLED, 1, 20),
                                     Msg(WM_GRID_SELECTING, 10, 3),  // Right re-anchors
                                     Msg(WM_GRID_ROWCHANGED, 11, 3),
                                     Msg(WM_GRID_SELECTING, 10, 3),  // Shift keeps the anchor
                                 }));
    EXPECT_EQ(grid->GetSelectedCount(), 0u);  // selection is off
}

TEST_F(GridInput, DeleteClearsAnEditableCellOnly)
{
    grid->SetCurrentCell(3, 2);
    parent.Clear();
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(grid->GetCellText(3, 2), "");
    EXPECT_TRUE(grid->GetCellState(3, 2) & GRIDSTATE_MODIFIED);
    EXPECT_EQ(parent.log, (std::vector<RecordedMessage>{Notify(GRIDN_BEGINEDIT, 3, 2), Notify(GRIDN_ENDEDIT, 3, 2)}));
    parent.Flush();
    EXPECT_EQ(parent.Messages(), (std::vector<RecordedMessage>{Msg(WM_GRID_DELETEKEY, 46, 0)}));

    // Where the window system gives Delete the text "\x7f", no character is
    // typed: no editor opens over the emptied cell.
    grid->SetCellText(3, 2, "3,2");
    parent.Clear();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    QCoreApplication::sendEvent(grid, &del);
    EXPECT_EQ(grid->GetCellText(3, 2), "");
    EXPECT_EQ(grid->GetTextEditor(), nullptr);
    parent.Flush();
    EXPECT_EQ(parent.log, (std::vector<RecordedMessage>{Notify(GRIDN_BEGINEDIT, 3, 2), Notify(GRIDN_ENDEDIT, 3, 2),
                                                         Msg(WM_GRID_DELETEKEY, 46, 0)}));

    // Read-only: only the message.
    parent.Clear();
    grid->SetCellState(4, 2, GRIDSTATE_READONLY);
    grid->SetCurrentCell(4, 2);
    parent.Clear();
    QTest::keyClick(grid, Qt::Key_Delete);
    parent.Flush();
    EXPECT_EQ(parent.log, (std::vector<RecordedMessage>{Msg(WM_GRID_DELETEKEY, 46, 0)}));
    EXPECT_EQ(grid->GetCellText(4, 2), "4,2");

    // Shift+Delete is the cut key: the grid leaves it alone.
    grid->SetCurrentCell(5, 2);
    parent.Clear();
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ShiftModifier);
    parent.Flush();
    EXPECT_TRUE(parent.log.empty());
    EXPECT_EQ(grid->GetCellText(5, 2), "5,2");
}

TEST_F(GridInput, ClickOnBodyIndexAndHeaderCells)
{
    // Plain click on a body cell.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CenterOf(5, 3));
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(5, 3));
    EXPECT_EQ(parent.log, (std::vector<RecordedMessage>{Notify(GRIDN_SELCHANGED, 5, 3)}));
    parent.Flush();
    EXPECT_EQ(parent.Messages(),
              (std::vector<RecordedMessage>{Msg(WM_GRID_LBUTTONDOWN, 5, 3), Msg(WM_GRID_SELECTING, 5, 3)}));
    EXPECT_EQ(grid->GetMouseMode(), GMM_IDLE);
    EXPECT_EQ(grid->GetTimerId(), 0);

    // Index column: the row's first body cell; the anchor is the clicked cell.
    parent.Clear();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CenterOf(7, 0));
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(7, 1));
    parent.Flush();
    EXPECT_EQ(parent.Messages(),
              (std::vector<RecordedMessage>{Msg(WM_GRID_LBUTTONDOWN, 7, 0), Msg(WM_GRID_SELECTING, 7, 0)}));

    // Column header: the first body row of that column.
    parent.Clear();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CenterOf(1, 2));
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(2, 2));
    parent.Flush();
    EXPECT_EQ(parent.Messages(),
              (std::vector<RecordedMessage>{Msg(WM_GRID_LBUTTONDOWN, 1, 2), Msg(WM_GRID_SELECTING, 1, 2)}));

    // Shift+click: the anchor is the previous focus cell.
    parent.Clear();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, CenterOf(6, 4));
    parent.Flush();
    EXPECT_EQ(parent.Messages().back(), Msg(WM_GRID_SELECTING, 2, 2));

    // Outside the cells: nothing.
    parent.Clear();
    grid->SetNumCols(3);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(390, 100));
    parent.Flush();
    EXPECT_EQ(parent.Messages().size(), 0u);
}

TEST_F(GridInput, SelectionWhenAllowed)
{
    grid->AllowSelection(true);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CenterOf(3, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, CenterOf(5, 2));
    EXPECT_EQ(grid->GetSelectedRange(), CGridCellRange(3, 1, 5, 2));
    EXPECT_EQ(grid->GetSelectedCount(), 6u);
    // Ctrl keeps the earlier selection.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, CenterOf(8, 4));
    EXPECT_EQ(grid->GetSelectedCount(), 7u);
    EXPECT_TRUE(grid->IsCellSelected(8, 4));
    // A column header selects the column's body cells; the corner all.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CenterOf(1, 3));
    EXPECT_EQ(grid->GetSelectedRange(), CGridCellRange(2, 3, 31, 3));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CenterOf(1, 0));
    EXPECT_EQ(grid->GetSelectedCount(), 30u * 4u);
    // A row header selects the row.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CenterOf(4, 0));
    EXPECT_EQ(grid->GetSelectedRange(), CGridCellRange(4, 1, 4, 4));
    // Ctrl+A selects all; switching selection off clears it and the focus.
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(grid->GetSelectedCount(), 120u);
    grid->AllowSelection(false);
    EXPECT_EQ(grid->GetSelectedCount(), 0u);
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(-1, -1));
}

TEST_F(GridInput, DoubleClicks)
{
    // On an index cell: the message, no editor.
    DoubleClick(grid->viewport(), CenterOf(4, 0));
    parent.Flush();
    EXPECT_EQ(grid->GetTextEditor(), nullptr);
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(4, 1));
    EXPECT_EQ(parent.Messages(), (std::vector<RecordedMessage>{Msg(WM_GRID_LBUTTONDOWN, 4, 0),
                                                                Msg(WM_GRID_SELECTING, 4, 0),
                                                                Msg(WM_GRID_DBLCLK, 4, 0)}));
    // On a body cell: the message and the cell's editor.
    parent.Clear();
    DoubleClick(grid->viewport(), CenterOf(6, 2));
    parent.Flush();
    ASSERT_NE(grid->GetTextEditor(), nullptr);
    EXPECT_EQ(grid->GetTextEditor()->Row(), 6);
    EXPECT_EQ(parent.Messages().back(), Msg(WM_GRID_DBLCLK, 6, 2));
}

TEST_F(GridInput, ColumnAndRowDividers)
{
    // Hover over the edge between columns 1 and 2 in the title rows, drag.
    const QPoint edge(149, 30);
    QTest::mouseMove(grid->viewport(), edge);
    EXPECT_EQ(grid->GetMouseMode(), GMM_OVER_COL_DIVIDER);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, edge);
    EXPECT_EQ(grid->GetMouseMode(), GMM_SIZING_COL);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, QPoint(180, 30));
    EXPECT_EQ(grid->ColWidthAt(1), 130);
    EXPECT_EQ(grid->GetMouseMode(), GMM_OVER_COL_DIVIDER);  // the pointer is still on the edge
    // Just right of an edge: the column before is meant; never narrower than 0.
    QTest::mouseMove(grid->viewport(), QPoint(182, 30));
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, QPoint(182, 30));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, QPoint(20, 30));
    EXPECT_EQ(grid->ColWidthAt(1), 0);

    // Double click on a row divider fits the row above it.
    grid->ResizeRow(3, 20);
    const QPoint rowEdge(25, 60);  // edge between rows 2 and 3
    QTest::mouseMove(grid->viewport(), rowEdge);
    EXPECT_EQ(grid->GetMouseMode(), GMM_OVER_ROW_DIVIDER);
    DoubleClick(grid->viewport(), rowEdge);
    EXPECT_EQ(grid->RowHeightAt(2), QFontMetrics(QFontFromLogFont(grid->GetGridLogFont())).height() +
                                        2 * grid->GetMargin());
}

TEST_F(GridInput, RightPressEndsWithItsRelease)
{
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, CenterOf(5, 2));
    EXPECT_EQ(grid->GetTimerId(), 513);
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(5, 2));
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, CenterOf(5, 2));
    EXPECT_EQ(grid->GetTimerId(), 0);
    EXPECT_EQ(grid->GetMouseMode(), GMM_IDLE);
    EXPECT_FALSE(grid->HasMouseCapture());
    parent.Flush();
    EXPECT_EQ(parent.Messages(), (std::vector<RecordedMessage>{Msg(WM_GRID_LBUTTONDOWN, 5, 2),
                                                                Msg(WM_GRID_SELECTING, 5, 2),
                                                                Msg(WM_GRID_RBUTTONDOWN, CenterOf(5, 2).x(),
                                                                    CenterOf(5, 2).y())}));
    // With no button held the focus no longer drifts.
    QTest::qWait(80);
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(5, 2));

    // The second press of a right double click does nothing.
    parent.Clear();
    QTest::mouseDClick(grid->window()->windowHandle(), Qt::RightButton, {},
                       grid->viewport()->mapTo(grid->window(), CenterOf(6, 3)));
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(6, 3));
    EXPECT_EQ(grid->GetTimerId(), 0);
    parent.Flush();
    EXPECT_EQ(parent.Messages(), (std::vector<RecordedMessage>{Msg(WM_GRID_LBUTTONDOWN, 6, 3),
                                                                Msg(WM_GRID_SELECTING, 6, 3),
                                                                Msg(WM_GRID_RBUTTONDOWN, CenterOf(6, 3).x(),
                                                                    CenterOf(6, 3).y())}));
}

TEST_F(GridAutoScroll, BelowTheGridTheFocusMovesDownEveryTick)
{
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, CenterOf(8, 2));
    ASSERT_EQ(grid->GetTimerId(), 513);
    parent.Flush();
    parent.Clear();
    cgrid()->cursor = QPoint(200, 260);  // below the client area
    for (int i = 0; i < 3; ++i)
        grid->OnTimer(513);
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(11, 2));
    parent.Flush();
    std::vector<RecordedMessage> rows;
    std::vector<RecordedMessage> selecting;
    for (const RecordedMessage& m : parent.Messages()) {
        if (m.message == WM_GRID_ROWCHANGED)
            rows.push_back(m);
        if (m.message == WM_GRID_SELECTING)
            selecting.push_back(m);
    }
    EXPECT_EQ(rows, (std::vector<RecordedMessage>{Msg(WM_GRID_ROWCHANGED, 9, 2), Msg(WM_GRID_ROWCHANGED, 10, 2),
                                                   Msg(WM_GRID_ROWCHANGED, 11, 2)}));
    EXPECT_EQ(selecting.size(), 3u);
    for (const RecordedMessage& m : selecting)
        EXPECT_EQ(m, Msg(WM_GRID_SELECTING, 8, 2));  // the anchor stays
    EXPECT_EQ(grid->GetTopLeftBodyCell().row, 4);    // scrolled to keep it in view

    // Also when the focus can move no further; other timer ids do nothing.
    grid->SetCurrentCell(31, 2);
    parent.Clear();
    grid->OnTimer(513);
    grid->OnTimer(7);
    parent.Flush();
    EXPECT_EQ(parent.Messages(), (std::vector<RecordedMessage>{Msg(WM_GRID_SELECTING, 8, 2)}));

    // The real timer runs every 25 ms while the button is held.
    grid->SetCurrentCell(12, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->GetCurrentCell().row > 12; }, 2000));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, CenterOf(8, 2));
    EXPECT_EQ(grid->GetTimerId(), 0);
}

TEST_F(GridInput, AnotherWindowTakingTheMouseStopsTheAutoScroll)
{
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, CenterOf(5, 2));
    ASSERT_EQ(grid->GetTimerId(), 513);
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(grid->GetTimerId(), 0);
    EXPECT_FALSE(grid->HasMouseCapture());
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(5, 2));
}

TEST_F(GridInput, WheelTurnsScrollByLines)
{
    grid->SetWheelLines(3);
    QWheelEvent down(QPointF(100, 100), grid->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(grid->viewport(), &down);
    QCoreApplication::sendPostedEvents(grid, 0);
    EXPECT_EQ(grid->GetScrollPosition(SB_VERT), 60);
}

TEST_F(GridCommands, CtrlKeysCallTheClipboardCommandsOnlyWithAFocusCell)
{
    auto* g = static_cast<CommandGrid*>(grid);
    for (Qt::Key k : {Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X})
        QTest::keyClick(grid, k, Qt::ControlModifier);
    EXPECT_EQ(g->calls, "");
    grid->SetCurrentCell(4, 2);
    for (Qt::Key k : {Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_B})
        QTest::keyClick(grid, k, Qt::ControlModifier);
    EXPECT_EQ(g->calls, "ACVX");
    EXPECT_EQ(grid->GetTextEditor(), nullptr);  // Ctrl+letter types nothing
}
