/*
 * Turns a QComboBox into a multi-select list. Each item's tick is kept under kCheckRole, and the
 * delegate draws a check box and the name for each item. The closed box paints the joined names of
 * the ticked items in place of a current item. Event filters on the popup list toggle ticks on a
 * left press or the space key, and swallow releases. The joined text is cached in m_strText and
 * rebuilt lazily whenever m_bTextUpdated is false; every tick change and every separator change
 * sets it to false.
 */
#include "checkcombobox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include "syscolor.h"

namespace {

constexpr int kCheckRole = Qt::UserRole;

// Converts a system colour index through GetSysColor and the 0x00BBGGRR layout.
QColor SysColor(int index)
{
    return QColorFromRef(GetSysColor(index));
}

// Draws a list item: the check box, then one blank and the name.
class CheckItemDelegate : public QStyledItemDelegate {
public:
    explicit CheckItemDelegate(CCheckComboBox* box) : QStyledItemDelegate(box), m_box(box) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The item grows wider by the check column, and its height comes from the box's font, not
        // from the style.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width() + m_box->CheckBoxWidth(),
                     m_box->ItemHeight());
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect item = option.rect;
        // The check column starts at x 0 of the view and sits one pixel inside the item's top and
        // bottom.
        const QRect check(0, item.top() + 1, m_box->CheckBoxWidth(), item.height() - 2);
        painter->fillRect(check, SysColor(COLOR_WINDOW));
        QStyleOptionButton box;
        // The indicator takes the style's size, shrunk to fit the column and centred in it.
        // Example: a CheckBoxWidth of 19 and an item height of 15 give a 19 x 13 column. A style
        // width of 13 then gives a 13-pixel box at x 3.
        const int side = std::min(check.height(), m_box->style()->pixelMetric(QStyle::PM_IndicatorWidth));
        box.rect = QRect(check.left() + (check.width() - side) / 2, check.top() + (check.height() - side) / 2,
                         side, side);
        box.state = QStyle::State_Enabled
                    | (index.data(kCheckRole).toInt() != 0 ? QStyle::State_On : QStyle::State_Off);
        box.palette = option.palette;
        m_box->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, m_box);

        const bool selected = option.state & QStyle::State_Selected;
        // The text area runs from the pixel after the check column to the item's right edge.
        const QRect text(check.right() + 1, item.top(), item.right() - check.right(), item.height());
        painter->fillRect(text, SysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        painter->setPen(SysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        painter->setFont(m_box->font());
        // The leading blank parts the name from the box, and the name is elided at the right to
        // fit.
        const QString name = QLatin1Char(' ') + index.data(Qt::DisplayRole).toString();
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          painter->fontMetrics().elidedText(name, Qt::ElideRight, text.width()));
        if (selected && (option.state & QStyle::State_HasFocus)) {
            QStyleOptionFocusRect focus;
            focus.rect = text;
            focus.state = option.state;
            focus.backgroundColor = SysColor(COLOR_HIGHLIGHT);
            m_box->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, m_box);
        }
    }

private:
    CCheckComboBox* m_box;
};

}  // namespace

CCheckComboBox::CCheckComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new CheckItemDelegate(this));
    // Ours run before the list's own handling, which would close it.
    view()->installEventFilter(this);
    view()->viewport()->installEventFilter(this);
}

int CCheckComboBox::ItemHeight() const
{
    const QFontMetrics fm(font());
    // Example: a font with height 13 and leading 0 gives items 15 high and a check column 19 wide.
    return fm.height() + fm.leading() + 2;
}

int CCheckComboBox::CheckBoxWidth() const
{
    const QFontMetrics fm(font());
    return fm.height() + fm.leading() + 6;
}

int CCheckComboBox::SetItemChecked(int index, int state)
{
    if (index < 0 || index >= count())
        return -1;
    // Any int is stored as it is; Toggle and the delegate read any nonzero value as ticked.
    setItemData(index, state, kCheckRole);
    // Marks the cached text stale, so the next paint rebuilds it.
    m_bTextUpdated = false;
    update();
    return index;
}

int CCheckComboBox::IsItemChecked(int index) const
{
    if (index < 0 || index >= count())
        return -1;
    // An item that was never ticked has no data, which reads as 0.
    return itemData(index, kCheckRole).toInt();
}

void CCheckComboBox::SetListSeparator(const QString& separator)
{
    m_separator = separator;
    m_bTextUpdated = false;
    update();
}

void CCheckComboBox::BuildCheckedText()
{
    if (m_bTextUpdated)
        return;
    // Example: "  ;  " trims to "  ;" and becomes "  ; ". A separator of only blanks trims to
    // nothing and becomes a single blank, since the ";" default applies only to an empty input.
    // The default "," gives ", ".
    QString separator = m_separator.left(10);
    if (separator.isEmpty())
        separator = QStringLiteral(";");
    while (separator.endsWith(QLatin1Char(' ')))
        separator.chop(1);
    separator += QLatin1Char(' ');
    QStringList names;
    for (int i = 0; i < count(); ++i)
        if (IsItemChecked(i) != 0)
            names << itemText(i);
    m_strText = names.join(separator);
    m_bTextUpdated = true;
}

QString CCheckComboBox::CheckedText()
{
    BuildCheckedText();
    return m_strText;
}

void CCheckComboBox::Toggle(int index)
{
    if (index < 0 || index >= count())
        return;
    // Repaints the item's row in the open list at once; SetItemChecked repaints only the closed
    // face.
    view()->viewport()->update(view()->visualRect(model()->index(index, modelColumn())));
    // A nonzero tick becomes 0, and 0 becomes 1.
    SetItemChecked(index, IsItemChecked(index) != 0 ? 0 : 1);
}

void CCheckComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The face shows the ticked names and no icon, whatever the current index is.
    option.currentText = CheckedText();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

bool CCheckComboBox::eventFilter(QObject* watched, QEvent* event)
{
    QAbstractItemView* list = view();
    if (watched == list && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        // Space on the list toggles the highlighted row and is consumed, so the list does not act
        // on it.
        Toggle(list->currentIndex().row());
        return true;
    }
    if (watched == list->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
                Toggle(list->indexAt(mouse->position().toPoint()).row());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            return true;  // the list stays open
        }
    }
    return QComboBox::eventFilter(watched, event);
}
