#include "menuseparator.h"

#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionMenuItem>

namespace {

// A menu separator line as a widget: drawn and measured by the style as
// the menu's own separators are.
class CMenuSeparatorLine : public QWidget {
public:
    explicit CMenuSeparatorLine(QMenu* menu, QWidget* parent) : QWidget(parent), m_menu(menu)
    {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The style's separator with some room above it: right under the
    // menu's frame a line of its own height would fall on the frame.
    QSize sizeHint() const override
    {
        const QSize line = LineSize();
        return QSize(line.width(), line.height() + 2 * kGap);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOptionMenuItem opt = Option();
        const int h = LineSize().height();
        opt.rect = QRect(0, (height() - h) / 2, width(), h);
        style()->drawControl(QStyle::CE_MenuItem, &opt, &painter, m_menu);
    }

private:
    static constexpr int kGap = 3;

    QSize LineSize() const
    {
        const QStyleOptionMenuItem opt = Option();
        return style()->sizeFromContents(QStyle::CT_MenuItem, &opt, QSize(0, 0), m_menu);
    }

    QStyleOptionMenuItem Option() const
    {
        QStyleOptionMenuItem opt;
        opt.initFrom(m_menu);
        opt.menuItemType = QStyleOptionMenuItem::Separator;
        opt.checkType = QStyleOptionMenuItem::NotCheckable;
        opt.menuRect = m_menu->rect();
        opt.rect = rect();
        opt.state &= ~QStyle::State_Selected;
        return opt;
    }

    QMenu* m_menu;
};

}  // namespace

CMenuSeparatorAction::CMenuSeparatorAction(QMenu* menu) : QWidgetAction(menu), m_menu(menu) {}

QWidget* CMenuSeparatorAction::createWidget(QWidget* parent)
{
    return new CMenuSeparatorLine(m_menu, parent);
}
