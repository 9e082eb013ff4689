/*
 * Builds the control panel's member tree from a dialog template and keeps it in step with the
 * document. FillTree rebuilds every item from the current data, the item type holding its image
 * and a user role holding the member or point index; m_bFilling and m_bRestoring keep the tree's
 * own signals from writing back into the document during a rebuild. Mouse events on the viewport
 * go through TreeMouseEvent, which hit-tests presses with TreeHitTest and routes clicks, double
 * clicks and right clicks to the handlers. Those handlers write the document's selection and view
 * mode, then refresh the other views.
 */
#include "workspacedlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QTreeWidget>

#include "commandids.h"
#include "dialogbuilder.h"
#include "dialogs.h"
#include "dialogunits.h"
#include "document.h"
#include "gbk.h"
#include "imagelist.h"
#include "workspaceview.h"

namespace {

constexpr int kTreeImageWidth = 16;
constexpr int kTreeImageHeight = 17;
constexpr int kMinTreeSize = 50;
// Carries the index into the document: a member's position in members, or a point's position
// within its member.
constexpr int kItemIndexRole = Qt::UserRole;

QTreeWidgetItem* NewItem(int image, const QString& text, int index, uint8_t tick, const QIcon& icon)
{
    // The type encodes the image as UserType plus the TREEIMG value, which ItemImage subtracts
    // again; e.g. a point item has type UserType + 1.
    auto* item = new QTreeWidgetItem(QTreeWidgetItem::UserType + image);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);  // boxes only the tick logic sets
    item->setText(0, text);
    item->setIcon(0, icon);
    item->setData(0, kItemIndexRole, index);
    // A check state draws a box even without ItemIsUserCheckable; any nonzero tick byte shows as
    // checked.
    item->setCheckState(0, tick ? Qt::Checked : Qt::Unchecked);
    return item;
}

}  // namespace

CWorkSpaceDlg::CWorkSpaceDlg(QWidget* parent) : QWidget(parent) {}

CWorkSpaceDlg::~CWorkSpaceDlg() = default;

bool CWorkSpaceDlg::Create(unsigned templateId, CWorkSpaceView* parentView)
{
    m_pParentView = parentView;
    const DialogTemplateDef& dialogTemplate = GetDialogTemplate(templateId);
    setObjectName(QStringLiteral("dialog%1").arg(templateId));
    setFont(CDialogUnits::DialogFont());
    const CDialogUnits du(font());
    resize(du.Size(dialogTemplate.width, dialogTemplate.height));
    for (const DialogControlDef& control : dialogTemplate.controls) {
        QWidget* widget = CreateDlgControl(this, control);
        du.Place(widget, control.x, control.y, control.width, control.height);
    }
    m_btnAll = qobject_cast<QCheckBox*>(GetDlgItem(this, IDC_CHECK_ALL));
    m_tree = qobject_cast<QTreeWidget*>(GetDlgItem(this, IDC_MEMBER_TREE));
    // Both controls come from the template; without either, Create fails before anything is
    // connected or shown.
    if (!m_btnAll || !m_tree)
        return false;

    // Lines and expand buttons as the classic tree draws them.
    if (QStyle* lines = QStyleFactory::create(QStringLiteral("Windows"))) {
        // Parented to the tree so the style object is deleted with it.
        lines->setParent(m_tree);
        m_tree->setStyle(lines);
    }
    m_tree->setRootIsDecorated(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setDragEnabled(false);
    m_tree->setAnimated(false);
    m_tree->setIconSize(QSize(kTreeImageWidth, kTreeImageHeight));
    // TreeHitTest needs this delegate to find item parts; mouse tracking and WA_Hover give it the
    // State_MouseOver it paints as hot.
    m_tree->setItemDelegate(new CTreeItemDelegate(m_tree));
    m_tree->setMouseTracking(true);
    m_tree->viewport()->setAttribute(Qt::WA_Hover);

    LayoutSlot slot;
    slot.nKind = SLOT_FILL;
    slot.nCount = 1;
    slot.bEnabled = 1;
    slot.nCtrlId[0] = IDC_MEMBER_TREE;
    // The tree is the single fill slot, at least 50 by 50 pixels; reset is false, so it is
    // appended to any slots already there.
    slot.sizeMin[0] = slot.sizeNormal[0] = QSize(kMinTreeSize, kMinTreeSize);
    slot.bVisible[0] = 1;
    AddSlot(slot, false);

    const QList<QPixmap> images =
        LoadImageList(QStringLiteral(":/images/tree/tree_images.png"), kTreeImageWidth, QColor(255, 255, 255));
    for (const QPixmap& image : images) {
        QIcon icon(image);
        // The same pixmap for the Selected mode keeps the icon from being tinted on a selected
        // item.
        icon.addPixmap(image, QIcon::Selected);  // the same image when selected
        m_imageList.append(icon);
    }

    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { OnSelChangedTree(); });
    // Expanding and collapsing share a handler because StoreExpandStates rereads every member's
    // state.
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this] { OnItemExpandedTree(); });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this] { OnItemExpandedTree(); });
    connect(m_btnAll, &QCheckBox::clicked, this, [this] { OnButtonAll(); });
    // The dialog, tree, viewport and box are all watched so a Delete key in any of them is seen;
    // mouse events are acted on only for the viewport.
    for (QObject* watched : {static_cast<QObject*>(this), static_cast<QObject*>(m_tree),
                             static_cast<QObject*>(m_tree->viewport()), static_cast<QObject*>(m_btnAll)})
        watched->installEventFilter(this);

    parentView->setWidget(this);
    show();
    return true;
}

CCrevonDoc* CWorkSpaceDlg::GetDocument() const
{
    return m_pParentView ? m_pParentView->GetDocument() : nullptr;
}

int CWorkSpaceDlg::ItemImage(const QTreeWidgetItem* item)
{
    // A null item answers 0, which matches no TREEIMG value, so it counts as neither member nor
    // point.
    return item ? item->type() - QTreeWidgetItem::UserType : 0;
}

int CWorkSpaceDlg::ItemData(const QTreeWidgetItem* item)
{
    return item->data(0, kItemIndexRole).toInt();
}

bool CWorkSpaceDlg::IsBoxSet(const QTreeWidgetItem* item)
{
    return item->checkState(0) == Qt::Checked;
}

void CWorkSpaceDlg::AddSlot(const LayoutSlot& slot, bool reset)
{
    if (reset) {
        // A reset disables every slot and clears its visibility and overlays before the new slot
        // becomes the first; once LAYOUT_MAX_SLOTS are held, further slots are not added.
        m_nSlotCount = 0;
        for (LayoutSlot& s : m_slots) {
            s.bEnabled = 0;
            s.nCount = 0;
            for (int c = 0; c < LAYOUT_MAX_CONTROLS; ++c) {
                s.bVisible[c] = 0;
                s.pOverlay[c] = nullptr;
            }
        }
    }
    if (m_nSlotCount < LAYOUT_MAX_SLOTS)
        m_slots[m_nSlotCount++] = slot;
}

void CWorkSpaceDlg::CalcSlotRects()
{
    ::CalcSlotRects(m_slots, m_nSlotCount, m_sizeDlg);
}

void CWorkSpaceDlg::RecalcLayout()
{
    if (!m_pParentView)
        return;
    // The parent view's height is passed so the fill slot's extra height is added only while the
    // stacked controls fit within it.
    m_sizeDlg = CalcLayoutSize(m_slots, m_nSlotCount, m_sizeDlg, m_pParentView->height());
    CalcSlotRects();
    for (int i = 0; i < m_nSlotCount; ++i) {
        const LayoutSlot& slot = m_slots[i];
        for (int c = 0; c < std::min(slot.nCount, LAYOUT_MAX_CONTROLS); ++c) {
            QWidget* control = GetDlgItem(this, slot.nCtrlId[c]);
            QWidget* overlay = slot.pOverlay[c];
            // A control shows only when both its slot and its own flag are on; a hidden one keeps
            // its old geometry.
            const bool shown = slot.bEnabled && slot.bVisible[c];
            if (control) {
                if (shown)
                    control->setGeometry(slot.rcCtrl[c]);
                control->setVisible(shown);
            }
            if (overlay) {
                if (shown) {
                    // The overlay sits one pixel inside its control's rect and is raised so it
                    // draws above it.
                    overlay->setGeometry(slot.rcCtrl[c].adjusted(1, 1, -1, -1));
                    overlay->raise();
                }
                overlay->setVisible(shown);
            }
        }
    }
    // The view scrolls the dialog; it scrolls only below the minimum size.
    resize(m_sizeDlg);
    update();
}

void CWorkSpaceDlg::FillTree()
{
    // Counted on every call, with or without a document, so GetFillCount tells callers that a
    // rebuild ran.
    ++m_nFills;
    CCrevonDoc* doc = GetDocument();
    // Makes OnSelChangedTree ignore the currentItemChanged signals that clearing and inserting
    // items emit.
    m_bFilling = true;
    m_tree->setUpdatesEnabled(false);
    m_tree->clear();
    if (doc) {
        // Read through a const view, which keeps the point arrays shared.
        const DataSet& data = doc->m_current;
        const QIcon noIcon;
        auto icon = [this, &noIcon](int image) -> const QIcon& {
            // An image index past the loaded list gives an empty icon, so a short image strip is
            // not indexed out of range.
            return image < m_imageList.size() ? m_imageList[image] : noIcon;
        };
        QList<QTreeWidgetItem*> roots;
        roots.reserve(qsizetype(data.members.size()));
        for (size_t i = 0; i < data.members.size(); ++i) {
            const MemberRecord& member = data.members[i];
            const int image = member.kind == KIND_MONITORING ? TREEIMG_MONITORING : TREEIMG_DETECTION;
            // A member gets the monitoring image for KIND_MONITORING and the detection image
            // otherwise; its position i is its data.
            QTreeWidgetItem* root = NewItem(image, GbkToQString(member.name), int(i), member.ticked, icon(image));
            const CowVector<PointRecord>& points = member.points;
            QList<QTreeWidgetItem*> children;
            children.reserve(qsizetype(points.size()));
            for (size_t j = 0; j < points.size(); ++j)
                children.append(NewItem(TREEIMG_POINT, GbkToQString(points[j].number), int(j), points[j].ticked,
                                        icon(TREEIMG_POINT)));
            // Points go under their member before the member joins the tree, so the tree receives
            // each whole subtree at once.
            root->addChildren(children);
            roots.append(root);
        }
        m_tree->addTopLevelItems(roots);
    }
    m_bFilling = false;

    if (doc) {
        // Keeps setExpanded from running StoreExpandStates while the expanded flags are still
        // being read.
        m_bRestoring = true;
        const std::vector<MemberRecord>& members = doc->m_current.members;
        // A copy, because setCurrentItem below runs OnSelChangedTree, which may write the
        // document's selection.
        const SelectionState sel = doc->m_selection;
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* root = m_tree->topLevelItem(i);
            if (i < int(members.size()) && members[size_t(i)].expanded)
                root->setExpanded(true);
            if (i != sel.memberIndex)
                continue;
            // The member is scrolled to the top first; for a point selection its child is then
            // scrolled to the top as well.
            m_tree->scrollToItem(root, QAbstractItemView::PositionAtTop);
            if (sel.kind == SEL_MEMBER) {
                m_tree->setCurrentItem(root);
            } else if (sel.kind == SEL_POINT && sel.pointIndex >= 0 && sel.pointIndex < root->childCount()) {
                QTreeWidgetItem* child = root->child(sel.pointIndex);
                m_tree->scrollToItem(child, QAbstractItemView::PositionAtTop);
                m_tree->setCurrentItem(child);
            }
        }
        m_bRestoring = false;
    }
    m_tree->setUpdatesEnabled(true);
    m_tree->viewport()->update();
    // Runs after the rebuild so the count covers the fresh items.
    UpdateAllCheckBox();
}

void CWorkSpaceDlg::OnSelChangedTree()
{
    if (m_bFilling)
        return;
    CCrevonDoc* doc = GetDocument();
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!doc || !item)
        return;
    SelectionState& sel = doc->m_selection;
    const std::vector<MemberRecord>& members = doc->m_current.members;
    // Any item not carrying the point image is taken as a member.
    if (ItemImage(item) != TREEIMG_POINT) {
        const int m = ItemData(item);
        // Selecting the member already selected returns, so FillTree's own setCurrentItem does not
        // refresh the views again.
        if (sel.kind == SEL_MEMBER && sel.memberIndex == m)
            return;
        const bool hasPoints = m >= 0 && m < int(members.size()) && !members[size_t(m)].points.empty();
        // A member selection points at its first point, or -1 when it has none; e.g. member 2 with
        // 4 points gives {SEL_MEMBER, 2, 0}.
        sel = {SEL_MEMBER, m, hasPoints ? 0 : -1};
    } else {
        const int m = item->parent() ? ItemData(item->parent()) : -1;
        const int p = ItemData(item);
        if (sel.kind == SEL_POINT && sel.memberIndex == m && sel.pointIndex == p)
            return;
        sel = {SEL_POINT, m, p};
    }
    doc->UpdateViews(m_pParentView, 0);
    // The keyboard stays in the tree after the other views update.
    m_tree->setFocus(Qt::OtherFocusReason);
}

void CWorkSpaceDlg::OnDblClkTree()
{
    CCrevonDoc* doc = GetDocument();
    if (m_bFilling || !doc)
        return;
    const int image = ItemImage(m_tree->currentItem());
    SelectionState& sel = doc->m_selection;
    const std::vector<MemberRecord>& members = doc->m_current.members;
    // The double click acts on the document's selection, set by the click before it, and uses the
    // current item only for its image.
    const bool memberValid = sel.memberIndex >= 0 && sel.memberIndex < int(members.size());
    if (image == TREEIMG_DETECTION || image == TREEIMG_MONITORING) {
        // On a member, only the image mode switches to thumbnails; the thumbnail and table modes
        // stay as they are.
        if (memberValid && doc->m_display.viewMode == VIEW_IMAGE)
            doc->m_display.viewMode = VIEW_THUMBNAILS;
    } else if (image == TREEIMG_POINT) {
        if (memberValid && sel.pointIndex >= 0 && sel.pointIndex < int(members[size_t(sel.memberIndex)].points.size())) {
            // On a valid point, the selection becomes a point selection and the view shows that
            // image.
            sel.kind = SEL_POINT;
            doc->m_display.viewMode = VIEW_IMAGE;
        }
    }
    doc->UpdateViews(m_pParentView, 0);
    m_tree->setFocus(Qt::OtherFocusReason);
}

void CWorkSpaceDlg::OnRClickTree(QPoint pos)
{
    const TreeHit hit = TreeHitTest(m_tree, pos);
    if (!hit.item)
        return;
    // Any step below may refresh the views and so rebuild the tree: the
    // item is not used after the first one.
    switch (hit.part) {
    // The button toggles expansion without touching the selection or showing a menu.
    case TREEHIT_BUTTON: hit.item->setExpanded(!hit.item->isExpanded()); return;
    case TREEHIT_CHECKBOX:
        // The item is made current and the selection stored before the box click is handled.
        m_tree->setCurrentItem(hit.item);
        OnSelChangedTree();
        OnClickTree(pos);
        break;
    case TREEHIT_ICON:
    case TREEHIT_LABEL:
        m_tree->setCurrentItem(hit.item);
        OnSelChangedTree();
        break;
    default: return;
    }
    // The menu appears only for the box and the label, and only when a provider is set and yields
    // a menu.
    if ((hit.part == TREEHIT_CHECKBOX || hit.part == TREEHIT_LABEL) && m_popupMenu)
        if (QMenu* menu = m_popupMenu())
            menu->exec(QCursor::pos());
}

void CWorkSpaceDlg::OnItemExpandedTree()
{
    // Expansion changes made by FillTree itself are not written back.
    if (!m_bRestoring)
        StoreExpandStates();
}

void CWorkSpaceDlg::StoreExpandStates()
{
    CCrevonDoc* doc = GetDocument();
    if (!doc)
        return;
    std::vector<MemberRecord>& members = doc->m_current.members;
    // Only indices present in both the tree and the document are written, so neither is indexed
    // past its end.
    const int n = std::min(m_tree->topLevelItemCount(), int(members.size()));
    for (int i = 0; i < n; ++i)
        members[size_t(i)].expanded = m_tree->topLevelItem(i)->isExpanded() ? 1 : 0;
}

bool CWorkSpaceDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A tree without a current item would make its first member current
    // when it gets the focus, moving the document's selection: the focus
    // alone keeps it without one.
    if (event->type() == QEvent::FocusIn && watched == m_tree && !m_tree->currentIndex().isValid())
        m_tree->setCurrentIndex(QModelIndex());
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only a plain Delete: Shift+Delete is the cut key. The key goes
        // on to the control as well; on its way up to the dialog, a key
        // the control left unhandled is not acted on a second time.
        if (key->key() == Qt::Key_Delete && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
            && watched == QApplication::focusWidget()) {
            if (m_sendCommand)
                m_sendCommand(ID_EDIT_DELETE);
            m_tree->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
    // Only the viewport's mouse events are handled here; a true answer keeps the event from the
    // tree.
    if (watched == m_tree->viewport() && TreeMouseEvent(event))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool CWorkSpaceDlg::TreeMouseEvent(QEvent* event)
{
    const QEvent::Type type = event->type();
    // The tree shows its own menu on a right click.
    if (type == QEvent::ContextMenu)
        return static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse;
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint pos = mouse->position().toPoint();
    const Qt::MouseButton button = mouse->button();
    // The press ended a table's text editor: its text is stored before the
    // click acts, and the tree keeps its items until the click is done.
    if (type != QEvent::MouseButtonRelease)
        if (CCrevonDoc* doc = GetDocument())
            doc->StoreOpenEdits();
    if (button == Qt::LeftButton) {
        if (type == QEvent::MouseButtonPress) {
            m_bLeftDown = true;
            // A press on a box does not move the selection.
            m_bBoxPress = TreeHitTest(m_tree, pos).part == TREEHIT_CHECKBOX;
            if (m_bBoxPress)
                m_tree->setFocus(Qt::MouseFocusReason);
            // Consuming the press on a box keeps the tree from moving its current item; any other
            // press goes on to the tree, which selects there.
            return m_bBoxPress;
        }
        if (type == QEvent::MouseButtonRelease) {
            // The release is consumed only when its press was on a box, so a release after an
            // ordinary press still reaches the tree.
            const bool boxPress = m_bBoxPress;
            m_bBoxPress = false;
            if (m_bLeftDown) {
                m_bLeftDown = false;
                // A click is a release that follows a left press seen here; a release after a
                // double click finds m_bLeftDown cleared and is skipped.
                OnClickTree(pos);
            }
            return boxPress;
        }
        // A double click: its first click has ticked a box already; the
        // second neither toggles a box nor expands a member from there,
        // and its release is no click of its own.
        m_bBoxPress = TreeHitTest(m_tree, pos).part == TREEHIT_CHECKBOX;
        m_bLeftDown = false;
        OnDblClkTree();
        return m_bBoxPress;
    }
    if (button == Qt::RightButton) {
        if (type == QEvent::MouseButtonRelease) {
            // A release with no right press before it is swallowed without action.
            if (!m_bRightDown)
                return true;
            m_bRightDown = false;
            OnRClickTree(pos);
            return true;
        }
        // Right presses never reach the tree, so its own selection is untouched; the action comes
        // on release in OnRClickTree.
        m_bRightDown = true;
        m_tree->setFocus(Qt::MouseFocusReason);
        return true;
    }
    // Other buttons pass through to the tree.
    return false;
}
