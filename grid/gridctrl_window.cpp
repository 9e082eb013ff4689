// CGridCtrl: construction, creation, fonts, desktop colours, messages.

#include "gridctrl.h"

#include "syscolor.h"
#include "systemclock.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QScrollBar>
#include <QKeyEvent>
#include <QWheelEvent>

// Defaults to warnings only, so the qCDebug trace in EnableRedraw stays silent unless the category
// is enabled.
Q_LOGGING_CATEGORY(lcGrid, "crevon.grid", QtWarningMsg)

CGridCtrl::CGridCtrl(int rows, int cols, int fixedRows, int fixedCols)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // paintEvent covers every pixel from the back buffer, so Qt need not erase the viewport first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setRange(0, 0);
    verticalScrollBar()->setRange(0, 0);
    // Scroll-bar actions run the scroll handlers, which set the position.
    for (int bar = 0; bar < 2; ++bar) {
        QScrollBar* sb = bar == 0 ? horizontalScrollBar() : verticalScrollBar();
        // The slider's own move is undone: the pending position is read, the slider is reset to
        // the committed value, and OnScroll decides the position through SetScrollPosition.
        // Actions with no matching code are ignored.
        connect(sb, &QAbstractSlider::actionTriggered, this, [this, sb, bar](int action) {
            int code = -1;
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
            case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
            case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
            case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
            case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
            case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
            case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
            default: return;
            }
            const int track = sb->sliderPosition();
            sb->setSliderPosition(sb->value());
            OnScroll(bar, code, track);
        });
        // Every change of a bar's value redraws the whole grid.
        connect(sb, &QAbstractSlider::valueChanged, this, [this] { Invalidate(); });
    }

    // The desktop colours in use are remembered so OnSysColorChange can tell which grid colours
    // still follow them.
    m_sysTextColor = GetSysColor(COLOR_WINDOWTEXT);
    m_sysWindowColor = GetSysColor(COLOR_WINDOW);
    m_sysFaceColor = GetSysColor(COLOR_BTNFACE);
    m_sysShadowColor = GetSysColor(COLOR_BTNSHADOW);
    m_gridLineColor = RGB(192, 192, 192);
    m_wheelLines = QApplication::wheelScrollLines();
    m_gridLogFont = LogFontFromQFont(QApplication::font());
    m_newCellTime = GetSystemTime();

    SetNumRows(rows);
    SetNumCols(cols);
    SetNumFixedRows(fixedRows);
    SetNumFixedCols(fixedCols);

    m_bodyTextColor = m_sysTextColor;
    m_bodyBkColor = m_sysWindowColor;
    m_gridBkColor = m_sysShadowColor;
    m_headerTextColor = m_sysTextColor;
    m_headerBkColor = m_sysFaceColor;
}

CGridCtrl::~CGridCtrl()
{
    m_bCreated = false;  // nothing is reported while the cells go
    DeleteAllCells();
}

// The font is set before the row and column sizes because SetGridFont computes the default height
// and width those loops apply; the scroll bars are computed again once sizes and editors exist.
bool CGridCtrl::Create(const QRect& rect, QWidget* parent, unsigned id)
{
    m_pParent = parent;
    m_id = id;
    setParent(parent);
    setGeometry(rect);
    m_bCreated = true;
    SetGridFont(m_gridLogFont);
    RecalcScrollBars();
    m_dropTarget.AttachGrid(this);
    if (m_bTitleTips)
        m_titleTip.Create(this);
    const int rows = GetNumRows(), cols = GetNumCols();
    for (int row = 0; row < rows; ++row)
        m_rowAxis.SetSize(row, m_defaultRowHeight);
    for (int col = 0; col < cols; ++col)
        m_colAxis.SetSize(col, m_defaultColWidth);
    CreateEditors();
    RecalcScrollBars();
    show();
    return true;
}

// Every cell gets the font, then the defaults are derived from it. Example: height 16, leading 2
// and a space 4 wide give a row height of 16 + 1 + 6 = 23; an average character width of 7 gives a
// column width of 84 + 8 = 92. Existing row and column sizes are not changed here.
void CGridCtrl::SetGridFont(const LOGFONT& font)
{
    m_gridLogFont = font;
    for (int row = 0; row < GetNumRows(); ++row)
        for (int col = 0; col < GetNumCols(); ++col)
            SetCellFont(row, col, &font);
    const GridFontCache::Entry& f = m_fonts.Get(font);
    const QFontMetrics& fm = f.metrics;
    m_margin = fm.horizontalAdvance(QStringLiteral(" "));
    m_defaultRowHeight = fm.height() + fm.leading() / 2 + (3 * m_margin) / 2;
    m_defaultColWidth = 12 * fm.averageCharWidth() + 2 * m_margin;
    QWidget::setFont(f.font);  // editors take the grid's font
    if (IsWindow())
        Invalidate();
}

// Only colours still equal to the old desktop value follow the new one; a colour set to anything
// else stays. The stored desktop values are updated afterwards so the next change compares against
// these.
void CGridCtrl::OnSysColorChange()
{
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    if (m_bodyTextColor == m_sysTextColor)
        m_bodyTextColor = text;
    if (m_bodyBkColor == m_sysWindowColor)
        m_bodyBkColor = window;
    if (m_gridBkColor == m_sysShadowColor)
        m_gridBkColor = shadow;
    if (m_headerTextColor == m_sysTextColor)
        m_headerTextColor = text;
    if (m_headerBkColor == m_sysFaceColor)
        m_headerBkColor = face;
    m_sysTextColor = text;
    m_sysWindowColor = window;
    m_sysFaceColor = face;
    m_sysShadowColor = shadow;
    if (IsWindow())
        Invalidate();
}

void CGridCtrl::EnableRedraw(bool allow, bool resetScrollBars)
{
    qCDebug(lcGrid, "%s: Setting redraw to %s", "CGridCtrl", allow ? "TRUE" : "FALSE");
    // Invalidated only on the change from off to on.
    if (allow && !m_bAllowDraw)
        Invalidate();
    m_bAllowDraw = allow;
    if (resetScrollBars)
        RecalcScrollBars();
}

void CGridCtrl::AllowSelection(bool allow)
{
    // Cleared both before and after the flag changes, around the switch.
    ClearSelection();
    m_bAllowSelection = allow;
    ClearSelection();
}

// Sent synchronously, so the notification on the stack outlives the call that reads it; returns
// the parent's answer, or 0 without a window or parent.
intptr_t CGridCtrl::NotifyParent(int row, int col, int code)
{
    if (!IsWindow() || !m_pParent)
        return 0;
    GridNotify nm;
    nm.hwndFrom = this;
    nm.idFrom = m_id;
    nm.code = code;
    nm.row = row;
    nm.col = col;
    return SendWindowMessage(m_pParent, WM_NOTIFY, m_id, reinterpret_cast<intptr_t>(&nm));
}

void CGridCtrl::PostToParent(unsigned message, intptr_t wParam, intptr_t lParam)
{
    if (m_pParent)
        PostWindowMessage(m_pParent, message, wParam, lParam);
}

bool CGridCtrl::event(QEvent* e)
{
    if (e->type() == WindowMessageEvent::Type()) {
        auto* msg = static_cast<WindowMessageEvent*>(e);
        // These arrive as posted messages, for example from OnMouseWheel: wParam carries the
        // scroll code and lParam the thumb position.
        if (msg->message == WM_HSCROLL || msg->message == WM_VSCROLL) {
            OnScroll(msg->message == WM_HSCROLL ? 0 : 1, static_cast<int>(msg->wParam),
                     static_cast<int>(msg->lParam));
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
        // A key that an open editor left unhandled stays with it: only keys
        // pressed on the grid itself reach the grid's key handling.
        QWidget* focus = QApplication::focusWidget();
        if (focus && focus != this && isAncestorOf(focus)) {
            e->accept();
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress) {
        // Tab and Shift+Tab move between cells instead of leaving the grid.
        auto* k = static_cast<QKeyEvent*>(e);
        // Handled before the base class can use Tab to move the focus out of the grid; Ctrl+Tab
        // still goes the usual way.
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && m_bHandleTab &&
            !(k->modifiers() & Qt::ControlModifier)) {
            keyPressEvent(k);
            return true;
        }
    }
    if (e->type() == QEvent::WindowDeactivate)
        OnCaptureChanged();
    if (e->type() == QEvent::ApplicationPaletteChange || e->type() == QEvent::PaletteChange) {
        // The base class runs first so the new palette is in place before the desktop colours are
        // read.
        const bool handled = QAbstractScrollArea::event(e);
        OnSysColorChange();
        return handled;
    }
    return QAbstractScrollArea::event(e);
}


void CGridCtrl::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // The whole client is marked dirty, since the next paint may reallocate the back buffer at the
    // new size.
    m_dirty = QRegion(viewport()->rect());
    OnSize();
}

void CGridCtrl::OnSize()
{
    // Being static, the guard is shared by all grids: while one grid runs OnSize, a nested call on
    // any grid returns at once.
    static bool inside = false;  // one guard for every grid
    if (inside || !IsWindow())
        return;
    inside = true;
    // Taking the focus ends an open editor; a grid without the focus leaves
    // it where it is, so that a resize never moves the focus out of another
    // view.
    const QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == this || isAncestorOf(focus)))
        TakeFocus();
    RecalcScrollBars();
    inside = false;
}

void CGridCtrl::wheelEvent(QWheelEvent* e)
{
    // Only the vertical wheel delta is used; horizontal wheel movement is ignored.
    OnMouseWheel(e->angleDelta().y());
    e->accept();
}

// One WM_VSCROLL is posted per step instead of scrolling here, so each step goes through event and
// OnScroll later.
void CGridCtrl::OnMouseWheel(int zDelta)
{
    const WheelScroll w = WheelScrollSteps(zDelta, m_wheelLines);
    for (int i = 0; i < w.count; ++i)
        PostWindowMessage(this, WM_VSCROLL, w.code, 0);
}
