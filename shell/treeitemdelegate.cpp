/*
 * Paints tree items with a hot-tracked look, shows an item's display text as its tool tip, and
 * rebuilds the style option a paint would get so the style can report where an item's check box,
 * icon, text and expand button lie. TreeHitTest takes the item at a point from the tree, asks the
 * tree's delegate for those rectangles and tests them in turn, falling back to the area right of
 * the label or the indentation left of it. Every rectangle is in viewport coordinates because
 * visualRect is.
 */
#include "treeitemdelegate.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QTreeWidget>

namespace {
const QColor kHotText(0, 0, 255);

// The item's model index (column 0); invalid for an item of another tree.
QModelIndex ItemIndex(const QTreeWidget* tree, const QTreeWidgetItem* item)
{
    // The tree check keeps indexOfTopLevelItem and indexOfChild from searching a tree the item is
    // not in; a null item also gives an invalid index, so GetItemRects returns all-empty
    // rectangles.
    if (!item || item->treeWidget() != tree)
        return {};
    const QTreeWidgetItem* parent = item->parent();
    if (!parent)
        return tree->model()->index(tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)), 0);
    // Recurses up the parents, so a point item's index is built under its member's index.
    return tree->model()->index(parent->indexOfChild(const_cast<QTreeWidgetItem*>(item)), 0,
                                ItemIndex(tree, parent));
}
}  // namespace

CTreeItemDelegate::ItemRects CTreeItemDelegate::GetItemRects(const QTreeWidget* tree,
                                                             const QTreeWidgetItem* item) const
{
    ItemRects rects;
    const QModelIndex index = ItemIndex(tree, item);
    if (!index.isValid())
        return rects;
    QStyleOptionViewItem opt;
    // Font, rect, icon size and alignment are set before initStyleOption adds the index's text,
    // icon and check state, because subElementRect reads all of them to place the parts.
    opt.initFrom(tree);
    opt.font = tree->font();
    opt.fontMetrics = QFontMetrics(opt.font);
    opt.rect = tree->visualRect(index);
    opt.decorationSize = tree->iconSize();
    opt.decorationPosition = QStyleOptionViewItem::Left;
    opt.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    opt.widget = tree;
    initStyleOption(&opt, index);
    const QStyle* style = tree->style();
    rects.check = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, tree);
    rects.icon = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, tree);
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, tree);
    // The label is the text's own width plus a focus-frame margin on each side, not the whole text
    // rect, so a point further right counts as TREEHIT_RIGHT; e.g. a margin metric of 2 gives 3 px
    // a side, so a 60 px text yields a 66 px label spanning the row's height.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &opt, tree) + 1;
    rects.label = QRect(text.left(), opt.rect.top(), opt.fontMetrics.horizontalAdvance(opt.text) + 2 * margin,
                        opt.rect.height());
    if (item->childCount() > 0) {
        QStyleOption branch;
        branch.initFrom(tree);
        // The disclosure button is looked for in the indentation column just left of the item's
        // rect, one indentation wide.
        branch.rect = QRect(opt.rect.left() - tree->indentation(), opt.rect.top(), tree->indentation(),
                            opt.rect.height());
        rects.button = style->subElementRect(QStyle::SE_TreeViewDisclosureItem, &branch, tree);
    }
    return rects;
}

void CTreeItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Only the copy is changed, so the caller's option stays as it was.
    QStyleOptionViewItem opt = option;
    if (opt.state & QStyle::State_MouseOver) {
        opt.font.setUnderline(true);
        opt.palette.setColor(QPalette::Text, kHotText);
    }
    QStyledItemDelegate::paint(painter, opt, index);
}

bool CTreeItemDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                  const QModelIndex& index)
{
    // Returning true keeps the base class from showing its own tool tip; other help events go to
    // the base.
    if (event->type() == QEvent::ToolTip && index.isValid()) {
        QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

TreeHit TreeHitTest(const QTreeWidget* tree, QPoint pos)
{
    TreeHit hit;
    const auto* delegate = qobject_cast<const CTreeItemDelegate*>(tree->itemDelegate());
    hit.item = tree->itemAt(pos);
    if (!hit.item || !delegate)
        return hit;
    const CTreeItemDelegate::ItemRects rects = delegate->GetItemRects(tree, hit.item);
    // The first rectangle holding the point decides; the button is empty for an item without
    // children, so it never matches one.
    if (rects.button.contains(pos))
        hit.part = TREEHIT_BUTTON;
    else if (rects.check.contains(pos))
        hit.part = TREEHIT_CHECKBOX;
    else if (rects.icon.contains(pos))
        hit.part = TREEHIT_ICON;
    else if (rects.label.contains(pos))
        hit.part = TREEHIT_LABEL;
    else if (pos.x() >= rects.label.left())
        hit.part = TREEHIT_RIGHT;
    else
        hit.part = TREEHIT_INDENT;
    return hit;
}
