/*
 * Implements the up-down control. The constructor makes two auto-repeating arrow buttons whose
 * clicks call Step, and Step moves the position through SetPos's clamping. SetBuddy docks the
 * control at the buddy's right edge and filters the buddy's keys, and resizeEvent splits the
 * height between the two arrows.
 */
#include "spinbutton.h"

#include <QKeyEvent>
#include <QToolButton>
#include <algorithm>

CSpinButton::CSpinButton(QWidget* parent) : QWidget(parent)
{
    m_up = new QToolButton(this);
    m_down = new QToolButton(this);
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {m_up, m_down}) {
        button->setAutoRepeat(true);
        // NoFocus keeps keyboard focus in the buddy, where the Up and Down keys are filtered.
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(6, 6));
    }
    connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void CSpinButton::SetRange(int minimum, int maximum)
{
    m_min = minimum;
    m_max = maximum;
    // Taking min and max of the bounds lets a reversed range (minimum above maximum) still give
    // std::clamp a low bound that is not above its high bound.
    m_pos = std::clamp(m_pos, std::min(m_min, m_max), std::max(m_min, m_max));
}

void CSpinButton::SetPos(int position)
{
    m_pos = std::clamp(position, std::min(m_min, m_max), std::max(m_min, m_max));
}

void CSpinButton::Step(int delta)
{
    const int before = m_pos;
    SetPos(m_pos + delta);
    // A step at a limit is silent: at 100 in 0..100, Step(1) leaves 100 and emits nothing.
    if (m_pos != before)
        emit scrolled(m_pos);
}

void CSpinButton::SetBuddy(QWidget* buddy)
{
    // The filter is taken off the old buddy so its keys stop moving this control.
    if (m_buddy)
        m_buddy->removeEventFilter(this);
    m_buddy = buddy;
    if (!buddy)
        return;
    buddy->installEventFilter(this);
    const QRect r = buddy->geometry();
    // The width is capped at one less than the buddy's so the buddy keeps at least one pixel: a
    // 10-wide buddy with a 16-wide control gives w = 9.
    const int w = std::min(width(), r.width() - 1);
    buddy->setGeometry(r.x(), r.y(), r.width() - w, r.height());
    setGeometry(r.x() + r.width() - w, r.y(), w, r.height());
}

bool CSpinButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_buddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CSpinButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}
