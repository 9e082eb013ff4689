// Member and point edits, undo, redo and restore through the main frame:
// data, selection, undo and redo depth, modified state, update rules.
#include <QAction>
#include <QMenu>
#include <cstring>

#include "commandfixture.h"
#include "datacompview.h"
#include "commandactions.h"
#include "gbk.h"

namespace {
// Member names are held as GBK bytes. Converting them through QString gives UTF-8 strings the test
// can compare.
std::string Name(const MemberRecord& member)
{
    return GbkToQString(member.name).toStdString();
}
}  // namespace

using EditCommandTest = CommandTest;

TEST_F(EditCommandTest, DeleteMovesTheSelectionBackAndUndoRedoFollowTheDepth)
{
    // Deleting point 0 of member 1's three shifts the other two down. The selection keeps index 0,
    // which now holds the former point 1. One undo returns to the data as opened, so the modified
    // flag clears. Redo sets it again.
    Load(2, 3);
    // Point 0 of three: the former point 1 is selected.
    Select(SEL_POINT, 1, 0);
    const PointRecord second = PointAt(1, 1);
    ASSERT_TRUE(Send(ID_EDIT_DELETE));
    EXPECT_EQ(MemberAt(1).pointCount, 2);
    EXPECT_STREQ(PointAt(1, 0).number, second.number);
    EXPECT_EQ(Doc()->m_selection.kind, SEL_POINT);
    EXPECT_EQ(Doc()->m_selection.pointIndex, 0);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_TRUE(Enabled(ID_EDIT_UNDO));
    EXPECT_FALSE(Enabled(ID_EDIT_REDO));

    // Undo back to the opened data: unmodified, nothing left to undo.
    ASSERT_TRUE(Send(ID_EDIT_UNDO));
    EXPECT_EQ(MemberAt(1).pointCount, 3);
    EXPECT_EQ(Undos(), 0u);
    EXPECT_EQ(Redos(), 1u);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    ASSERT_TRUE(Send(ID_EDIT_REDO));
    EXPECT_EQ(MemberAt(1).pointCount, 2);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Undos(), 1u);
    EXPECT_FALSE(Enabled(ID_EDIT_REDO));
}

TEST_F(EditCommandTest, DeletingTheLastItemsMovesTheSelectionUp)
{
    // Deleting a member's only point selects the member. Cutting the only member leaves no
    // selection, with both indices at -1. Paste is disabled then too, even though the clipboard
    // holds a member.
    Load(1, 1);
    // The last point of a member: the member becomes the selection.
    Select(SEL_POINT, 0, 0);
    ASSERT_TRUE(Send(ID_EDIT_DELETE));
    EXPECT_EQ(MemberAt(0).pointCount, 0);
    EXPECT_EQ(Doc()->m_selection.kind, SEL_MEMBER);
    EXPECT_EQ(Doc()->m_selection.memberIndex, 0);
    // The only member: nothing is selected and the selection commands go off.
    ASSERT_TRUE(Send(ID_EDIT_CUT));
    EXPECT_EQ(Doc()->m_current.memberCount, 0);
    EXPECT_EQ(Doc()->m_selection.kind, SEL_NONE);
    EXPECT_EQ(Doc()->m_selection.memberIndex, -1);
    EXPECT_EQ(Doc()->m_selection.pointIndex, -1);
    for (unsigned id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_DELETE, ID_EDIT_PASTE})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_EQ(Undos(), 2u);
    // The cut member is on the clipboard; both steps undo.
    EXPECT_EQ(CCrevonAppCore::GetClipboardEditLevel(), LEVEL_MEMBER);
    ASSERT_TRUE(Send(ID_EDIT_UNDO));
    ASSERT_TRUE(Send(ID_EDIT_UNDO));
    EXPECT_EQ(Doc()->m_current.memberCount, 1);
    EXPECT_EQ(MemberAt(0).pointCount, 1);
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(EditCommandTest, CopyChangesNothingButTheClipboard)
{
    // The fixture's SetUp cleared the clipboard, so paste, insert and add are disabled before the
    // copy. Copy only sets the clipboard's level and adds no undo step.
    Load(2, 2);
    Select(SEL_POINT, 0, 1);
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
    EXPECT_FALSE(Enabled(ID_EDIT_INSERT));
    EXPECT_FALSE(Enabled(ID_EDIT_ADD));
    ASSERT_TRUE(Send(ID_EDIT_COPY));
    EXPECT_EQ(CCrevonAppCore::GetClipboardEditLevel(), LEVEL_POINT);
    EXPECT_EQ(Undos(), 0u);
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(MemberAt(0).pointCount, 2);
}

TEST_F(EditCommandTest, ClipboardPointGoesBeforeOrAfterTheSelectionAndBecomesSelected)
{
    // Insert puts the copied point at the selected index 1, before the old point 1. Add puts it
    // after the selection, at 2. Both select the new point, and each is its own undo step.
    Load(2, 3);
    Select(SEL_POINT, 1, 2);
    ASSERT_TRUE(Send(ID_EDIT_COPY));
    const std::string copied = PointAt(1, 2).number;

    Select(SEL_POINT, 0, 1);
    ASSERT_TRUE(Send(ID_EDIT_INSERT));
    EXPECT_EQ(MemberAt(0).pointCount, 4);
    EXPECT_EQ(PointAt(0, 1).number, copied);
    EXPECT_EQ(Doc()->m_selection.pointIndex, 1);

    ASSERT_TRUE(Send(ID_EDIT_ADD));
    EXPECT_EQ(MemberAt(0).pointCount, 5);
    EXPECT_EQ(PointAt(0, 2).number, copied);
    EXPECT_EQ(Doc()->m_selection.kind, SEL_POINT);
    EXPECT_EQ(Doc()->m_selection.pointIndex, 2);

    // Paste replaces the selected point; the selection stays.
    Select(SEL_POINT, 0, 0);
    ASSERT_TRUE(Send(ID_EDIT_PASTE));
    EXPECT_EQ(PointAt(0, 0).number, copied);
    EXPECT_EQ(MemberAt(0).pointCount, 5);
    EXPECT_EQ(Doc()->m_selection.pointIndex, 0);
    EXPECT_EQ(Undos(), 3u);

    // A point item is no item for a member with points (add asks for a member there).
    Select(SEL_MEMBER, 1, 0);
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
    EXPECT_FALSE(Enabled(ID_EDIT_ADD));
    // Undo walks all three steps back.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Send(ID_EDIT_UNDO));
    EXPECT_EQ(MemberAt(0).pointCount, 3);
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(EditCommandTest, AddIntoAnEmptyMemberAndAddAMemberAfterTheSelection)
{
    // Cutting member 0's only point leaves member 0 empty and selected. Add with a point on the
    // clipboard then gives it point 0.
    Load(3, 1);
    Select(SEL_POINT, 0, 0);
    ASSERT_TRUE(Send(ID_EDIT_CUT));   // member 0 is now empty
    ASSERT_EQ(Doc()->m_selection.kind, SEL_MEMBER);
    ASSERT_TRUE(Enabled(ID_EDIT_ADD));
    ASSERT_TRUE(Send(ID_EDIT_ADD));
    EXPECT_EQ(MemberAt(0).pointCount, 1);
    EXPECT_EQ(Doc()->m_selection.kind, SEL_MEMBER);
    EXPECT_EQ(Doc()->m_selection.memberIndex, 0);
    EXPECT_EQ(Doc()->m_selection.pointIndex, 0);

    // With a member copied and member 0 selected, add inserts the copy at index 1 and selects it.
    Select(SEL_MEMBER, 2, 0);
    ASSERT_TRUE(Send(ID_EDIT_COPY));
    const std::string copied = Name(MemberAt(2));
    Select(SEL_MEMBER, 0, 0);
    ASSERT_TRUE(Send(ID_EDIT_ADD));
    EXPECT_EQ(Doc()->m_current.memberCount, 4);
    EXPECT_EQ(Name(MemberAt(1)), copied);
    EXPECT_EQ(Doc()->m_selection.kind, SEL_MEMBER);
    EXPECT_EQ(Doc()->m_selection.memberIndex, 1);
    EXPECT_EQ(Doc()->m_selection.pointIndex, 0);
    // A member item goes into no empty member.
    Doc()->m_current.members[1].ClearPoints();
    EXPECT_FALSE(Enabled(ID_EDIT_ADD));
    EXPECT_TRUE(Enabled(ID_EDIT_INSERT));
}

TEST_F(EditCommandTest, AddMemberAppendsANewMemberAndSelectsIt)
{
    // The new member goes after the two loaded ones, at index 2, and is selected. A single undo
    // removes it.
    Load(2, 1);
    EXPECT_TRUE(Enabled(ID_EDIT_ADDMEMBER));
    ASSERT_TRUE(Send(ID_EDIT_ADDMEMBER));
    EXPECT_EQ(Doc()->m_current.memberCount, 3);
    EXPECT_EQ(Name(MemberAt(2)), "新构件");
    EXPECT_EQ(Doc()->m_selection.kind, SEL_MEMBER);
    EXPECT_EQ(Doc()->m_selection.memberIndex, 2);
    EXPECT_TRUE(Doc()->IsModified());
    ASSERT_TRUE(Send(ID_EDIT_UNDO));
    EXPECT_EQ(Doc()->m_current.memberCount, 2);
}

TEST_F(EditCommandTest, AnEditEmptiesRedoAndASelectionOutsideTheDataDoesNothing)
{
    // Any new step after an undo empties the redo list.
    Load(2, 2);
    Select(SEL_POINT, 0, 0);
    ASSERT_TRUE(Send(ID_EDIT_DELETE));
    ASSERT_TRUE(Send(ID_EDIT_UNDO));
    ASSERT_EQ(Redos(), 1u);
    ASSERT_TRUE(Send(ID_EDIT_ADDMEMBER));
    EXPECT_EQ(Redos(), 0u);

    // Indices naming nothing: no step, no undo record that could act later.
    for (const SelectionState& sel : {SelectionState{SEL_MEMBER, 7, 0}, SelectionState{SEL_POINT, 0, 5},
                                      SelectionState{SEL_POINT, -1, 0}}) {
        Doc()->m_selection = sel;
        EXPECT_FALSE(Enabled(ID_EDIT_DELETE));
        EXPECT_FALSE(Send(ID_EDIT_DELETE));
        EXPECT_EQ(Undos(), 1u);
    }
}

TEST_F(EditCommandTest, RestoreAsksAndPutsTheBaselineBackForGood)
{
    // The baseline is cut to one member, so a restore shows as a change from two members to one.
    Load(2, 2);
    Doc()->m_baseline.members.resize(1);
    Doc()->m_baseline.memberCount = 1;
    Select(SEL_POINT, 1, 1);
    ASSERT_TRUE(Send(ID_EDIT_DELETE));
    ASSERT_TRUE(Send(ID_EDIT_UNDO));

    // Answered No, the data and the redo step stay as they were.
    answers = {IDNO};
    ASSERT_TRUE(Send(ID_EDIT_RESTORE));
    EXPECT_EQ(messages, QStringList{QStringLiteral("是否将数据恢复到原始状态？\n注：该操作将无法撤销！")});
    EXPECT_EQ(Doc()->m_current.memberCount, 2);
    EXPECT_EQ(Redos(), 1u);

    // Answered Yes, the current data become the baseline and both lists empty. The first member is
    // selected. The document still counts as modified against its file.
    answers = {IDYES};
    ASSERT_TRUE(Send(ID_EDIT_RESTORE));
    EXPECT_EQ(Doc()->m_current.memberCount, 1);
    EXPECT_EQ(Undos(), 0u);
    EXPECT_EQ(Redos(), 0u);
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    EXPECT_FALSE(Enabled(ID_EDIT_REDO));
    EXPECT_EQ(Doc()->m_selection.kind, SEL_MEMBER);
    EXPECT_EQ(Doc()->m_selection.memberIndex, 0);
    EXPECT_TRUE(Doc()->IsModified());
    // An edit and its undo do not make restored data read as saved.
    Select(SEL_POINT, 0, 0);
    ASSERT_TRUE(Send(ID_EDIT_DELETE));
    ASSERT_TRUE(Send(ID_EDIT_UNDO));
    EXPECT_TRUE(Doc()->IsModified());

    // Nothing to restore without members anywhere.
    Doc()->m_current.RemoveAll();
    Doc()->m_baseline.RemoveAll();
    EXPECT_FALSE(Enabled(ID_EDIT_RESTORE));
}

TEST_F(EditCommandTest, PointMenuItemsAreTheFramesCommands)
{
    Load(1, 2);
    Select(SEL_POINT, 0, 1);
    // The point menu holds the frame's own shared actions. UpdateActions applies the frame's
    // update rules to them, and triggering delete runs the frame command: point 1 of two goes and
    // the selection moves to 0.
    QMenu* menu = frame->GetPointMenu();
    frame->GetCommandActions().UpdateActions(menu->actions());
    QAction* remove = frame->GetCommandActions().Action(ID_EDIT_DELETE);
    QAction* paste = frame->GetCommandActions().Action(ID_EDIT_PASTE);
    ASSERT_TRUE(menu->actions().contains(remove));
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_FALSE(paste->isEnabled());
    remove->trigger();
    EXPECT_EQ(MemberAt(0).pointCount, 1);
    EXPECT_EQ(Doc()->m_selection.pointIndex, 0);
}

TEST_F(EditCommandTest, WithTheMemberTableActiveCopyIsTheGridsAndDeleteTheFrames)
{
    Load(2, 1);
    Doc()->UpdateViews(nullptr, 0);
    // ID_NEXT_PANE makes the member table the active view. Copy then goes to its grid, so the
    // application's clipboard level stays -1. Delete still reaches the frame's document command.
    ASSERT_TRUE(Send(ID_NEXT_PANE));
    ASSERT_EQ(frame->GetActiveView(), static_cast<QWidget*>(frame->GetCompView()));
    Select(SEL_MEMBER, 1, 0);
    Send(ID_EDIT_COPY);
    EXPECT_EQ(CCrevonAppCore::GetClipboardEditLevel(), -1);
    ASSERT_TRUE(Send(ID_EDIT_DELETE));
    EXPECT_EQ(Doc()->m_current.memberCount, 1);
    EXPECT_EQ(Doc()->m_selection.memberIndex, 0);
    EXPECT_EQ(Undos(), 1u);
}
