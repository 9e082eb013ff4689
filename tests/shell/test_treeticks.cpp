// The tree's tick boxes: clicks, the space bar, double clicks and "全部"
// as undoable steps that the boxes always agree with, the frame's tick
// commands, and the ticks as saved.
#include <QCheckBox>
#include <QDir>
#include <string>

#include "archive.h"
#include "datafile.h"
#include "treefixture.h"

namespace {

// The data set as the writer writes it.
std::vector<uint8_t> Bytes(const DataSet& set)
{
    // Serializes through the same writer the document uses, so two results compare equal only when
    // every written byte matches, not just the ticks.
    CArchive ar;
    CDataFileIO::WriteDataSet(ar, set);
    return ar.TakeBuffer();
}

// Tick bytes, member by member: "member/points", e.g. "1/10 0/".
std::string Ticks(const DataSet& set)
{
    // Traced on the fixture before any click: "0/00 0/ 0/10 1/10"; member 1 has no points, so
    // nothing follows its slash.
    std::string text;
    for (const MemberRecord& member : set.members) {
        if (!text.empty())
            text += ' ';
        // A stored 0 or 1 becomes the digit '0' or '1'.
        text += char('0' + member.ticked);
        text += '/';
        const CowVector<PointRecord>& points = member.points;
        for (const PointRecord& point : points)
            text += char('0' + point.ticked);
    }
    return text;
}

}  // namespace

class TreeTickTest : public TreeTest {
protected:
    // Four members: 0 unticked with two points; 1 without points; 2
    // unticked with a ticked point (as a file can hold it); 3 ticked with
    // one of two points ticked.
    void LoadFixture()
    {
        // Every tick is cleared first so that only the lines below decide the starting state,
        // whatever Load put there.
        Load(4, 2);
        DataSet& set = Doc()->m_current;
        for (MemberRecord& member : set.members) {
            member.ticked = 0;
            for (PointRecord& point : member.points)
                point.ticked = 0;
        }
        // Member 1 becomes the monitoring member without points that the "empty member" row
        // clicks.
        set.members[1].ClearPoints();
        set.members[1].kind = KIND_MONITORING;
        set.members[2].points[0].ticked = 1;
        set.members[3].ticked = 1;
        set.members[3].points[0].ticked = 1;
        // The baseline is made equal to these ticks before the rebuild, and the rows expect
        // IsModified to stay false whenever no undo step is made.
        CCrevonAppCore::CopyDataSet(set, Doc()->m_baseline);
        Rebuild();
    }
};

TEST_F(TreeTickTest, ClicksKeysAndAllBoxAsOneUndoableStepEach)
{
    enum Act { LEFT_BOX, RIGHT_BOX, LEFT_LABEL, RIGHT_LABEL, SPACE, DOUBLE_BOX, ALL_BOX };
    struct Row {
        const char* name;
        Act act;
        int member, point;  // point -1: the member's item
        const char* ticks;
        size_t undos;
        bool all;  // "全部" afterwards
    };
    // Reading the rows against the fixture: ticking member 0 also ticks both its points ("1/11"),
    // unticking member 3's only ticked point leaves member 3 ticked ("1/00"), and clicking the
    // orphan point of unticked member 2 clears it ("0/00") in one step; label clicks and the space
    // bar change no tick and make no undo step.
    const Row rows[] = {
        {"left box, member", LEFT_BOX, 0, -1, "1/11 0/ 0/00 1/10", 1, true},
        {"left box, point of an unticked member", LEFT_BOX, 0, 1, "1/01 0/ 0/00 1/10", 1, false},
        {"left box, ticked member", LEFT_BOX, 3, -1, "0/00 0/ 0/00 0/00", 1, false},
        {"left box, last ticked point keeps its member", LEFT_BOX, 3, 0, "0/00 0/ 0/00 1/00", 1, false},
        {"left box, empty member", LEFT_BOX, 1, -1, "0/00 1/ 0/00 1/10", 1, false},
        {"left box, orphan point tick", LEFT_BOX, 2, 0, "0/00 0/ 0/00 1/10", 1, false},
        {"left box, member of the orphan", LEFT_BOX, 2, -1, "0/00 0/ 1/11 1/10", 1, true},
        {"right box, member", RIGHT_BOX, 0, -1, "1/11 0/ 0/00 1/10", 1, true},
        {"right box, point beside the orphan", RIGHT_BOX, 2, 1, "0/00 0/ 1/11 1/10", 1, true},
        {"left label", LEFT_LABEL, 0, -1, "0/00 0/ 0/10 1/10", 0, false},
        {"right label", RIGHT_LABEL, 3, 0, "0/00 0/ 0/10 1/10", 0, false},
        {"space on a point", SPACE, 0, 0, "0/00 0/ 0/10 1/10", 0, false},
        {"double click on a box", DOUBLE_BOX, 0, -1, "1/11 0/ 0/00 1/10", 1, true},
        {"全部", ALL_BOX, -1, -1, "1/11 1/ 1/11 1/11", 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Reloading for each row keeps every row independent of the one before it and of that
        // row's undo.
        LoadFixture();
        // Captured as written bytes so that the undo below must restore every stored field, not
        // only the ticks.
        const std::vector<uint8_t> before = Bytes(Doc()->m_current);
        // The 全部 box starts unchecked after each load, so the all column records only what the
        // action changed.
        ASSERT_FALSE(dlg->m_btnAll->isChecked());
        // A member of -1, used only by the 全部 row, gives no item; a point of -1 picks the member's
        // own item.
        QTreeWidgetItem* item = row.member < 0 ? nullptr
                                : row.point < 0 ? MemberItem(row.member)
                                                : PointItem(row.member, row.point);
        // Only the right-click cases assign it: WithPopup returns the menu that opened, or null.
        QMenu* menu = nullptr;
        switch (row.act) {
        case LEFT_BOX: Click(Qt::LeftButton, BoxOf(item)); break;
        case RIGHT_BOX: menu = WithPopup([&] { Click(Qt::RightButton, BoxOf(item)); }); break;
        case LEFT_LABEL: Click(Qt::LeftButton, LabelOf(item)); break;
        case RIGHT_LABEL: menu = WithPopup([&] { Click(Qt::RightButton, LabelOf(item)); }); break;
        case SPACE:
            tree->setCurrentItem(item);
            tree->setFocus();
            QTest::keyClick(tree, Qt::Key_Space);
            break;
        case DOUBLE_BOX: DoubleClick(BoxOf(item)); break;
        case ALL_BOX: QTest::mouseClick(dlg->m_btnAll, Qt::LeftButton, {}, QPoint(6, dlg->m_btnAll->height() / 2)); break;
        }
        EXPECT_EQ(Ticks(Doc()->m_current), row.ticks);
        EXPECT_EQ(Undos(), row.undos);
        // A change that made an undo step must mark the document; one that made none must leave it
        // unmarked.
        EXPECT_EQ(Doc()->IsModified(), row.undos > 0);
        EXPECT_EQ(dlg->m_btnAll->isChecked(), row.all);
        EXPECT_TRUE(BoxesAgree());
        // Exactly the right clicks open a menu, and it has to be the frame's point menu.
        EXPECT_EQ(menu != nullptr, row.act == RIGHT_BOX || row.act == RIGHT_LABEL);
        if (menu) {
            EXPECT_EQ(menu, frame->GetPointMenu());
        }
        // Rows that made no undo step have nothing to take back.
        if (row.undos == 0)
            continue;
        // One undo must restore the written bytes exactly and clear the modified mark, with the
        // boxes following.
        ASSERT_TRUE(Send(ID_EDIT_UNDO));
        EXPECT_EQ(Bytes(Doc()->m_current), before);
        EXPECT_FALSE(Doc()->IsModified());
        EXPECT_TRUE(BoxesAgree());
    }
}

TEST_F(TreeTickTest, ABoxClickDoesNotMoveTheSelection)
{
    LoadFixture();
    // The current item is a point of member 3, away from member 0, whose box is clicked.
    Select(SEL_POINT, 3, 1);
    Rebuild();
    // The box click ticks member 0 but must leave both the tree's current item and the document's
    // selection on point 1 of member 3.
    Click(Qt::LeftButton, BoxOf(MemberItem(0)));
    EXPECT_EQ(tree->currentItem(), PointItem(3, 1));
    EXPECT_EQ(Doc()->m_selection.memberIndex, 3);
    EXPECT_EQ(Doc()->m_selection.pointIndex, 1);
    // The other views follow the ticks; the tree keeps its items.
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].sender, TreeView());
    EXPECT_EQ(recorder.calls[0].hint, 0);
}

TEST_F(TreeTickTest, AllBoxWithoutMembersChangesNothing)
{
    // With no members the tree is empty and a click on 全部 has nothing to tick: no undo step, no
    // modified mark and no view refresh.
    Load(0, 0);
    Rebuild();
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_FALSE(dlg->m_btnAll->isChecked());
    QTest::mouseClick(dlg->m_btnAll, Qt::LeftButton, {}, QPoint(6, dlg->m_btnAll->height() / 2));
    EXPECT_EQ(Undos(), 0u);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(TreeTickTest, AllBoxCountsMembersAndPointsTogether)
{
    // One member, ticked, with one unticked point: 1 >= 1 and 1 > 0.
    Load(1, 1);
    Doc()->m_current.members[0].ticked = 1;
    Doc()->m_current.members[0].points[0].ticked = 0;
    Rebuild();
    EXPECT_TRUE(dlg->m_btnAll->isChecked());
    // Changing the document directly and calling UpdateAllCheckBox shows that the box is
    // recomputed from the stored ticks alone, with no rebuild.
    Doc()->m_current.members[0].ticked = 0;
    dlg->UpdateAllCheckBox();
    EXPECT_FALSE(dlg->m_btnAll->isChecked());
}

TEST_F(TreeTickTest, FrameTickCommandsSetTheBoxesWithoutARebuild)
{
    LoadFixture();
    // The fill count and the first item's pointer both stay the same only if the tree was updated
    // in place rather than rebuilt.
    const int fills = dlg->GetFillCount();
    QTreeWidgetItem* first = MemberItem(0);
    for (unsigned id : {ID_EDIT_CHECKALL, ID_EDIT_CHECKNONE, ID_EDIT_CHECKMONITORING}) {
        ASSERT_TRUE(Send(id)) << id;
        EXPECT_TRUE(BoxesAgree()) << id;
        EXPECT_EQ(dlg->GetFillCount(), fills) << id;
        EXPECT_EQ(MemberItem(0), first) << id;
        // Only check-all leaves the 全部 box checked; check-none and check-monitoring leave it
        // clear.
        EXPECT_EQ(dlg->m_btnAll->isChecked(), id == ID_EDIT_CHECKALL) << id;
    }
}

TEST_F(TreeTickTest, TicksReadBackFromTheBoxesOnlyWhenApplied)
{
    LoadFixture();
    // With 0 the stored ticks stay as loaded, including the orphan tick on member 2's first point.
    dlg->UpdateChecksFromTree(0);
    EXPECT_EQ(Ticks(Doc()->m_current), "0/00 0/ 0/10 1/10");
    // With 1 the ticks are taken from the boxes, which show that point unticked under its unticked
    // member, so "0/10" becomes "0/00"; neither call makes an undo step or marks the document.
    dlg->UpdateChecksFromTree(1);
    EXPECT_EQ(Ticks(Doc()->m_current), "0/00 0/ 0/00 1/10");
    EXPECT_EQ(Undos(), 0u);
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(TreeTickTest, SavedTicksFollowAClickAndItsUndo)
{
    LoadFixture();
    const QString dir = QDir::homePath();
    const QString original = dir + QStringLiteral("/original.trb");
    const QString clicked = dir + QStringLiteral("/clicked.trb");
    const QString undone = dir + QStringLiteral("/undone.trb");
    // The untouched fixture is saved first as the reference for the final comparison.
    ASSERT_TRUE(Doc()->OnSaveDocument(original.toStdString()));

    Click(Qt::LeftButton, BoxOf(MemberItem(0)));
    ASSERT_TRUE(Doc()->OnSaveDocument(clicked.toStdString()));
    const QByteArray bytes = FileBytes(clicked);
    // The clicked file is read back through the reader, so the tick bytes are checked as they sit
    // on disk.
    CArchive ar(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    DataSet saved;
    ASSERT_TRUE(CDataFileIO::ReadDataSet(ar, saved));
    EXPECT_EQ(Ticks(saved), "1/11 0/ 0/00 1/10");

    ASSERT_TRUE(Send(ID_EDIT_UNDO));
    ASSERT_TRUE(Doc()->OnSaveDocument(undone.toStdString()));
    // The file saved after the undo must match the original byte for byte.
    EXPECT_EQ(FileBytes(undone), FileBytes(original));
}

TEST_F(TreeTickTest, BoxesShowTheStoredTicksAfterAClickItsUndoAndRedo)
{
    // Member 1 unticked with all its points ticked, as a file can hold it:
    // any box click clears those ticks in the same step.
    struct Row {
        const char* name;
        int member, point;  // point -1: the member's item
        const char* ticks;
    };
    const Row rows[] = {
        {"point of an unticked member with ticked points", 1, 2, "1/1111 0/0000 1/0000"},
        {"member with ticked points", 1, -1, "1/1111 1/1111 1/0000"},
        {"ticked member", 0, -1, "0/0000 0/0000 1/0000"},
        {"point of a ticked member", 2, 3, "1/1111 0/0000 1/0001"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Load(3, 4) and the lines below give "1/1111 0/1111 1/0000" as the state before each
        // click.
        Load(3, 4);
        DataSet& set = Doc()->m_current;
        for (MemberRecord& member : set.members)
            for (PointRecord& point : member.points)
                point.ticked = 1;
        set.members[0].ticked = 1;
        set.members[1].ticked = 0;
        set.members[2].ticked = 1;
        for (PointRecord& point : set.members[2].points)
            point.ticked = 0;
        Rebuild();
        // Expanding every member puts each point's box on screen for BoxOf to click.
        tree->expandAll();
        // The rebuild must already show the stored ticks, including member 1's ticked points under
        // its unticked box.
        ASSERT_TRUE(BoxesAgree());
        const std::string before = Ticks(Doc()->m_current);

        // Traced: clicking point 2 of member 1 clears all four of its points ("0/0000"); clicking
        // member 1 itself ticks it with every point; unticking member 0 clears its points; ticking
        // point 3 of member 2 leaves its member ticked.
        QTreeWidgetItem* item = row.point < 0 ? MemberItem(row.member) : PointItem(row.member, row.point);
        Click(Qt::LeftButton, BoxOf(item));
        EXPECT_EQ(Ticks(Doc()->m_current), row.ticks);
        EXPECT_TRUE(BoxesAgree());
        ASSERT_TRUE(Send(ID_EDIT_UNDO));
        EXPECT_EQ(Ticks(Doc()->m_current), before);
        EXPECT_TRUE(BoxesAgree());
        // Redo must bring back exactly the clicked state, and the boxes must follow it again.
        ASSERT_TRUE(Send(ID_EDIT_REDO));
        EXPECT_EQ(Ticks(Doc()->m_current), row.ticks);
        EXPECT_TRUE(BoxesAgree());
    }
}
