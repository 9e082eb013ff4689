// The member table view: fill, read-back of edits into undoable member
// replaces, the current member following the grid, commands and sizing.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <cstring>
#include <memory>

#include "commandids.h"
#include "datacompview.h"
#include "document.h"
#include "gbk.h"
#include "gridctrl.h"
#include "gridtyping.h"
#include "membertablefixture.h"
#include "samplegen.h"

TEST_F(MemberTableTest, FillShowsEveryMemberWithItsColumns)
{
    std::strcpy(Member(2).name, "B-12");
    Member(2).kind = 1;
    Member(2).time = DateTimeStamp{2019, 11, 2, 14, 3, 9, 0};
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
        EXPECT_EQ((grid->GetCellState(4, c) & GRIDSTATE_READONLY) != 0, c == 3 || (c >= 6 && c <= 8)) << c;
    }
    const MemberRecord& m = Member(2);
    EXPECT_EQ(grid->GetCellText(4, 0), "3");
    EXPECT_EQ(grid->GetCellText(4, 1), "B-12");
    EXPECT_EQ(grid->GetCellText(4, 2), QStringLiteral("监测"));
    EXPECT_EQ(grid->GetCellData(4, 2), 1);
    EXPECT_TRUE(grid->GetCellState(4, 2) & GRIDSTATE_LISTEDIT);
    EXPECT_EQ(grid->GetCellText(4, 3), "3");
    EXPECT_EQ(grid->GetCellText(4, 4), "2019-11-2");
    EXPECT_EQ(grid->GetCellText(4, 5), "14:03:09");
    EXPECT_EQ(grid->GetCellText(4, 6), QString::asprintf("%0.2f", m.maxWidth));
    EXPECT_EQ(grid->GetCellText(4, 7), "-1.00");
    EXPECT_EQ(grid->GetCellText(4, 8), QString::asprintf("%0.2f", m.avgWidth));
    EXPECT_EQ(grid->GetCellText(4, 9), GbkToQString(m.remark));
    EXPECT_EQ(grid->GetCellText(7, 3), "0");
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(3, 1));

    // The current cell follows the current member and keeps a column of
    // 1 .. 9.
    grid->SetCurrentCell(3, 9);
    doc->m_selection.memberIndex = 4;
    doc->UpdateViews(nullptr, 0);
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(6, 9));

    doc->m_current.RemoveAll();
    doc->UpdateViews(nullptr, 0);
    EXPECT_EQ(grid->GetNumRows(), 2);
}

TEST_F(MemberTableTest, NameAndRemarkEditsAreCutAndUndoable)
{
    doc->m_selection.memberIndex = 3;
    doc->UpdateViews(nullptr, 0);
    const size_t steps = UndoSteps();
    const int before = other.updates;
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
    EXPECT_EQ(doc->m_selection.pointIndex, 0);
    SendWindowMessage(view.get(), WM_GRID_SELECTING, 1, 1);
    SendWindowMessage(view.get(), WM_GRID_SELECTING, 8, 1);
    EXPECT_EQ(doc->m_selection.memberIndex, 4);
    EXPECT_EQ(other.updates, before + 2);
}

TEST_F(MemberTableTest, RefillStoresTheOpenEditorsTextFirst)
{
    const size_t steps = UndoSteps();
    TypeInto(3, 1, "typed");
    doc->m_selection.memberIndex = 4;  // the tree moved on meanwhile
    doc->UpdateViews(nullptr, 0);
    Flush();
    EXPECT_EQ(std::string(Member(1).name), "typed");
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(Grid()->GetCellText(3, 1), "typed");

    // A member changed under the editor gets nothing.
    TypeInto(6, 1, "lost");
    std::strcpy(Member(4).name, "other");
    doc->UpdateViews(nullptr, 0);
    Flush();
    EXPECT_EQ(std::string(Member(4).name), "other");
    EXPECT_EQ(UndoSteps(), steps + 1);
}

TEST_F(MemberTableTest, GridTakesItsEditCommandsFirst)
{
    for (unsigned id : {ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_PASTE, ID_EDIT_SELECT_ALL})
        EXPECT_TRUE(view->OnCmdMsg(id, CmdCode::HasHandler, nullptr)) << id;
    EXPECT_FALSE(view->OnCmdMsg(ID_EDIT_DELETE, CmdCode::HasHandler, nullptr));
    CCmdUI ui(ID_EDIT_COPY);
    ASSERT_TRUE(view->OnCmdMsg(ID_EDIT_COPY, CmdCode::Update, &ui));
    EXPECT_FALSE(ui.m_bEnabled);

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
    view->resize(600, 250);
    second.resize(600, 250);
    Flush();
    EXPECT_EQ(Grid()->geometry(), QRect(0, 0, 600, 250));
    ASSERT_NE(second.GetGridCtrl(), nullptr);
    EXPECT_EQ(second.GetGridCtrl()->geometry(), QRect(0, 0, 600, 250));
}
