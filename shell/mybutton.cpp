/*
 * Paints an icon-only button in the system button colours: a face fill, then two nested 3D
 * rectangles whose light and dark edges swap while the button is down, then the icon stretched
 * over the icon rectangle. The left-button flag, set on press and cleared on release, combines
 * with isDown() in CalcIconRect, so the icon moves one pixel only while a left press is held with
 * the cursor over the button.
 */
#include "mybutton.h"

#include <QMouseEvent>
#include <QPainter>

#include "draw3drect.h"
#include "syscolor.h"

CMyButton::CMyButton(QWidget* parent) : QAbstractButton(parent)
{
    // Clicking never moves keyboard focus onto the button.
    setFocusPolicy(Qt::NoFocus);
}

void CMyButton::SetIcon(const QPixmap& icon, QSize size)
{
    m_icon = icon;
    setIconSize(size);
    update();
}

void CMyButton::CalcIconRect()
{
    m_rcIcon = rect();
    if (m_bPressed && isDown())
        m_rcIcon.translate(1, 1);
}

void CMyButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    m_rcItem = rect();
    p.fillRect(m_rcItem, QColorFromRef(GetSysColor(COLOR_BTNFACE)));
    CalcIconRect();
    const QRect inner = m_rcItem.adjusted(1, 1, -1, -1);
    if (isDown()) {
        Draw3dRect(p, m_rcItem, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        Draw3dRect(p, inner, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE));
    } else {
        Draw3dRect(p, m_rcItem, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        Draw3dRect(p, inner, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW));
    }
    if (!m_icon.isNull())
        p.drawPixmap(m_rcIcon, m_icon);
}

void CMyButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_bPressed = true;
    // The base handling still runs for every button, so isDown() and clicked behave as on any
    // QAbstractButton.
    QAbstractButton::mousePressEvent(event);
}

void CMyButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_bPressed = false;
    QAbstractButton::mouseReleaseEvent(event);
}
