#pragma once
// The control panel's member and point tree in a started application:
// mouse and key input on its items, a view recording the refreshes it
// gets, pop-up menus closed as they open.

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "commandfixture.h"
#include "mytabctrlbar.h"
#include "treeitemdelegate.h"
#include "workspacedlg.h"
#include "workspaceview.h"

// A view that records the refreshes it receives.
class RecordingView : public CViewBase {
public:
    struct Call {
        CViewBase* sender;
        intptr_t hint;
    };
    void OnUpdate(CViewBase* sender, intptr_t hint, void*) override { calls.push_back({sender, hint}); }
    std::vector<Call> calls;
};

class TreeTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        ASSERT_NE(frame, nullptr);
        dlg = frame->m_wndWorkspace->GetTreeDlg();
        ASSERT_NE(dlg, nullptr);
        tree = dlg->m_tree;
        Doc()->AddView(&recorder);
    }

    void TearDown() override
    {
        if (app && Doc())
            Doc()->RemoveView(&recorder);
        CommandTest::TearDown();
    }

    // The tree rebuilt from the document, as after an open.
    void Rebuild()
    {
        Doc()->UpdateViews(nullptr, 0);
        QCoreApplication::processEvents();
        recorder.calls.clear();
    }

    CViewBase* TreeView() const { return frame->m_wndWorkspace->m_dlgPage->m_pView; }
    QTreeWidgetItem* MemberItem(int m) const { return tree->topLevelItem(m); }
    QTreeWidgetItem* PointItem(int m, int p) const { return tree->topLevelItem(m)->child(p); }

    CTreeItemDelegate::ItemRects Rects(QTreeWidgetItem* item) const
    {
        tree->scrollToItem(item);
        const auto* delegate = qobject_cast<const CTreeItemDelegate*>(tree->itemDelegate());
        return delegate->GetItemRects(tree, item);
    }
    QPoint BoxOf(QTreeWidgetItem* item) const { return Rects(item).check.center(); }
    QPoint LabelOf(QTreeWidgetItem* item) const { return Rects(item).label.center(); }

    void Click(Qt::MouseButton button, QPoint pos) { QTest::mouseClick(tree->viewport(), button, {}, pos); }

    // Press, release, double click, release, as a double click arrives.
    void DoubleClick(QPoint pos)
    {
        QWidget* viewport = tree->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, pos);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, pos, viewport->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(viewport, &dbl);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, pos);
    }

    // Runs the action; a pop-up menu it opens is handed to `inside` and
    // closed. Answers the menu that opened (null when none did).
    QMenu* WithPopup(const std::function<void()>& action, const std::function<void(QMenu*)>& inside = {})
    {
        QMenu* seen = nullptr;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            timer.stop();
            seen = menu;
            if (inside)
                inside(menu);
            menu->close();
        });
        timer.start();
        action();
        return seen;
    }

    // Every box shows the tick byte of its record.
    bool BoxesAgree() const
    {
        const std::vector<MemberRecord>& members = Doc()->m_current.members;
        if (tree->topLevelItemCount() != int(members.size()))
            return false;
        for (int m = 0; m < int(members.size()); ++m) {
            const MemberRecord& member = members[size_t(m)];
            if (CWorkSpaceDlg::IsBoxSet(MemberItem(m)) != (member.ticked != 0))
                return false;
            const CowVector<PointRecord>& points = member.points;
            if (MemberItem(m)->childCount() != int(points.size()))
                return false;
            for (int p = 0; p < int(points.size()); ++p)
                if (CWorkSpaceDlg::IsBoxSet(PointItem(m, p)) != (points[size_t(p)].ticked != 0))
                    return false;
        }
        return true;
    }

    CWorkSpaceDlg* dlg = nullptr;
    QTreeWidget* tree = nullptr;
    RecordingView recorder;
};
