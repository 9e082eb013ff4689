// The point view's input: hover and hit kinds, choosing and opening
// thumbnails, dragging a crack-edge mark (one undoable change at the
// release), panning, the wheel and scroll bars, keys and the two buttons.

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimerEvent>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

#include "commandids.h"
#include "crevonappcore.h"
#include "datalistview.h"
#include "document.h"

namespace {

// Delay before a deferred render. Each new single step restarts it, so a held arrow button renders
// once after the steps stop.
constexpr int RENDER_DELAY_MS = 50;
// Scroll-bar units per wheel event, whatever the size of the wheel's delta.
constexpr int WHEEL_STEP = 50;

// Lone modifiers do not end a drag in eventFilter, so pressing Shift or Ctrl mid-drag keeps it.
bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr;
}

}  // namespace

// TrackMouse runs on every mouse move with m_mousePos already set. What it does depends on the
// view mode and on whether a left press is under way.
void CDataListView::TrackMouse()
{
    const int x = m_mousePos.x(), y = m_mousePos.y();
    RenderState& rs = m_renderState;
    if (rs.viewMode == VIEW_IMAGE && !rs.cells.empty()) {
        const DisplayCell& cell = rs.cells[0];
        // With no button down, it only records what lies under the cursor. Marks are tested before
        // the image, so a mark over the image wins. OnLButtonDown reads this hit kind to decide
        // what a press starts.
        if (!m_dragState.buttonDown) {
            if (cell.firstMarkRect.Contains(x, y))
                m_dragState.hitKind = HIT_FIRST_MARK;
            else if (cell.secondMarkRect.Contains(x, y))
                m_dragState.hitKind = HIT_SECOND_MARK;
            else if (cell.imageRect.Contains(x, y))
                m_dragState.hitKind = HIT_IMAGE;
            else
                m_dragState.hitKind = HIT_NONE;
            return;
        }
        if (m_dragState.hitKind == HIT_FIRST_MARK || m_dragState.hitKind == HIT_SECOND_MARK) {
            // A mark press with no current point leaves markArmed false, so moving does nothing.
            if (!m_dragState.markArmed)
                return;
            // Each move is measured from the press point, not from the last move. The point is
            // then redrawn and shown at once.
            MoveEdgePoint(m_dragState.downX, m_dragState.downY, x, y, m_dragState.hitKind == HIT_FIRST_MARK ? 1 : 2,
                          m_dragState.point, m_dragState.member);
            RenderPoints(false);
            BlitToWindow();
        } else if (m_dragState.hitKind == HIT_IMAGE) {
            // The scroll positions at the first move are kept, and the offset from the press is
            // applied to them. Dragging 30 pixels right moves each bar 30 back.
            if (!m_dragState.startSet) {
                m_dragState.startX = horizontalScrollBar()->value();
                m_dragState.startY = verticalScrollBar()->value();
                m_dragState.startSet = true;
            }
            m_centreImage = false;
            SetScrollPosition(Qt::Horizontal, m_dragState.startX + (m_dragState.downX - x));
            SetScrollPosition(Qt::Vertical, m_dragState.startY + (m_dragState.downY - y));
            RenderAndBlit();
        }
        return;
    }
    // Hover is tracked only with no button down. The first visible cell under the cursor wins, and
    // the view is redrawn only when the hovered cell changes.
    if (rs.viewMode == VIEW_THUMBNAILS && !rs.cells.empty() && !m_dragState.buttonDown) {
        int hovered = -1;
        for (int i = 0; i < static_cast<int>(rs.cells.size()); ++i) {
            if (rs.cells[i].visible && rs.cells[i].imageRect.Contains(x, y)) {
                hovered = i;
                break;
            }
        }
        if (hovered != rs.hoveredCell) {
            rs.hoveredCell = hovered;
            RenderPoints(false);
            BlitToWindow();
        }
    }
}

// A negative point or member means the current selection. Both indices are checked against the
// document on every call, so a stale index changes nothing.
void CDataListView::MoveEdgePoint(int downX, int downY, int nowX, int nowY, int which, int point, int member)
{
    if (!m_pDocument || m_renderState.cells.empty())
        return;
    if (member < 0)
        member = CurrentMember();
    if (member < 0 || member >= static_cast<int>(m_pDocument->m_current.members.size()))
        return;
    MemberRecord& m = m_pDocument->m_current.members[member];
    if (point < 0)
        point = m_pDocument->m_selection.pointIndex;
    if (point < 0 || point >= static_cast<int>(m.points.size()))
        return;
    PointRecord& p = m.points[point];

    const ViewRect& r = m_renderState.cells[0].imageRect;
    // The offset from the press is scaled by the displayed size of the single cell. At 1280 wide,
    // 30 client pixels become 15 image pixels.
    const int dx = ClientToImageDelta(nowX - downX, r.Width(), IMAGE_WIDTH);
    const int dy = ClientToImageDelta(nowY - downY, r.Height(), IMAGE_HEIGHT);
    int32_t& mx = which == 1 ? p.x1 : p.x2;
    int32_t& my = which == 1 ? p.y1 : p.y2;
    // The end's position is recorded at the first move, since the press cleared startSet. Every
    // move then sets start + delta, so truncation never accumulates across moves.
    if (!m_dragState.startSet) {
        m_dragState.startX = mx;
        m_dragState.startY = my;
        m_dragState.startSet = true;
    }
    // The end is pinned inside the image, at 0 or at IMAGE_WIDTH - 1 and IMAGE_HEIGHT - 1, when
    // dragged past an edge.
    mx = static_cast<int32_t>(std::clamp<int64_t>(int64_t{m_dragState.startX} + dx, 0, IMAGE_WIDTH - 1));
    my = static_cast<int32_t>(std::clamp<int64_t>(int64_t{m_dragState.startY} + dy, 0, IMAGE_HEIGHT - 1));
    // The width follows the moved ends. The moved values are recorded so DraggedPoint can later
    // tell whether something else has changed the point.
    p.width = CCrevonAppCore::CalcCrackWidth(m, p);
    m_dragState.movedX1 = p.x1;
    m_dragState.movedY1 = p.y1;
    m_dragState.movedX2 = p.x2;
    m_dragState.movedY2 = p.y2;
    m_dragState.movedWidth = p.width;
}

// In the image view a press starts a pan or a mark drag only over what TrackMouse last recorded.
// In thumbnails it selects the hovered cell.
void CDataListView::OnLButtonDown(QPoint at)
{
    if (m_renderState.viewMode == VIEW_IMAGE) {
        const int hit = m_dragState.hitKind;
        if (hit != HIT_IMAGE && hit != HIT_FIRST_MARK && hit != HIT_SECOND_MARK)
            return;
        m_dragState.buttonDown = 1;
        m_dragState.downX = at.x();
        m_dragState.downY = at.y();
        // These are reset on each press, so the first move records start positions afresh.
        m_dragState.startX = m_dragState.startY = -1;
        m_dragState.startSet = false;
        m_dragState.markArmed = false;
        const int m = CurrentMember(), p = CurrentPoint();
        if ((hit == HIT_FIRST_MARK || hit == HIT_SECOND_MARK) && p >= 0) {
            // The drag belongs to this point: it is put back or committed
            // there and nowhere else.
            const PointRecord& point = std::as_const(m_pDocument->m_current).members[m].points[p];
            m_dragState.member = m;
            m_dragState.point = p;
            // saved holds what a cancel or commit puts back. moved starts equal to it, so a
            // release without movement still matches in DraggedPoint.
            m_dragState.savedWidth = m_dragState.movedWidth = point.width;
            m_dragState.savedX1 = m_dragState.movedX1 = point.x1;
            m_dragState.savedY1 = m_dragState.movedY1 = point.y1;
            m_dragState.savedX2 = m_dragState.movedX2 = point.x2;
            m_dragState.savedY2 = m_dragState.movedY2 = point.y2;
            m_dragState.markArmed = true;
        }
        // The grab keeps moves and the release coming to the viewport even outside it. Losing the
        // grab ends the drag in viewportEvent.
        viewport()->grabMouse();
    } else if (m_renderState.viewMode == VIEW_THUMBNAILS) {
        const int m = CurrentMember();
        const int hovered = m_renderState.hoveredCell;
        // The bounds check keeps a hover index past the member's points from being selected.
        if (m >= 0 && hovered >= 0 && hovered < static_cast<int>(m_pDocument->m_current.members[m].points.size()))
            SelectPoint(hovered, true);
    }
}

// The dragged point at its recorded place, when it still holds the values
// the drag wrote; null when the data changed under the drag.
static PointRecord* DraggedPoint(CCrevonDoc* doc, const DragState& d)
{
    if (!doc || d.member < 0 || d.member >= static_cast<int>(doc->m_current.members.size()))
        return nullptr;
    MemberRecord& m = doc->m_current.members[d.member];
    if (d.point < 0 || d.point >= static_cast<int>(m.points.size()))
        return nullptr;
    PointRecord& p = m.points[d.point];
    // A NaN width is unequal to itself, so two NaN widths count as matching here. Any other width
    // must match exactly.
    if (p.x1 != d.movedX1 || p.y1 != d.movedY1 || p.x2 != d.movedX2 || p.y2 != d.movedY2 ||
        !(p.width == d.movedWidth || (p.width != p.width && d.movedWidth != d.movedWidth)))
        return nullptr;
    return &p;
}

// Every field the drag can change is restored: both ends and the recomputed width.
static void PutSavedValues(PointRecord& p, const DragState& d)
{
    p.width = d.savedWidth;
    p.x1 = d.savedX1;
    p.y1 = d.savedY1;
    p.x2 = d.savedX2;
    p.y2 = d.savedY2;
}

// Returns true only when a mark's values were actually put back, so callers refresh only then. A
// pan, an unarmed press, or a point changed by something else gives false.
bool CDataListView::CancelDrag()
{
    if (!m_dragState.buttonDown)
        return false;
    // This is cleared before the grab is released. The UngrabMouse that the release sends then
    // finds no drag in viewportEvent, and nothing runs twice.
    m_dragState.buttonDown = 0;
    if (QWidget::mouseGrabber() == viewport())
        viewport()->releaseMouse();
    if (!m_dragState.markArmed)
        return false;
    m_dragState.markArmed = false;
    PointRecord* p = DraggedPoint(m_pDocument, m_dragState);
    if (!p)
        return false;
    PutSavedValues(*p, m_dragState);
    return true;
}

void CDataListView::AbandonDrag()
{
    // The views that showed the moved mark show the old one again.
    if (CancelDrag())
        Refresh();
}

// The point is put back to its saved values before ReplacePoint receives the moved copy.
// ReplacePoint therefore sees the point as it was before the drag and the moved copy as its new
// value, in one change.
void CDataListView::CommitDrag()
{
    // Disarmed first, so the same drag cannot be committed or cancelled again.
    m_dragState.markArmed = false;
    PointRecord* p = DraggedPoint(m_pDocument, m_dragState);
    if (!p)
        return;
    PointRecord moved;
    CCrevonAppCore::CopyPoint(*p, moved);
    PutSavedValues(*p, m_dragState);
    m_pDocument->ReplacePoint(m_dragState.member, m_dragState.point, moved);
    Refresh();
    m_pDocument->SetModifiedFlag(true);
}

void CDataListView::OnLButtonUp()
{
    // The drag ends before the grab goes, so losing the grab here is no
    // interruption.
    const bool wasDown = m_dragState.buttonDown;
    m_dragState.buttonDown = 0;
    if (QWidget::mouseGrabber() == viewport())
        viewport()->releaseMouse();
    // Only a mark drag whose point is still armed commits; a pan simply ends.
    if (wasDown && m_renderState.viewMode == VIEW_IMAGE &&
        (m_dragState.hitKind == HIT_FIRST_MARK || m_dragState.hitKind == HIT_SECOND_MARK) && m_dragState.markArmed)
        CommitDrag();
    m_dragState.markArmed = false;
}

// Opens the hovered thumbnail's point in the single-image view by setting the selection and the
// view mode in the document, then refreshing.
void CDataListView::OnLButtonDblClk()
{
    if (m_renderState.viewMode != VIEW_THUMBNAILS)
        return;
    const int m = CurrentMember();
    const int hovered = m_renderState.hoveredCell;
    if (m < 0 || hovered < 0 || hovered >= static_cast<int>(m_pDocument->m_current.members[m].points.size()))
        return;
    m_pDocument->m_selection.pointIndex = hovered;
    m_pDocument->m_selection.kind = SEL_POINT;
    m_pDocument->m_display.viewMode = VIEW_IMAGE;
    Refresh();
}

void CDataListView::OnRButtonDown(QPoint at, QPoint globalAt)
{
    // The right button chooses the hovered thumbnail as a left press does,
    // but never arms a drag or pan that would outlive the menu, and ends
    // one the left button has under way.
    AbandonDrag();
    if (m_renderState.viewMode == VIEW_THUMBNAILS)
        OnLButtonDown(at);
    // m_popupMenu is a callable that may give no menu; exec blocks until the menu closes.
    if (!m_popupMenu)
        return;
    if (QMenu* menu = m_popupMenu())
        menu->exec(globalAt);
}

void CDataListView::mouseMoveEvent(QMouseEvent* event)
{
    // Each mouse handler stores the position first, so TrackMouse and the button handlers read the
    // same m_mousePos.
    m_mousePos = event->position().toPoint();
    TrackMouse();
}

void CDataListView::mousePressEvent(QMouseEvent* event)
{
    m_mousePos = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(m_mousePos);
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(m_mousePos, event->globalPosition().toPoint());
}

void CDataListView::mouseReleaseEvent(QMouseEvent* event)
{
    m_mousePos = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonUp();
}

void CDataListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_mousePos = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk();
}

bool CDataListView::viewportEvent(QEvent* event)
{
    // A lost grab before the release puts the dragged point back.
    if (event->type() == QEvent::UngrabMouse && m_dragState.buttonDown)
        AbandonDrag();
    // Once the mouse has left, later updates find nothing under it.
    if (event->type() == QEvent::Leave && !m_dragState.buttonDown)
        m_mousePos = QPoint(-1, -1);
    return QAbstractScrollArea::viewportEvent(event);
}

void CDataListView::focusOutEvent(QFocusEvent* event)
{
    // Only losing focus to another window or to a popup abandons the drag; other focus changes
    // leave it running.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        AbandonDrag();
    QAbstractScrollArea::focusOutEvent(event);
}

void CDataListView::wheelEvent(QWheelEvent* event)
{
    // Accepted in every mode, so the wheel never passes on to a parent.
    event->accept();
    if (m_renderState.viewMode != VIEW_THUMBNAILS && m_renderState.viewMode != VIEW_IMAGE)
        return;
    QScrollBar* bar = verticalScrollBar();
    const int position = bar->value();
    // Only the vertical delta counts. A negative delta scrolls down by WHEEL_STEP and a positive
    // one up, stopping at the bar's limits. A turn at a limit returns without rendering, while a
    // zero delta (horizontal only) still renders.
    const int delta = event->angleDelta().y();
    // Scrolls whenever the position can move; the picture follows the bar.
    if (delta < 0 && position < bar->maximum())
        SetScrollPosition(Qt::Vertical, std::min(position + WHEEL_STEP, bar->maximum()));
    else if (delta > 0 && position > bar->minimum())
        SetScrollPosition(Qt::Vertical, std::max(position - WHEEL_STEP, bar->minimum()));
    else if (delta != 0)
        return;
    if (delta != 0)
        m_centreImage = false;
    RenderAndBlit();
}

void CDataListView::scrollContentsBy(int, int)
{
    // Runs for every bar movement. Those flagged m_programmaticScroll return at once, so only user
    // moves reach the code below.
    if (m_programmaticScroll)
        return;
    m_centreImage = false;   // the user has moved a bar
    const int action = m_scrollAction;
    // The action is read once and reset, so it applies to this one scroll only.
    m_scrollAction = QAbstractSlider::SliderNoAction;
    if (m_renderState.viewMode != VIEW_THUMBNAILS && m_renderState.viewMode != VIEW_IMAGE)
        return;
    // The content moved under the cursor, so the old hit kind no longer holds. A press gets one
    // again from the next mouse move.
    m_dragState.hitKind = HIT_NONE;
    // Arrow single steps are deferred by RENDER_DELAY_MS; any other move renders at once.
    if (action == QAbstractSlider::SliderSingleStepAdd || action == QAbstractSlider::SliderSingleStepSub)
        DeferRender(1);
    else
        RenderAndBlit();
}

void CDataListView::DeferRender(int defer)
{
    // Any pending render is stopped first. Each deferring call restarts the delay, and a call with
    // 0 renders at once.
    m_renderTimer.stop();
    if (defer)
        m_renderTimer.start(RENDER_DELAY_MS, this);
    else
        RenderAndBlit();
}

void CDataListView::timerEvent(QTimerEvent* event)
{
    // The timer's firing calls DeferRender(0), which stops the timer before rendering, so each
    // start gives a single render.
    if (event->timerId() == m_renderTimer.timerId())
        DeferRender(0);
    else
        QAbstractScrollArea::timerEvent(event);
}

// Returns whether the key was used. It runs for the view's own keys and, through eventFilter, for
// keys headed to a focused child.
bool CDataListView::PreTranslateKey(QKeyEvent* event)
{
    const int key = event->key();
    // Dropping the keypad flag lets keypad Delete and Enter count as plain keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    RenderState& rs = m_renderState;
    if (key == Qt::Key_Delete) {
        // Only a plain Delete: Shift+Delete is the cut key.
        if (mods != Qt::NoModifier)
            return false;
        if (m_sendCommand)
            m_sendCommand(ID_EDIT_DELETE);
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    const int m = CurrentMember();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (arrow) {
        if (m < 0 || rs.cells.empty())
            return false;
        const int count = static_cast<int>(m_pDocument->m_current.members[m].points.size());
        const int p = m_pDocument->m_selection.pointIndex;
        int next = p;
        if (rs.viewMode == VIEW_THUMBNAILS && rs.thumbColumns >= 1) {
            // In thumbnails, Up and Down move by a whole row. With 4 columns, point 6 goes to 2 or
            // to 10.
            next = key == Qt::Key_Right ? p + 1 : key == Qt::Key_Left ? p - 1
                 : key == Qt::Key_Down  ? p + rs.thumbColumns
                                        : p - rs.thumbColumns;
        } else if (rs.viewMode == VIEW_IMAGE) {
            next = (key == Qt::Key_Left || key == Qt::Key_Up) ? p - 1 : p + 1;
        } else {
            return false;
        }
        // The result is clamped to the member's points. An empty member selects nothing, yet the
        // arrow is still used up.
        next = std::clamp(next, 0, std::max(0, count - 1));
        if (next != p && count > 0)
            SelectPoint(next, false);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (rs.viewMode == VIEW_THUMBNAILS && CurrentPoint() >= 0) {
            m_pDocument->m_selection.kind = SEL_POINT;
            m_pDocument->m_display.viewMode = VIEW_IMAGE;
            Refresh();
            return true;
        }
        return false;
    }
    // Backspace steps back one level: from the image to thumbnails, and from thumbnails to the
    // table.
    if (key == Qt::Key_Backspace && mods == Qt::NoModifier && m_pDocument) {
        if (rs.viewMode == VIEW_IMAGE)
            m_pDocument->m_display.viewMode = VIEW_THUMBNAILS;
        else if (rs.viewMode == VIEW_THUMBNAILS)
            m_pDocument->m_display.viewMode = VIEW_TABLE;
        else
            return false;
        Refresh();
        return true;
    }
    return false;
}

void CDataListView::keyPressEvent(QKeyEvent* event)
{
    if (event == m_childKey) {  // already handled on its way to the child
        m_childKey = nullptr;
        event->ignore();
        return;
    }
    if (PreTranslateKey(event))
        event->accept();
    else
        event->ignore();
}

bool CDataListView::eventFilter(QObject* watched, QEvent* event)
{
    // Any key but a lone modifier during a drag, wherever the focus is and
    // whatever shortcut it may trigger, first ends the drag with the
    // dragged point's values put back: no command sees the moved values.
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        m_dragState.buttonDown && !IsModifierKey(static_cast<QKeyEvent*>(event)->key()))
        AbandonDrag();
    // Keys for a focused child window (the point table, its editors) reach
    // the view's key handling first and then go on to the child. A key the
    // child leaves unhandled travels on up to the view, which must not act
    // on it a second time (a second Delete would delete another point).
    if (event->type() == QEvent::KeyRelease)
        m_childKey = nullptr;
    // Only presses sent to a focused descendant are handled here; the view's own presses reach
    // keyPressEvent directly.
    if (event->type() == QEvent::KeyPress && watched != this && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == QApplication::focusWidget() && isAncestorOf(widget)) {
            PreTranslateKey(static_cast<QKeyEvent*>(event));
            // The event is kept so that keyPressEvent can recognise it if it travels back up
            // unhandled. The next key release clears it, and the base filter still lets the child
            // receive the press.
            m_childKey = event;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void CDataListView::SelectPoint(int point, bool setKind)
{
    // Refresh follows every change. setKind false keeps the selection kind, as the arrow keys
    // need.
    m_pDocument->m_selection.pointIndex = point;
    if (setKind)
        m_pDocument->m_selection.kind = SEL_POINT;
    Refresh();
}

void CDataListView::OnPrevPoint()
{
    const int m = CurrentMember();
    if (m < 0)
        return;
    const int p = m_pDocument->m_selection.pointIndex;
    // There is no move from the first point or from an unset selection.
    if (p > 0 && p <= static_cast<int>(m_pDocument->m_current.members[m].points.size()))
        SelectPoint(p - 1, true);
}

void CDataListView::OnNextPoint()
{
    const int m = CurrentMember();
    if (m < 0)
        return;
    const int p = m_pDocument->m_selection.pointIndex;
    // There is no move past the last point, and an empty member or unset selection does nothing.
    if (p >= 0 && p < static_cast<int>(m_pDocument->m_current.members[m].points.size()) - 1)
        SelectPoint(p + 1, true);
}

// Scrolls vertically just far enough to show the current thumbnail's row. The position is clamped
// between the lowest value that shows the row's bottom and the row's top. Returns true only when
// the bar actually moved.
bool CDataListView::EnsureCurrentThumbVisible()
{
    const RenderState& rs = m_renderState;
    if (rs.viewMode != VIEW_THUMBNAILS || rs.cells.empty() || rs.thumbColumns < 1 || !m_pDocument)
        return false;
    const int p = m_pDocument->m_selection.pointIndex;
    const int count = static_cast<int>(rs.cells.size());
    if (p < 0 || p >= count)
        return false;
    // The row height is the first cell's image height plus the top margin and the name band: at
    // zoom 2, 120 + 10 + 30 = 160.
    const int rowHeight = rs.cells[0].imageRect.Height() + THUMB_TOP_MARGIN + THUMB_NAME_BAND;
    const int n = rs.thumbColumns;
    const int clientHeight = ClientRect().Height();
    // Nothing scrolls when all rows fit in the client height.
    if ((count / n + 1) * rowHeight - clientHeight <= 0)
        return false;
    const int top = (p / n) * rowHeight;
    // With point 9, 4 columns, rows 160 high and a client 400 high, the row is 2, top is 320 and
    // lowest is 80. A position of 0 becomes 80, and one of 500 becomes 320.
    const int lowest = std::max(0, (p / n + 1) * rowHeight - clientHeight);
    if (top < 0 || lowest > top)
        return false;
    const int position = verticalScrollBar()->value();
    const int wanted = std::clamp(position, lowest, top);
    if (wanted == position)
        return false;
    SetScrollPosition(Qt::Vertical, wanted);
    // The bar's own range may limit the move, so the actual value is compared.
    return verticalScrollBar()->value() != position;
}
