/*
 * Builds the docking bar on QDockWidget. Create checks the image list, makes the title strip with
 * its hide and float buttons, and installs the strip as the title bar widget. Qt's topLevelChanged
 * and dockLocationChanged signals both lead to OnDockStateChanged. It maps the dock area to a dock
 * bar id in m_nDockSideId, switches between the strip and Qt's own title, and restores the stored
 * size of the new state. resizeEvent records sizes per state only outside such a change, guarded
 * by m_bInFrameChange, and both paths end in the OnWindowPosChanged hook.
 */
#include "mycontrolbar.h"

#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QtDebug>

#include "commandids.h"
#include "draw3drect.h"
#include "syscolor.h"

namespace {

// Buttons are 12 pixels square and placed 14 apart, leaving a 2-pixel gap between them.
constexpr int kButtonSize = 12;
constexpr int kButtonStep = 14;
constexpr int kGripperGap = 4;
constexpr const char* kTraceButtons = "Unable to create CMyControlBar close button";
constexpr const char* kTraceMenu = "No control bar menu defined.";

bool IsHorzSide(unsigned id)
{
    return id == AFX_IDW_DOCKBAR_TOP || id == AFX_IDW_DOCKBAR_BOTTOM;
}

bool IsVertSide(unsigned id)
{
    return id == AFX_IDW_DOCKBAR_LEFT || id == AFX_IDW_DOCKBAR_RIGHT;
}

}  // namespace

CMyControlBar::CMyControlBar(QWidget* parent) : QDockWidget(parent)
{
    // One move may emit both signals; the handler returns early when nothing changed, so the
    // second call does no work.
    connect(this, &QDockWidget::topLevelChanged, this, [this] { OnDockStateChanged(); });
    connect(this, &QDockWidget::dockLocationChanged, this, [this] { OnDockStateChanged(); });
}

CMyControlBar::~CMyControlBar() = default;

QList<QPixmap> CMyControlBar::SetImageList(const QList<QPixmap>& images)
{
    QList<QPixmap> previous = m_imageList;
    m_imageList = images;
    return previous;
}

bool CMyControlBar::Create(QMainWindow* parent, unsigned id, const QString& title, QSize defaultSize)
{
    // Three images are needed (indexes 0 to 2); with fewer, PlaceButtons would index past the
    // list, so creation fails before any widget is built.
    if (m_imageList.size() <= BAR_IMAGE_FLOAT_HORZ) {
        qDebug("%s", kTraceButtons);
        return false;
    }
    m_pDockFrame = parent;
    if (parentWidget() != parent)
        setParent(parent);
    setObjectName(QStringLiteral("workspace%1").arg(id));
    setWindowTitle(title);
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
    setMinimumSize(m_sizeMinimum);
    // All three states start from the default size; resizeEvent later replaces each one on its
    // own.
    m_sizeFloating = m_sizeDockedVert = m_sizeDockedHorz = defaultSize;

    m_titleStrip = new CBarTitleStrip(this);
    m_btnHide = new CMyButton(m_titleStrip);
    m_btnHide->setObjectName(QStringLiteral("button%1").arg(ID_BAR_HIDE));
    m_btnFloat = new CMyButton(m_titleStrip);
    m_btnFloat->setObjectName(QStringLiteral("button%1").arg(ID_BAR_FLOAT));
    // Only the hide icon is fixed; the float icon depends on the side and is set by PlaceButtons.
    m_btnHide->SetIcon(m_imageList[BAR_IMAGE_HIDE], QSize(BAR_IMAGE_SIZE, BAR_IMAGE_SIZE));
    m_btnHide->setToolTip(QStringLiteral("隐藏控制面板"));
    m_btnFloat->setToolTip(QStringLiteral("浮动控制面板"));
    connect(m_btnHide, &QAbstractButton::clicked, this, [this] { OnHideBar(); });
    connect(m_btnFloat, &QAbstractButton::clicked, this, [this] { OnFloatBar(); });
    // The strip is installed at once, while m_nDockSideId still holds its initial left id until
    // the first state change.
    setTitleBarWidget(m_titleStrip);
    return true;
}

bool CMyControlBar::IsDockedHorz() const
{
    return IsHorzSide(m_nDockSideId);
}

bool CMyControlBar::IsDockedVert() const
{
    return IsVertSide(m_nDockSideId);
}

bool CMyControlBar::IsFloating() const
{
    return !IsDockedHorz() && !IsDockedVert();
}

void CMyControlBar::OnHideBar()
{
    hide();
}

void CMyControlBar::OnFloatBar()
{
    // Toggles: a docked bar floats, a floating bar docks again.
    setFloating(!isFloating());
}

QRect CMyControlBar::HideButtonRect(bool dockedHorz, int w)
{
    // Example for a strip 200 wide, docked left or right: float at x = 169 and hide at x = 183, so
    // hide ends at 195, 5 pixels from the edge.
    return dockedHorz ? QRect(2, 3, kButtonSize, kButtonSize)
                      : QRect(w - 31 + kButtonStep, 3, kButtonSize, kButtonSize);
}

QRect CMyControlBar::FloatButtonRect(bool dockedHorz, int w)
{
    return dockedHorz ? QRect(2, 3 + kButtonStep, kButtonSize, kButtonSize) : QRect(w - 31, 3, kButtonSize, kButtonSize);
}

unsigned CMyControlBar::CurrentDockSideId() const
{
    // Without a dock frame there is no area to ask for, so the bar counts as floating.
    if (isFloating() || !m_pDockFrame)
        return AFX_IDW_DOCKBAR_FLOAT;
    // dockWidgetArea takes a non-const pointer, hence the const_cast.
    switch (m_pDockFrame->dockWidgetArea(const_cast<CMyControlBar*>(this))) {
    case Qt::TopDockWidgetArea: return AFX_IDW_DOCKBAR_TOP;
    case Qt::BottomDockWidgetArea: return AFX_IDW_DOCKBAR_BOTTOM;
    case Qt::RightDockWidgetArea: return AFX_IDW_DOCKBAR_RIGHT;
    case Qt::LeftDockWidgetArea: return AFX_IDW_DOCKBAR_LEFT;
    // Any other area, such as no area at all, is treated as floating.
    default: return AFX_IDW_DOCKBAR_FLOAT;
    }
}

void CMyControlBar::OnDockStateChanged()
{
    if (!m_titleStrip)
        return;
    const unsigned side = CurrentDockSideId();
    // Returns early only when the side is unchanged and the title already matches it: no custom
    // title while floating, the strip while docked.
    if (side == m_nDockSideId && (side == AFX_IDW_DOCKBAR_FLOAT) == (titleBarWidget() == nullptr))
        return;
    // Keeps resizeEvent from storing the sizes Qt passes through while the title and dock size
    // change below.
    m_bInFrameChange = true;
    m_nDockSideId = side;
    if (IsFloating()) {
        // The dock widget's own title, with its own float and close buttons.
        m_btnHide->hide();
        m_btnFloat->hide();
        // A null title widget brings back QDockWidget's default title bar.
        setTitleBarWidget(nullptr);
        resize(m_sizeFloating);
    } else {
        // At the top or bottom the vertical title puts the strip along the left edge, where its
        // 17-pixel width applies.
        setFeatures(IsDockedHorz() ? features() | DockWidgetVerticalTitleBar
                                   : features() & ~DockWidgetVerticalTitleBar);
        setTitleBarWidget(m_titleStrip);
        m_titleStrip->show();
        m_btnHide->show();
        m_btnFloat->show();
        // resizeDocks sets the height across a top or bottom dock (Qt::Vertical) and the width
        // across a left or right dock.
        if (m_pDockFrame) {
            if (IsDockedHorz())
                m_pDockFrame->resizeDocks({this}, {m_sizeDockedHorz.height()}, Qt::Vertical);
            else
                m_pDockFrame->resizeDocks({this}, {m_sizeDockedVert.width()}, Qt::Horizontal);
        }
    }
    PlaceButtons();
    // Cleared before the hook runs, so later resizes are recorded again.
    m_bInFrameChange = false;
    OnWindowPosChanged();
}

void CMyControlBar::PlaceButtons()
{
    // Floating, the buttons are hidden, so there is nothing to place.
    if (!m_titleStrip || IsFloating())
        return;
    const bool horz = IsDockedHorz();
    const int w = m_titleStrip->width();
    m_btnHide->setGeometry(HideButtonRect(horz, w));
    m_btnFloat->setGeometry(FloatButtonRect(horz, w));
    m_btnFloat->SetIcon(m_imageList[horz ? BAR_IMAGE_FLOAT_HORZ : BAR_IMAGE_FLOAT_VERT],
                        QSize(BAR_IMAGE_SIZE, BAR_IMAGE_SIZE));
    m_titleStrip->update();
}

void CMyControlBar::resizeEvent(QResizeEvent* event)
{
    QDockWidget::resizeEvent(event);
    // A size belongs to the state the bar is recorded in; sizes met while
    // Qt moves the bar to another state are not kept.
    if (!m_bInFrameChange && m_titleStrip && CurrentDockSideId() == m_nDockSideId) {
        // Docked, only the size across the dock is kept: at the top, dragging the separator to 150
        // pixels high stores height 150 and leaves the stored width alone.
        if (IsFloating())
            m_sizeFloating = size();
        else if (IsDockedHorz())
            m_sizeDockedHorz.setHeight(height());
        else
            m_sizeDockedVert.setWidth(width());
    }
    // Runs even during a state change, so the contents follow every size.
    OnWindowPosChanged();
}

bool CMyControlBar::event(QEvent* event)
{
    // The bar's own area, outside its title and the contents' controls: a
    // press never drags it, a double click floats or docks it.
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The cast is sound because the event type was checked above.
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        QWidget* hit = childAt(pos);
        // With Qt's own title, the area above the contents is that title; its double click is left
        // to QDockWidget.
        const bool inOwnTitle = !titleBarWidget() && widget() && pos.y() < widget()->geometry().top();
        // childAt gives the deepest child, so a control inside the contents never equals widget()
        // and keeps its double click.
        if (mouse->button() == Qt::LeftButton && !inOwnTitle && (!hit || hit == widget())) {
            OnFloatBar();
            return true;
        }
    }
    return QDockWidget::event(event);
}

void CMyControlBar::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepting keeps the event from reaching the main window.
    qDebug("%s", kTraceMenu);
    event->accept();
}

CBarTitleStrip::CBarTitleStrip(CMyControlBar* bar) : QWidget(bar), m_pBar(bar)
{
    // paintEvent fills the whole strip, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize CBarTitleStrip::sizeHint() const
{
    // The dock widget takes the width as the strip's width while its title
    // runs vertically, the height otherwise.
    return QSize(BAR_STRIP_WIDTH, BAR_STRIP_HEIGHT);
}

QRect CBarTitleStrip::GripperRect(bool dockedHorz, QSize strip)
{
    if (dockedHorz) {
        // Docked at the top or bottom, the buttons take y = 3 to 29, and the gripper starts at 33.
        // Example: for a strip 200 high, bottom = 196 and the rectangle is (4, 33, 3, 163).
        const int top = 3 + 30;
        const int bottom = strip.height() - 3 - 1;
        return QRect(3 + 1, top, 3, bottom - top);
    }
    // Docked left or right with a strip 200 wide: right = 166, rectangle (4, 6, 162, 3), ending
    // before the float button at x = 169.
    const int right = strip.width() - 4 - 30;
    return QRect(4, 4 + 2, right - 4, 3);
}

void CBarTitleStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColorFromRef(GetSysColor(COLOR_BTNFACE)));
    // Floating, the strip is not the title, so only the fill is drawn.
    if (m_pBar->IsFloating())
        return;
    const bool horz = m_pBar->IsDockedHorz();
    const QRect grip = GripperRect(horz, size());
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    Draw3dRect(p, grip, light, shadow);
    // The second pair lies to the right on a vertical strip and lower on a horizontal one.
    Draw3dRect(p, grip.translated(horz ? kGripperGap : 0, horz ? 0 : kGripperGap), light, shadow);
}

void CBarTitleStrip::mousePressEvent(QMouseEvent* event)
{
    // Taken here, so the dock widget never starts dragging the bar.
    event->accept();
}

void CBarTitleStrip::mouseMoveEvent(QMouseEvent* event)
{
    // Moves and releases are accepted too, so none of the drag sequence reaches the dock widget.
    event->accept();
}

void CBarTitleStrip::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void CBarTitleStrip::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    // Same toggle as the float button.
    if (event->button() == Qt::LeftButton)
        m_pBar->OnFloatBar();
}

void CBarTitleStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The button x positions depend on the strip width, so every resize moves them.
    m_pBar->PlaceButtons();
}
