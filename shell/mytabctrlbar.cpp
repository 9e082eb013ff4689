/*
 * Lays out the control panel's body: a raised frame with the tree page over it. PlaceTabBar
 * computes both rectangles in the bar's full client coordinates, strip included, from fixed
 * margins per state. OnWindowPosChanged runs after each size or state change of the bar and after
 * each body resize, through the event filter. It adds the strip to the body size, places the two
 * rectangles, and shifts them back into body coordinates.
 */
#include "mytabctrlbar.h"

#include <QEvent>
#include <QFrame>
#include <algorithm>

#include "commandids.h"
#include "workspaceview.h"

namespace {
// A rectangle whose size a small bar may make negative: empty then.
QRect Inset(int x, int y, int w, int h)
{
    // Example: a width of -3 becomes 0, an empty rectangle rather than a negative one.
    return QRect(x, y, std::max(0, w), std::max(0, h));
}
}  // namespace

TabBarPlacement PlaceTabBar(bool floating, bool dockedHorz, QSize client)
{
    const int cx = client.width();
    const int cy = client.height();
    // Example: floating at 200×300 gives the frame (5, 5, 190, 293) and the page (8, 8, 184, 285).
    if (floating)
        return {Inset(5, 5, cx - 10, cy - 7), Inset(8, 8, cx - 16, cy - 15)};
    // The left margins of 17 and 20 clear the 17-pixel strip at the left.
    if (dockedHorz)
        return {Inset(17, 5, cx - 25, cy - 17), Inset(20, 8, cx - 31, cy - 25)};
    // The top margins of 20 and 23 clear the 20-pixel strip at the top.
    return {Inset(5, 20, cx - 17, cy - 31), Inset(8, 23, cx - 23, cy - 39)};
}

CMyTabCtrlBar::CMyTabCtrlBar(CCrevonDoc* document, QWidget* parent) : CMyControlBar(parent), m_pDocument(document)
{
}

CMyTabCtrlBar::~CMyTabCtrlBar() = default;

bool CMyTabCtrlBar::Create(QMainWindow* parent, unsigned id, const QString& title, QSize defaultSize)
{
    if (!CMyControlBar::Create(parent, id, title, defaultSize))
        return false;
    m_body = new QWidget(this);
    m_tabCtrl = new QFrame(m_body);
    m_tabCtrl->setObjectName(QStringLiteral("tab%1").arg(IDC_BAR_TAB));
    m_tabCtrl->setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    m_dlgPage = new CWorkSpaceDlgM(m_pDocument, m_body);
    // Provisional geometry, used only until the first layout pass.
    m_dlgPage->setGeometry(10, 30, 350, 600);
    // The body's size, not the bar's, drives the layout, so its own resizes trigger it as well.
    m_body->installEventFilter(this);
    setWidget(m_body);
    return true;
}

CWorkSpaceDlg* CMyTabCtrlBar::GetTreeDlg() const
{
    // Null when the page or its view does not exist.
    return m_dlgPage && m_dlgPage->m_pView ? m_dlgPage->m_pView->m_dlg : nullptr;
}

void CMyTabCtrlBar::OnWindowPosChanged()
{
    // The base bar may call this hook before Create builds the body.
    if (!m_body)
        return;
    // The table is in the bar's client area, the strip included; the body
    // lies beside or below the strip.
    const QSize body = m_body->size();
    const bool floating = IsFloating();
    const bool horz = IsDockedHorz();
    // Example, docked left with a body of 180×400: client 180×420, frame (5, 20, 163, 389) shifted
    // to (5, 0); page (8, 23, 157, 381) shifted to (8, 3).
    const QPoint offset = floating ? QPoint(0, 0) : horz ? QPoint(BAR_STRIP_WIDTH, 0) : QPoint(0, BAR_STRIP_HEIGHT);
    const TabBarPlacement place =
        PlaceTabBar(floating, horz, QSize(body.width() + offset.x(), body.height() + offset.y()));
    m_tabCtrl->setGeometry(place.tab.translated(-offset));
    m_dlgPage->setGeometry(place.page.translated(-offset));
}

bool CMyTabCtrlBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_body && event->type() == QEvent::Resize)
        OnWindowPosChanged();
    // The event is never consumed here.
    return CMyControlBar::eventFilter(watched, event);
}
