#pragma once
// The member and point tree's item painting and hit testing: the item
// under the mouse drawn hot-tracked (underlined, blue), the item text as
// its tool tip, and where a point falls on an item (its expand button, its
// check box, its icon or its label) from the style's own item layout.

#include <QRect>
#include <QStyledItemDelegate>

class QTreeWidget;
class QTreeWidgetItem;

enum TreeHitPart {
    TREEHIT_NOWHERE,    // no item
    TREEHIT_BUTTON,     // the expand button of an item with children
    TREEHIT_INDENT,     // the indentation left of the item
    TREEHIT_CHECKBOX,
    TREEHIT_ICON,
    TREEHIT_LABEL,      // the text itself
    TREEHIT_RIGHT,      // right of the text
};

struct TreeHit {
    QTreeWidgetItem* item = nullptr;
    TreeHitPart part = TREEHIT_NOWHERE;
};

class CTreeItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    struct ItemRects {
        QRect button;  // empty without children
        QRect check;
        QRect icon;
        QRect label;
    };
    // The parts of an item in the tree's viewport coordinates.
    ItemRects GetItemRects(const QTreeWidget* tree, const QTreeWidgetItem* item) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

// Where a point of the tree's viewport falls; the tree's delegate must be
// a CTreeItemDelegate.
TreeHit TreeHitTest(const QTreeWidget* tree, QPoint pos);
