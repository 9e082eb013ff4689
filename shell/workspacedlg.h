#pragma once
// The control panel's tree dialog: a tree with one item per member and a
// child per point, each with a box showing the tick byte, and above it the
// "全部" box. The tree mirrors the document: a rebuild reads it, a box
// click writes the ticks as one undoable step, a selection or a double
// click sets the document's selection and view mode directly; after each
// change the other views are refreshed.
//
// A box changes only in FillTree, RefreshTreeChecks and the tick logic: the
// items are not user-checkable, so neither the space bar nor the tree's
// own click handling toggles one.

#include <QIcon>
#include <QList>
#include <QSize>
#include <QWidget>
#include <functional>
#include <vector>

#include "treeitemdelegate.h"
#include "workspacelayout.h"

class CCrevonDoc;
class CWorkSpaceView;
class QCheckBox;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
struct DataSet;

// The tree's item images, also telling member items from point items.
enum TreeImage {
    TREEIMG_POINT = 1,
    TREEIMG_DETECTION = 2,
    TREEIMG_MONITORING = 3,
};

class CWorkSpaceDlg : public QWidget {
    Q_OBJECT
public:
    explicit CWorkSpaceDlg(QWidget* parent = nullptr);
    ~CWorkSpaceDlg() override;

    // Builds the dialog from its template inside the view.
    bool Create(unsigned templateId, CWorkSpaceView* parentView);

    // How the Delete key reaches the main window, and the point pop-up menu.
    void SetCommandSender(std::function<void(unsigned)> send) { m_sendCommand = std::move(send); }
    void SetPopupMenuProvider(std::function<QMenu*()> provider) { m_popupMenu = std::move(provider); }

    // Rebuilds every item from the document, restores expansion and the
    // selection (scrolled to the top), then recounts "全部".
    void FillTree();
    // Sets every box from the document's tick bytes; items keep their place.
    void RefreshTreeChecks();
    // "全部" is set when ticked >= unticked and ticked > 0, counting every
    // member and point.
    void UpdateAllCheckBox();
    // With apply = 1, rewrites the current data's ticks from the boxes: a
    // member as its box, a point ticked when its box and its member's are
    // set. Not undoable, no refresh.
    void UpdateChecksFromTree(int apply);
    // Each member's expanded flag from its item.
    void StoreExpandStates();

    void AddSlot(const LayoutSlot& slot, bool reset);
    void RecalcLayout();
    void CalcSlotRects();

    // The handlers of the tree's and the box's events.
    void OnSelChangedTree();
    void OnClickTree(QPoint pos);   // pos in the tree's viewport
    void OnButtonAll();
    void OnDblClkTree();
    void OnRClickTree(QPoint pos);  // pos in the tree's viewport
    void OnItemExpandedTree();

    // The image of an item (TREEIMG_*).
    static int ItemImage(const QTreeWidgetItem* item);
    static bool IsBoxSet(const QTreeWidgetItem* item);
    // An item's data: the member's index, or the point's within its member.
    static int ItemData(const QTreeWidgetItem* item);
    int GetFillCount() const { return m_nFills; }

    LayoutSlot m_slots[LAYOUT_MAX_SLOTS];
    int m_nSlotCount = 0;
    CWorkSpaceView* m_pParentView = nullptr;
    QSize m_sizeDlg;
    QList<QIcon> m_imageList;
    bool m_bFilling = false;
    bool m_bRestoring = false;
    QCheckBox* m_btnAll = nullptr;
    QTreeWidget* m_tree = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CCrevonDoc* GetDocument() const;
    // The box click on an item: boxes, then one undoable step and the
    // refresh of the other views.
    void ApplyBoxClick(CCrevonDoc& doc, QTreeWidgetItem* item);
    // Rewrites the set's ticks from the boxes; answers the members whose
    // bytes changed.
    std::vector<int> TicksFromTree(DataSet& set) const;
    // The boxes of member m and its points from the document.
    void SetMemberBoxes(const CCrevonDoc& doc, int m);
    bool TreeMouseEvent(QEvent* event);

    std::function<void(unsigned)> m_sendCommand;
    std::function<QMenu*()> m_popupMenu;
    int m_nFills = 0;
    bool m_bLeftDown = false;   // a left press in the tree, not yet released
    bool m_bBoxPress = false;   // that press was on a box
    bool m_bRightDown = false;
};
