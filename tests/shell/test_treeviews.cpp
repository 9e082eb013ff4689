// The tree as a view: rebuilds by hint with expansion, selection and the
// top item restored; selecting and double-clicking refresh the other
// views; Delete, Shift+Delete and the right-click menu reach the frame.
#include <QFile>
#include <QHelpEvent>
#include <QToolTip>

#include "activeframe.h"
#include "datalistview.h"
#include "gbk.h"
#include "settingsfile.h"
#include "treefixture.h"

namespace {
// The item at the top of the tree's viewport.
QTreeWidgetItem* TopItem(const QTreeWidget* tree)
{
    // Asks for the item one pixel below the viewport's top, halfway across; it is null when no row
    // is there.
    return tree->itemAt(QPoint(tree->viewport()->width() / 2, 1));
}
}  // namespace

using TreeViewTest = TreeTest;

TEST_F(TreeViewTest, RebuildRestoresExpansionSelectionAndTopItem)
{
    // Sixty members give the tree enough rows to scroll, so bringing the selected point to the top
    // can be seen.
    Load(60, 5);
    Doc()->m_current.members[3].expanded = 1;
    Doc()->m_current.members[10].expanded = 1;
    Doc()->m_current.members[1].kind = KIND_MONITORING;
    Select(SEL_POINT, 10, 2);
    Rebuild();
    ASSERT_EQ(tree->topLevelItemCount(), 60);
    // Names and numbers are stored in GBK and shown decoded.
    EXPECT_EQ(MemberItem(1)->text(0), GbkToQString(Doc()->m_current.members[1].name));
    EXPECT_EQ(PointItem(1, 0)->text(0), GbkToQString(Doc()->m_current.members[1].points[0].number));
    // A member's image follows its kind; member 1 was made a monitoring member above.
    EXPECT_EQ(CWorkSpaceDlg::ItemImage(MemberItem(1)), TREEIMG_MONITORING);
    EXPECT_EQ(CWorkSpaceDlg::ItemImage(MemberItem(0)), TREEIMG_DETECTION);
    EXPECT_EQ(CWorkSpaceDlg::ItemImage(PointItem(0, 1)), TREEIMG_POINT);
    // An item's data is its own index: the point's index within its member, or the member's index.
    EXPECT_EQ(CWorkSpaceDlg::ItemData(PointItem(0, 1)), 1);
    EXPECT_EQ(CWorkSpaceDlg::ItemData(MemberItem(7)), 7);
    EXPECT_TRUE(MemberItem(0)->isExpanded());  // the first member, as the selection reset left it
    EXPECT_TRUE(MemberItem(3)->isExpanded());
    EXPECT_TRUE(MemberItem(10)->isExpanded());
    EXPECT_FALSE(MemberItem(4)->isExpanded());
    // The selected point becomes current and is scrolled to the viewport's top.
    EXPECT_EQ(tree->currentItem(), PointItem(10, 2));
    EXPECT_EQ(TopItem(tree), PointItem(10, 2));
    // Restoring is no user action: nothing was refreshed, nothing stored.
    EXPECT_TRUE(recorder.calls.empty());

    Select(SEL_MEMBER, 20, 0);
    // A member selection is restored the same way, with member 20 becoming both the current item
    // and the top item.
    Rebuild();
    EXPECT_EQ(tree->currentItem(), MemberItem(20));
    EXPECT_EQ(TopItem(tree), MemberItem(20));
}

TEST_F(TreeViewTest, OnlyHintsWithoutTheTickBitsRebuild)
{
    Load(3, 2);
    Rebuild();
    // Whether a hint rebuilt the tree is told by the fill count changing, not by the hint's value.
    const struct { intptr_t hint; bool rebuilds; } cases[] = {
        {0, true}, {HINT_CHECKS_ONLY, false}, {1, false}, {4, false}, {0x40, false},
        {2, true}, {0x10000, true}, {0x10001, false},
    };
    for (const auto& c : cases) {
        // The tree shows member 1 expanded while the document stores 0, so a rebuild collapses it
        // and an update in place leaves it open.
        MemberItem(1)->setExpanded(true);
        const int fills = dlg->GetFillCount();
        QTreeWidgetItem* first = MemberItem(0);
        Doc()->m_current.members[1].expanded = 0;  // a rebuild shows the stored flag
        Doc()->UpdateViews(nullptr, c.hint);
        EXPECT_EQ(dlg->GetFillCount() != fills, c.rebuilds) << c.hint;
        if (!c.rebuilds) {
            EXPECT_EQ(MemberItem(0), first) << c.hint;
            EXPECT_TRUE(MemberItem(1)->isExpanded()) << c.hint;
        } else {
            EXPECT_FALSE(MemberItem(1)->isExpanded()) << c.hint;
        }
    }
}

TEST_F(TreeViewTest, ExpandingStoresEveryMembersFlagDirectly)
{
    Load(3, 2);
    Rebuild();
    // Clicking the expand button of member 2 writes the expansion of every member into the
    // document at once: member 0 is open, as the selection reset left it, and member 1 is closed.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, Rects(MemberItem(2)).button.center());
    EXPECT_TRUE(MemberItem(2)->isExpanded());
    EXPECT_EQ(Doc()->m_current.members[2].expanded, 1);
    EXPECT_EQ(Doc()->m_current.members[0].expanded, 1);
    EXPECT_EQ(Doc()->m_current.members[1].expanded, 0);
    // Expansion is stored without an undo step and without marking the document.
    EXPECT_EQ(Undos(), 0u);
    EXPECT_FALSE(Doc()->IsModified());
    // A right click on the button toggles it back.
    Click(Qt::RightButton, Rects(MemberItem(2)).button.center());
    EXPECT_EQ(Doc()->m_current.members[2].expanded, 0);
}

TEST_F(TreeViewTest, SelectingRefreshesTheOtherViewsOnceAndNeverTwice)
{
    Load(3, 2);
    Doc()->m_current.members[1].ClearPoints();
    Doc()->m_current.members[2].expanded = 1;
    Rebuild();
    // A member with points gives point index 0; one without points gives -1.
    const struct { int member, point; SelectionState sel; } steps[] = {
        {2, -1, {SEL_MEMBER, 2, 0}},
        {1, -1, {SEL_MEMBER, 1, -1}},  // a member without points
        {2, 1, {SEL_POINT, 2, 1}},
    };
    for (const auto& s : steps) {
        // Calls are counted for each step, starting from none.
        recorder.calls.clear();
        QTreeWidgetItem* item = s.point < 0 ? MemberItem(s.member) : PointItem(s.member, s.point);
        Click(Qt::LeftButton, LabelOf(item));
        EXPECT_EQ(Doc()->m_selection.kind, s.sel.kind);
        EXPECT_EQ(Doc()->m_selection.memberIndex, s.sel.memberIndex);
        EXPECT_EQ(Doc()->m_selection.pointIndex, s.sel.pointIndex);
        ASSERT_EQ(recorder.calls.size(), 1u);
        EXPECT_EQ(recorder.calls[0].sender, TreeView());
        EXPECT_EQ(recorder.calls[0].hint, 0);
        // The document's selection once more: nobody refreshes.
        dlg->OnSelChangedTree();
        Click(Qt::LeftButton, LabelOf(item));
        EXPECT_EQ(recorder.calls.size(), 1u);
    }
    // Selecting is no edit: no undo step and no modified mark after all three steps.
    EXPECT_EQ(Undos(), 0u);
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(TreeViewTest, FocusWithoutACurrentItemChangesNothing)
{
    Load(3, 2);
    Select(SEL_MEMBER, 1, 0);
    Rebuild();
    ActivateFrame(frame);
    // An added member taken back leaves the selection on a member the tree
    // no longer shows: no item is current.
    ASSERT_TRUE(Send(ID_EDIT_ADDMEMBER));
    ASSERT_TRUE(Send(ID_EDIT_UNDO));
    ASSERT_EQ(tree->currentItem(), nullptr);
    // The selection is kept to prove that focus alone leaves it as it is.
    const SelectionState sel = Doc()->m_selection;
    recorder.calls.clear();

    const auto unchanged = [&] {
        EXPECT_EQ(tree->currentItem(), nullptr);
        EXPECT_EQ(Doc()->m_selection.kind, sel.kind);
        EXPECT_EQ(Doc()->m_selection.memberIndex, sel.memberIndex);
        EXPECT_EQ(Doc()->m_selection.pointIndex, sel.pointIndex);
        EXPECT_TRUE(recorder.calls.empty());
    };
    // Shift+Tab from "全部" into the tree, and focus given by the program.
    dlg->m_btnAll->setFocus(Qt::OtherFocusReason);
    // Shift+Tab from the 全部 box must land in the tree.
    QTest::keyClick(dlg->m_btnAll, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), tree);
    unchanged();
    for (Qt::FocusReason reason : {Qt::TabFocusReason, Qt::ActiveWindowFocusReason, Qt::OtherFocusReason}) {
        SCOPED_TRACE(int(reason));
        // Focus moves to the point view first so that each setFocus below is a real focus change
        // into the tree.
        frame->GetPointView()->setFocus(Qt::OtherFocusReason);
        tree->setFocus(reason);
        ASSERT_TRUE(tree->hasFocus());
        unchanged();
    }
    // A key in the tree is a user's choice again.
    QTest::keyClick(tree, Qt::Key_Down);
    // Down moves to member 0 and refreshes the other views once.
    EXPECT_EQ(Doc()->m_selection.memberIndex, 0);
    EXPECT_EQ(recorder.calls.size(), 1u);
}

TEST_F(TreeViewTest, DoubleClicksSwitchTheViewModeWithoutStoringIt)
{
    // From a member, image mode turns into thumbnails and the other modes stay; from a point,
    // table and thumbnails turn into image mode.
    const struct { int startMode; bool onPoint; int mode; } cases[] = {
        {VIEW_IMAGE, false, VIEW_THUMBNAILS},   {VIEW_THUMBNAILS, false, VIEW_THUMBNAILS},
        {VIEW_TABLE, false, VIEW_TABLE},        {VIEW_TABLE, true, VIEW_IMAGE},
        {VIEW_THUMBNAILS, true, VIEW_IMAGE},    {VIEW_IMAGE, true, VIEW_IMAGE},
    };
    // The display-settings file must not appear, since a double click changes the mode without
    // storing it.
    const QString settings = QString::fromStdString(GetSettingsFilePath(DISPLAY_SETTINGS_NAME));
    for (const auto& c : cases) {
        Load(2, 3);
        Doc()->m_display.viewMode = c.startMode;
        Rebuild();
        QTreeWidgetItem* item = c.onPoint ? PointItem(0, 2) : MemberItem(1);
        DoubleClick(LabelOf(item));
        EXPECT_EQ(Doc()->m_display.viewMode, c.mode) << c.startMode << c.onPoint;
        EXPECT_EQ(Doc()->m_selection.kind, c.onPoint ? SEL_POINT : SEL_MEMBER);
        EXPECT_EQ(Doc()->m_selection.memberIndex, c.onPoint ? 0 : 1);
        // The point view's render state takes the new mode as well.
        EXPECT_EQ(frame->GetPointView()->GetRenderState().viewMode, c.mode) << c.startMode << c.onPoint;
        // The selection step and the double click, both without the tree.
        ASSERT_EQ(recorder.calls.size(), 2u);
        EXPECT_EQ(recorder.calls[1].sender, TreeView());
        EXPECT_FALSE(QFile::exists(settings));
    }
}

TEST_F(TreeViewTest, DoubleClickOnABoxTicksOnceAndActsOnTheSelection)
{
    Load(2, 3);
    Doc()->m_display.viewMode = VIEW_THUMBNAILS;
    // The selection is point 1 of member 0, while the box of point 2 is double-clicked.
    Select(SEL_POINT, 0, 1);
    for (MemberRecord& member : Doc()->m_current.members) {
        member.ticked = 0;
        for (PointRecord& point : member.points)
            point.ticked = 0;
    }
    Rebuild();
    DoubleClick(BoxOf(PointItem(0, 2)));
    // Both clicks of the double click together tick the point once, making one undo step.
    EXPECT_EQ(Doc()->m_current.members[0].points[2].ticked, 1);
    EXPECT_EQ(Undos(), 1u);
    // The selection stays on point 1, and the mode switch from thumbnails to image follows it as a
    // double click on a point would.
    EXPECT_EQ(tree->currentItem(), PointItem(0, 1));
    EXPECT_EQ(Doc()->m_selection.pointIndex, 1);
    EXPECT_EQ(Doc()->m_display.viewMode, VIEW_IMAGE);
}

TEST_F(TreeViewTest, PlainDeleteDeletesShiftDeleteCuts)
{
    Load(3, 3);
    Doc()->m_display.viewMode = VIEW_TABLE;  // the point view would take cut to its grid
    Doc()->m_current.members[1].expanded = 1;
    Rebuild();
    Click(Qt::LeftButton, LabelOf(PointItem(1, 1)));
    // Clicking a label makes the tree page's view the frame's active view before any key is
    // pressed.
    EXPECT_EQ(frame->GetActiveView(), frame->m_wndWorkspace->m_dlgPage->m_pView);
    QTest::keyClick(tree, Qt::Key_Delete);
    // Delete removed point 1 of member 1, one of three, with one undo step, and the tree was
    // rebuilt with its focus kept.
    EXPECT_EQ(Doc()->m_current.members[1].points.size(), 2u);
    EXPECT_EQ(Undos(), 1u);
    EXPECT_TRUE(tree->hasFocus());
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 2);  // rebuilt

    Click(Qt::LeftButton, LabelOf(PointItem(1, 0)));
    QTest::keyClick(tree, Qt::Key_Delete, Qt::ShiftModifier);
    // Shift+Delete removes the next point as a cut: a second undo step and something to paste.
    EXPECT_EQ(Doc()->m_current.members[1].points.size(), 1u);
    EXPECT_EQ(Undos(), 2u);
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));  // the cut point is on the clipboard

    // Delete from the "全部" box too.
    dlg->m_btnAll->setFocus();
    Click(Qt::LeftButton, LabelOf(MemberItem(2)));
    dlg->m_btnAll->setFocus();
    QTest::keyClick(dlg->m_btnAll, Qt::Key_Delete);
    EXPECT_EQ(Doc()->m_current.memberCount, 2);
}

TEST_F(TreeViewTest, RightClickShowsThePointMenuWhoseCommandsReachTheFrame)
{
    Load(3, 3);
    Doc()->m_current.members[2].expanded = 1;
    Rebuild();
    for (bool floating : {false, true}) {
        // The menu is tried with the panel docked and floating; processEvents lets the change take
        // effect first.
        frame->m_wndWorkspace->setFloating(floating);
        QCoreApplication::processEvents();
        const size_t points = Doc()->m_current.members[2].points.size();
        // The second callback triggers the menu's action whose data is ID_EDIT_DELETE while the
        // menu is shown.
        QMenu* menu = WithPopup([&] { Click(Qt::RightButton, LabelOf(PointItem(2, 0))); },
                                [](QMenu* shown) {
                                    for (QAction* action : shown->actions())
                                        if (action->data().toUInt() == ID_EDIT_DELETE)
                                            action->trigger();
                                });
        EXPECT_EQ(menu, frame->GetPointMenu()) << floating;
        // The delete reached the frame: member 2 has one point fewer on each round.
        EXPECT_EQ(Doc()->m_current.members[2].points.size(), points - 1) << floating;
        // On the icon: selected, no menu.
        EXPECT_EQ(WithPopup([&] { Click(Qt::RightButton, Rects(PointItem(2, 0)).icon.center()); }), nullptr);
        EXPECT_EQ(Doc()->m_selection.kind, SEL_POINT);
        EXPECT_EQ(Doc()->m_selection.pointIndex, 0);
    }
}

TEST_F(TreeViewTest, AnItemsToolTipIsItsText)
{
    Load(2, 2);
    Rebuild();
    const QPoint pos = LabelOf(MemberItem(1));
    // A tooltip request is sent straight to the viewport at the label of member 1.
    QHelpEvent help(QEvent::ToolTip, pos, tree->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(tree->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), MemberItem(1)->text(0));
    QToolTip::hideText();
}
