// The member table view: fill, read-back of edits into undoable member
// replaces, the current member following the grid, commands and sizing.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QScrollBar>
#include <QDir>
#include <QMouseEvent>
#include <QTest>
#include <cstring>
#include <memory>

#include "commalocale.h"
#include "commandids.h"
#include "datacompview.h"
#include "document.h"
#include "gbk.h"
#include "gridctrl.h"
#include "gridtyping.h"
#include "membertablefixture.h"
#include "samplegen.h"
#include "savedbytes.h"

TEST_F(MemberTableTest, FillShowsEveryMemberWithItsColumns)
{
    std::strcpy(Member(2).name, "B-12");
    Member(2).kind = 1;
    // Member 2 sits in grid row 4, because the first two rows are fixed titles; member i is always
    // in row i+2.
    Member(2).time = DateTimeStamp{2019, 11, 2, 14, 3, 9, 0};
    // A negative point width must appear as the minimum in column 7, as "-1.00".
    Member(2).points[1].width = -1.0f;
    doc->UpdateViews(nullptr, 0);
    CGridCtrl* grid = Grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->geometry(), QRect(0, 0, 900, 300));
    EXPECT_EQ(grid->GetNumRows(), 8);
    EXPECT_EQ(grid->GetNumCols(), 10);
    EXPECT_EQ(grid->GetNumFixedRows(), 2);
    EXPECT_EQ(grid->GetNumFixedCols(), 1);
    const char* titles[] = {"序号",     "构件号",       "测试类型",     "测点数",       "建立日期",
                            "建立时间", "最大缝宽(mm)", "最小缝宽(mm)", "平均缝宽(mm)", "备注"};
    const int widths[] = {50, 70, 70, 60, 100, 90, 90, 90, 90, 100};
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(grid->GetCellText(0, c), QStringLiteral("构件信息"));
        EXPECT_EQ(grid->GetCellText(1, c), QString::fromUtf8(titles[c]));
        EXPECT_EQ(grid->ColWidthAt(c), widths[c]);
        EXPECT_EQ(grid->GetCellFormat(4, c), 0x8025u);
        // Only the point count and the three width columns are read-only; the name, kind, date,
        // time and remark can be edited.
        EXPECT_EQ((grid->GetCellState(4, c) & GRIDSTATE_READONLY) != 0, c == 3 || (c >= 6 && c <= 8)) << c;
    }
    const MemberRecord& m = Member(2);
    EXPECT_EQ(grid->GetCellText(4, 0), "3");
    EXPECT_EQ(grid->GetCellText(4, 1), "B-12");
    EXPECT_EQ(grid->GetCellText(4, 2), QStringLiteral("监测"));
    EXPECT_EQ(grid->GetCellData(4, 2), 1);
    EXPECT_TRUE(grid->GetCellState(4, 2) & GRIDSTATE_LISTEDIT);
    EXPECT_EQ(grid->GetCellText(4, 3), "3");
    // The date is shown without zero padding, while the time is padded to two digits per field.
    EXPECT_EQ(grid->GetCellText(4, 4), "2019-11-2");
    EXPECT_EQ(grid->GetCellText(4, 5), "14:03:09");
    EXPECT_EQ(grid->GetCellText(4, 6), QString::asprintf("%0.2f", m.maxWidth));
    EXPECT_EQ(grid->GetCellText(4, 7), "-1.00");
    EXPECT_EQ(grid->GetCellText(4, 8), QString::asprintf("%0.2f", m.avgWidth));
    EXPECT_EQ(grid->GetCellText(4, 9), GbkToQString(m.remark));
    // Row 7 holds the last of the six members, and it has no points.
    EXPECT_EQ(grid->GetCellText(7, 3), "0");
    // The fixture starts with member 1 current, so the current cell is its row, 3, at the first
    // editable column.
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(3, 1));

    // The current cell follows the current member and keeps a column of
    // 1 .. 9.
    grid->SetCurrentCell(3, 9);
    doc->m_selection.memberIndex = 4;
    doc->UpdateViews(nullptr, 0);
    // Member 4 becomes row 6, and the column chosen before (9) is kept.
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(6, 9));

    doc->m_current.RemoveAll();
    doc->UpdateViews(nullptr, 0);
    // With no members, only the two title rows remain.
    EXPECT_EQ(grid->GetNumRows(), 2);
}

TEST_F(MemberTableTest, NameAndRemarkEditsAreCutAndUndoable)
{
    doc->m_selection.memberIndex = 3;
    doc->UpdateViews(nullptr, 0);
    const size_t steps = UndoSteps();
    const int before = other.updates;
    // Row 5 is member 3, the current member. The 40 typed characters are cut to 31, each stored
    // change is one undo step, and the other view is told about it.
    Edit(5, 1, QString(40, QChar('x')));
    EXPECT_EQ(std::string(Member(3).name), std::string(31, 'x'));
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_GT(other.updates, before);
    EXPECT_TRUE(doc->IsModified());

    Edit(5, 9, QStringLiteral("裂缝"));
    EXPECT_EQ(GbkToQString(Member(3).remark), QStringLiteral("裂缝"));
    EXPECT_EQ(UndoSteps(), steps + 2);
    // Unchanged text: no step.
    Edit(5, 9, QStringLiteral("裂缝"));
    EXPECT_EQ(UndoSteps(), steps + 2);
}

TEST_F(MemberTableTest, KindFromTheListEditor)
{
    Member(1).kind = 0;
    doc->UpdateViews(nullptr, 0);
    const size_t steps = UndoSteps();
    Grid()->SetCurrentCell(3, 2);
    // A key press on the kind cell opens its drop-down list editor.
    QTest::keyClick(Grid(), Qt::Key_D);
    QComboBox* list = Grid()->GetListEditor();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    list->setCurrentIndex(1);
    emit list->activated(1);
    Flush();
    EXPECT_EQ(Member(1).kind, 1);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(Grid()->GetCellText(3, 2), QStringLiteral("监测"));

    // The kind it already has changes nothing.
    SendWindowMessage(view.get(), WM_GRID_CELLCHANGED, 3, 2);
    EXPECT_EQ(UndoSteps(), steps + 1);
}

TEST_F(MemberTableTest, DateAndTimeEditsKeepTheOtherHalf)
{
    Member(1).time = DateTimeStamp{2018, 1, 2, 3, 4, 5, 0};
    doc->UpdateViews(nullptr, 0);
    // Trace: the date column changes only the year, so 03:04:05 stays. The time column then
    // changes only the minute, so 2022-01-02 stays and the result is 2022-01-02 03:59:05.
    CommitCellTime(Grid(), view.get(), 3, 4, [](SYSTEMTIME& st) { st.wYear = 2022; });
    CommitCellTime(Grid(), view.get(), 3, 5, [](SYSTEMTIME& st) { st.wMinute = 59; });
    EXPECT_EQ(Member(1).time.year, 2022);
    EXPECT_EQ(Member(1).time.hour, 3);
    EXPECT_EQ(Member(1).time.minute, 59);
    EXPECT_EQ(Member(1).time.month, 1);
}

TEST_F(MemberTableTest, EditsOutsideTheCurrentRowAreIgnored)
{
    const size_t steps = UndoSteps();
    const std::string name = Member(2).name;
    // The current row is 3 (member 1). Rows 0 and 1 are titles, row 4 belongs to another member,
    // and rows 8 and 50 lie past the last row, so every one of these changes is dropped.
    for (int row : {0, 1, 4, 8, 50}) {
        Grid()->SetCellText(row, 1, "zz");
        SendWindowMessage(view.get(), WM_GRID_CELLCHANGED, row, 1);
    }
    EXPECT_EQ(std::string(Member(2).name), name);
    EXPECT_EQ(UndoSteps(), steps);
}

TEST_F(MemberTableTest, ClickingARowMakesItsMemberCurrent)
{
    const int refills = view->GetUpdateCount();
    const int before = other.updates;
    QRect cell;
    ASSERT_TRUE(Grid()->GetCellBounds(7, 3, &cell));
    // Row 7 is member 5. A click makes it the current member with no current point, and updates
    // the other view once without refilling this one.
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, cell.center());
    Flush();
    EXPECT_EQ(doc->m_selection.memberIndex, 5);
    EXPECT_EQ(doc->m_selection.pointIndex, -1);
    EXPECT_EQ(doc->m_selection.kind, SEL_MEMBER);
    EXPECT_EQ(other.updates, before + 1);
    EXPECT_EQ(view->GetUpdateCount(), refills);
    EXPECT_EQ(Grid()->GetCurrentCell(), CGridCellRef(7, 3));

    QTest::keyClick(Grid(), Qt::Key_Up);
    Flush();
    EXPECT_EQ(doc->m_selection.memberIndex, 4);
    // Moving up with the keyboard selects member 4 with its first point current, unlike the click
    // above.
    EXPECT_EQ(doc->m_selection.pointIndex, 0);
    // Selecting a title row (1) or a row past the end (8) leaves the current member as it is.
    SendWindowMessage(view.get(), WM_GRID_SELECTING, 1, 1);
    SendWindowMessage(view.get(), WM_GRID_SELECTING, 8, 1);
    EXPECT_EQ(doc->m_selection.memberIndex, 4);
    EXPECT_EQ(other.updates, before + 2);
}

TEST_F(MemberTableTest, RefillStoresTheOpenEditorsTextFirst)
{
    const size_t steps = UndoSteps();
    // The editor is left open on member 1's name. The refill must commit its text to member 1 even
    // though the current member has moved to 4.
    TypeInto(3, 1, "typed");
    doc->m_selection.memberIndex = 4;  // the tree moved on meanwhile
    doc->UpdateViews(nullptr, 0);
    Flush();
    EXPECT_EQ(std::string(Member(1).name), "typed");
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(Grid()->GetCellText(3, 1), "typed");

    // A member changed under the editor gets nothing.
    TypeInto(6, 1, "lost");
    // Here the member under the open editor is changed before the refill, so the typed text is
    // thrown away and no step is added.
    std::strcpy(Member(4).name, "other");
    doc->UpdateViews(nullptr, 0);
    Flush();
    EXPECT_EQ(std::string(Member(4).name), "other");
    EXPECT_EQ(UndoSteps(), steps + 1);
}

TEST_F(MemberTableTest, GridTakesItsEditCommandsFirst)
{
    // The grid handles these four edit commands itself, and the delete command has no handler
    // here.
    for (unsigned id : {ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_PASTE, ID_EDIT_SELECT_ALL})
        EXPECT_TRUE(view->OnCmdMsg(id, CmdCode::HasHandler, nullptr)) << id;
    EXPECT_FALSE(view->OnCmdMsg(ID_EDIT_DELETE, CmdCode::HasHandler, nullptr));
    CCmdUI ui(ID_EDIT_COPY);
    ASSERT_TRUE(view->OnCmdMsg(ID_EDIT_COPY, CmdCode::Update, &ui));
    EXPECT_FALSE(ui.m_bEnabled);

    // On resize, the grid is set to cover the view's whole client area.
    view->resize(400, 200);
    Flush();
    EXPECT_EQ(Grid()->geometry(), QRect(0, 0, 400, 200));
}

TEST_F(MemberTableTest, EachViewKeepsItsOwnGridOverItsClient)
{
    // Two views resized to the same size: the second grid follows too.
    CDataCompView second;
    second.resize(900, 300);
    second.show();
    second.SetDocument(doc.get());
    doc->UpdateViews(nullptr, 0);
    // Each view resizes only its own grid; a grid must not follow another view's size.
    view->resize(600, 250);
    second.resize(600, 250);
    Flush();
    EXPECT_EQ(Grid()->geometry(), QRect(0, 0, 600, 250));
    ASSERT_NE(second.GetGridCtrl(), nullptr);
    EXPECT_EQ(second.GetGridCtrl()->geometry(), QRect(0, 0, 600, 250));
}

TEST_F(MemberTableTest, PickersLeftUnchangedStoreNothingAlsoForDaysThatDoNotExist)
{
    Member(1).time = DateTimeStamp{2020, 5, 6, 10, 0, 0, 0};
    // February 30 does not exist. The picker shows it as February 28, but the stored value and the
    // cell text must keep day 30 unless the user actually changes the date.
    Member(2).time = DateTimeStamp{2021, 2, 30, 9, 0, 0, 0};  // no such day
    doc->UpdateViews(nullptr, 0);
    const size_t steps = UndoSteps();
    DataSet expected = CopyOf(doc->m_current);
    expected.members[1].time = DateTimeStamp{2020, 7, 8, 11, 22, 33, 0};

    const QDateTime shown = ChangePickerThenLeaveNext(Grid(), 5, 3, 4, 6, [](QDateTimeEdit* picker) {
        picker->setTime(QTime(11, 22, 33));
    });
    EXPECT_EQ(shown, QDateTime(QDate(2021, 2, 28), QTime(9, 0, 0), Qt::UTC));
    EXPECT_EQ(doc->m_selection.memberIndex, 4);  // the click away
    ChangePickerThenLeaveNext(Grid(), 4, 3, 4, 6, [](QDateTimeEdit* picker) { picker->setDate(QDate(2020, 7, 8)); });
    EXPECT_EQ(Grid()->GetCellText(4, 4), "2021-2-30");

    // Only member 1's two real edits count, 2020-07-08 11:22:33, so member 2's bytes match what
    // was stored before.
    EXPECT_EQ(UndoSteps(), steps + 2);
    EXPECT_EQ(SavedBytes(*doc), ExpectedBytes(expected, doc->m_baseline));
}

TEST_F(MemberTableTest, TypingAfterACornerClickGoesToTheRowMadeCurrent)
{
    const size_t steps = UndoSteps();
    DataSet expected = CopyOf(doc->m_current);
    std::strcpy(expected.members[0].name, "typed");

    // A click on the corner cell makes the first body row current, which is member 0's name cell,
    // so typing goes to member 0.
    ClickCell(Grid(), 0, 0);
    EXPECT_EQ(Grid()->GetCurrentCell(), CGridCellRef(2, 1));
    EXPECT_EQ(doc->m_selection.memberIndex, 0);
    TypeAtCurrentCell(Grid(), "typed");
    EXPECT_EQ(Grid()->GetCellText(2, 1), "typed");
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(SavedBytes(*doc), ExpectedBytes(expected, doc->m_baseline));
}

TEST_F(MemberTableTest, LeavingAnEditorUnchangedKeepsTheStoredBytes)
{
    // A name cut inside a double-byte character shows without its first
    // byte; leaving its editor must not drop that byte.
    std::memset(Member(1).name, 'n', 30);
    // 30 'n' bytes, then a lone 0xB2 lead byte, then a NUL to end the 32-byte name.
    Member(1).name[30] = static_cast<char>(0xB2);
    Member(1).name[31] = '\0';
    doc->UpdateViews(nullptr, 0);
    const size_t steps = UndoSteps();
    const DataSet expected = CopyOf(doc->m_current);

    EnterAndLeaveCell(Grid(), 3, 1);
    EnterAndLeaveCell(Grid(), 3, 9);
    ClickCell(Grid(), 3, 1);
    // Clicking the same cell a second time opens the text editor, which is then left with its text
    // unchanged.
    ClickCell(Grid(), 3, 1);
    ASSERT_NE(Grid()->GetTextEditor(), nullptr);
    ClickCell(Grid(), 3, 9);

    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(SavedBytes(*doc), ExpectedBytes(expected, doc->m_baseline));
}

TEST_F(MemberTableTest, RefillsDropACurrentCellOutsideTheirRows)
{
    doc->m_selection.memberIndex = 4;
    doc->UpdateViews(nullptr, 0);
    ASSERT_EQ(Grid()->GetCurrentCell(), CGridCellRef(6, 1));
    DataSet kept = CopyOf(doc->m_current);
    doc->m_current.RemoveAll();
    // Emptying the data and clearing the selection makes the refill drop the current cell, because
    // its row no longer exists.
    doc->m_selection = SelectionState();
    doc->UpdateViews(nullptr, 0);
    EXPECT_EQ(Grid()->GetCurrentCell(), CGridCellRef());

    CCrevonAppCore::CopyDataSet(kept, doc->m_current);
    doc->UpdateViews(nullptr, 0);
    EXPECT_EQ(Grid()->GetNumRows(), 8);
    // Refilling with members again does not restore the dropped current cell; none is chosen until
    // the user picks one.
    EXPECT_EQ(Grid()->GetCurrentCell(), CGridCellRef());
}

TEST_F(MemberTableTest, WidthsUseAPointUnderACommaDecimalLocale)
{
    CommaDecimalLocale locale;
    REQUIRE_COMMA_LOCALE(locale);
    Member(1).points[0].width = 1.5f;
    Member(1).points[1].width = 0.25f;
    Member(1).points[2].width = 2.0f;
    doc->UpdateViews(nullptr, 0);
    EXPECT_EQ(Grid()->GetCellText(3, 6), "2.00");
    EXPECT_EQ(Grid()->GetCellText(3, 7), "0.25");
    // Member 1 has three points here: the maximum is 2.00, the minimum 0.25, and the average
    // (1.5+0.25+2.0)/3 = 1.25. Under a comma-decimal locale each is still printed with a point.
    EXPECT_EQ(Grid()->GetCellText(3, 8), "1.25");
}

TEST_F(MemberTableTest, ScrollRangesFollowTheSizeAlsoWithoutMembers)
{
    // No members: the columns fit, so neither bar shows, before and after
    // size changes.
    doc->m_current.RemoveAll();
    doc->m_selection = SelectionState();
    CDataCompView empty;
    empty.SetDocument(doc.get());
    doc->UpdateViews(nullptr, 0);
    empty.resize(1000, 300);
    empty.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&empty));
    CGridCtrl* grid = empty.GetGridCtrl();
    ASSERT_NE(grid, nullptr);
    for (QScrollBar* bar : {grid->horizontalScrollBar(), grid->verticalScrollBar()}) {
        // The column widths add up to 50+70+70+60+100+4×90+100 = 810, which fits in 1000 pixels,
        // so neither bar has any range.
        EXPECT_EQ(bar->maximum(), 0);
        EXPECT_FALSE(bar->isVisible());
    }
    // Narrower than its columns: the bar starts with the first columns.
    empty.resize(500, 300);
    Flush();
    EXPECT_GT(grid->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(grid->GetTopLeftBodyCell().col, 1);
    empty.resize(1000, 300);
    Flush();
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
}

TEST_F(MemberTableTest, TitlesPaintedCutShowTheirTip)
{
    // At the default widths the width titles are painted cut ("最大缝宽(m…")
    // and hovering shows them whole; "测点数" is painted whole and shows none.
    CGridTitleTip& tip = Grid()->GetTitleTip();
    tip.SetFocusTest([] { return true; });
    struct Case {
        int col;
        const char* title;
        bool tip;
    };
    for (const Case& c : {Case{6, "最大缝宽(mm)", true}, Case{3, "测点数", false}}) {
        QRect cell;
        ASSERT_TRUE(Grid()->GetCellBounds(1, c.col, &cell));
        QWidget* client = Grid()->viewport();
        QMouseEvent move(QEvent::MouseMove, QPointF(cell.center()), client->mapToGlobal(QPointF(cell.center())),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(client, &move);
        EXPECT_EQ(tip.isVisible(), c.tip) << c.title;
        if (c.tip) {
            // The tip shows the whole title with one space added on each side.
            EXPECT_EQ(tip.TipText(), " " + QString::fromUtf8(c.title) + " ");
        }
        tip.HideTip();
    }
}
