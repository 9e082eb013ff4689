/*
 * Shows a clipped grid cell's whole text in a borderless tool-tip window laid over the cell, and
 * hides it again as the pointer, keys or focus move on. Create ties the tip to one grid and
 * filters the events of that grid and its viewport. ShowTip maps client rectangles to screen
 * coordinates, sizes and shows the window, and then adds an application-wide filter that HideTip
 * removes again. eventFilter decides from each watched event whether to hide. ForwardMouse sends
 * the mouse events the tip still gets on to the widget beneath it, and keeps a press's later
 * events on the widget that took the press.
 */
#include "gridtitletip.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <algorithm>

CGridTitleTip::CGridTitleTip()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                           Qt::WindowDoesNotAcceptFocus)
{
    // Together with the window flags, this keeps the grid's window active while the tip shows.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // These are the default focus test and pointer source; SetFocusTest and SetCursorPosSource
    // replace them.
    m_hasFocus = [] { return QGuiApplication::focusWindow() != nullptr; };
    m_cursorPos = [] { return QCursor::pos(); };
}

CGridTitleTip::~CGridTitleTip() = default;

bool CGridTitleTip::Create(QAbstractScrollArea* grid)
{
    if (!grid)
        return false;
    m_pOwnerGrid = grid;
    // eventFilter counts Leave, KeyPress and Hide only when they come to one of these two objects.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    // Switching to another application hides the tip, whatever the event filters saw.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            HideTip();
    });
    return true;
}

void CGridTitleTip::ShowTip(const QRect& titleRect, const QString& text, int xOffset, const QRect* hoverRect,
                            const QFont* font, bool cut)
{
    Q_ASSERT(m_pOwnerGrid);
    // At a height of 1 the tip, which is titleRect.height() - 1 high, would have no height at all.
    if (!m_pOwnerGrid || titleRect.width() <= 1 || titleRect.height() <= 1)
        return;
    QWidget* client = m_pOwnerGrid->viewport();
    const QRect hover = hoverRect ? *hoverRect : titleRect;
    const QRect hoverScreen(client->mapToGlobal(hover.topLeft()), hover.size());
    // A tip already on screen keeps its place and text. Only m_hoverRect follows, so the next
    // mouse move is judged against the new cell.
    if (isVisible()) {
        m_hoverRect = hoverScreen;
        return;
    }
    if (!m_hasFocus())
        return;
    // The hover rectangle is stored even when the text is not cut, though no tip shows then.
    m_hoverRect = hoverScreen;
    if (!cut)
        return;
    const QPoint topLeft = client->mapToGlobal(titleRect.topLeft());
    const QString shown = QStringLiteral(" ") + text + QStringLiteral(" ");
    const QFont f = font ? *font : m_pOwnerGrid->font();
    const int width = QFontMetrics(f).horizontalAdvance(shown);
    const int left = topLeft.x() + xOffset;
    // Example: with topLeft.x 100, xOffset 2 and a padded text width of 300, left is 102, right is
    // 404 and shownWidth is 302. On a screen whose right edge is at 299, it becomes 300 - 102 =
    // 198.
    const int right = left + width + xOffset;
    // However long the text, the tip ends at the right edge of the cell's
    // screen.
    int shownWidth = right - left;
    if (QScreen* screen = QGuiApplication::screenAt(topLeft))
        shownWidth = std::min(shownWidth, screen->geometry().right() + 1 - left);
    m_text = shown;
    setFont(f);
    // The tip stays at least 1 pixel wide when left lies past the screen edge, and it is one pixel
    // shorter than the cell.
    setGeometry(left, topLeft.y(), std::max(shownWidth, 1), titleRect.height() - 1);
    show();
    raise();
    update();
    // While shown, the tip sees every mouse move and press of the program,
    // as a window holding the mouse would.
    qApp->installEventFilter(this);
}

void CGridTitleTip::HideTip()
{
    // The filter is removed on every hide, so the application-wide filter lives only while the tip
    // is shown.
    qApp->removeEventFilter(this);
    if (isVisible())
        hide();
}

void CGridTitleTip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Paints the tool-tip background and a one-pixel black frame, then the text clipped to the
    // inside of the frame, starting one pixel in from the top left.
    p.fillRect(rect(), QToolTip::palette().color(QPalette::ToolTipBase));
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setClipRect(rect().adjusted(1, 1, -1, -1));
    p.setFont(font());
    p.drawText(QRect(1, 1, width() - 2, height() - 2), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_text);
}

bool CGridTitleTip::eventFilter(QObject* watched, QEvent* e)
{
    // Every path returns false, so each watched event still reaches its receiver after the tip
    // hides.
    if (!isVisible() || !m_pOwnerGrid)
        return false;
    // The application-wide filter sees the events of every object, so this flag tells the grid's
    // own events apart.
    const bool grid = watched == m_pOwnerGrid || watched == m_pOwnerGrid->viewport();
    switch (e->type()) {
    case QEvent::MouseMove:
        // Moves anywhere in the program are compared against the hover rectangle in screen
        // coordinates.
        if (!m_hoverRect.contains(static_cast<QMouseEvent*>(e)->globalPosition().toPoint()))
            HideTip();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::WindowDeactivate:
        HideTip();
        break;
    case QEvent::Leave:
        // The pointer may still be inside the hover rectangle when the grid gets Leave; then the
        // tip stays.
        if (grid && !m_hoverRect.contains(m_cursorPos()))
            HideTip();
        break;
    case QEvent::KeyPress:
    case QEvent::Hide:
        if (grid)
            HideTip();
        break;
    default: break;
    }
    return false;
}

void CGridTitleTip::ForwardMouse(QMouseEvent* e)
{
    const QPoint global = e->globalPosition().toPoint();
    const bool press = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick;
    // Hiding comes first, so the lookup below runs with the tip already hidden. If that lookup
    // still answers the tip or nothing, the grid's viewport takes the event.
    if (press || (e->type() == QEvent::MouseMove && !m_hoverRect.contains(global)))
        HideTip();
    // The target of a press keeps its later moves and its release, even after the pointer leaves
    // it.
    QWidget* target = m_pressTarget;
    if (!target) {
        target = QApplication::widgetAt(global);
        if ((!target || target == this) && m_pOwnerGrid)
            target = m_pOwnerGrid->viewport();
    }
    if (press)
        m_pressTarget = target;
    // Only the release of the last held button ends the capture; releasing one of two held buttons
    // keeps it.
    if (e->type() == QEvent::MouseButtonRelease && e->buttons() == Qt::NoButton)
        m_pressTarget = nullptr;
    if (!target)
        return;
    // The copy carries the target's local position, the same global position, and the button,
    // buttons and modifiers. It is sent synchronously.
    QMouseEvent passed(e->type(), target->mapFromGlobal(e->globalPosition()), e->globalPosition(), e->button(),
                       e->buttons(), e->modifiers());
    QCoreApplication::sendEvent(target, &passed);
}

void CGridTitleTip::mousePressEvent(QMouseEvent* e)
{
    ForwardMouse(e);
}

void CGridTitleTip::mouseReleaseEvent(QMouseEvent* e)
{
    ForwardMouse(e);
}

void CGridTitleTip::mouseDoubleClickEvent(QMouseEvent* e)
{
    ForwardMouse(e);
}

void CGridTitleTip::mouseMoveEvent(QMouseEvent* e)
{
    ForwardMouse(e);
}
