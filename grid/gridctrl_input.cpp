// CGridCtrl: keyboard and mouse, selection steps, auto-scroll.

#include "gridctrl.h"

#include "gridinplaceedit.h"
#include "virtualkeys.h"

#include <QCursor>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimerEvent>
#include <algorithm>

namespace {
// This id is passed to OnTimer and stored in m_timerId while auto-scroll runs; timerEvent maps the
// QBasicTimer's own id to it.
constexpr int kAutoScrollTimer = 513;
}

// ---- selection steps

void CGridCtrl::ExtendSelection(const CGridCellRef& cell)
{
    // The parent gets the anchor before the permission test, so it hears of the attempt even when
    // selection is off.
    PostToParent(WM_GRID_SELECTING, m_anchorCell.row, m_anchorCell.col);
    if (!m_bAllowSelection)
        return;
    // m_mouseMode chooses the shape of the selection; modes that are not selecting leave it
    // untouched.
    switch (m_mouseMode) {
    case GMM_SELECT_ALL: SelectAllCells(); break;
    case GMM_SELECT_COLUMNS: SelectColumnSpan(cell); break;
    case GMM_SELECT_ROWS: SelectRowSpan(cell); break;
    case GMM_SELECT_CELLS: SelectCellSpan(cell); break;
    default: break;
    }
}

void CGridCtrl::SelectAllCells()
{
    if (!m_bAllowSelection)
        return;
    // Only body cells are selected: rows and columns from the first non-fixed index to the last.
    SelectBlock(GetNumFixedRows(), GetNumFixedCols(), GetNumRows() - 1, GetNumCols() - 1, false);
}

void CGridCtrl::SelectColumnSpan(const CGridCellRef& cell)
{
    // Selects whole body columns between the anchor and cell, in either order. Example: anchor
    // column 5 and cell column 2 select columns 2 to 5 over every body row.
    if (!m_bAllowSelection || cell.col < GetNumFixedCols() || !IsValidCell(cell))
        return;
    SelectBlock(GetNumFixedRows(), std::min(m_anchorCell.col, cell.col), GetNumRows() - 1,
                std::max(m_anchorCell.col, cell.col), false);
}

void CGridCtrl::SelectRowSpan(const CGridCellRef& cell)
{
    if (!m_bAllowSelection || cell.row < GetNumFixedRows() || !IsValidCell(cell))
        return;
    // In list mode with single-row selection, only the row under cell is selected and the anchor
    // is ignored.
    if (m_bListMode && m_bSingleRowSelection)
        SelectBlock(cell.row, GetNumFixedCols(), cell.row, GetNumCols() - 1, false);
    else
        SelectBlock(std::min(m_anchorCell.row, cell.row), GetNumFixedCols(), std::max(m_anchorCell.row, cell.row),
                    GetNumCols() - 1, false);
}

void CGridCtrl::SelectCellSpan(const CGridCellRef& cell)
{
    if (!m_bAllowSelection || cell.row < GetNumFixedRows() || cell.col < GetNumFixedCols() || !IsValidCell(cell))
        return;
    // Selects the rectangle spanned by the anchor and cell. Example: anchor (4,1) and cell (2,3)
    // give rows 2 to 4 and columns 1 to 3.
    SelectBlock(std::min(m_anchorCell.row, cell.row), std::min(m_anchorCell.col, cell.col),
                std::max(m_anchorCell.row, cell.row), std::max(m_anchorCell.col, cell.col), false);
}

void CGridCtrl::OnRowHeaderClick(CGridCellRef& cell)
{
    if (!IsValidCell(cell))
        return;
    // A row in the fixed band, which is the corner when the column is fixed too, turns the click
    // into select-all.
    m_mouseMode = cell.row < GetNumFixedRows() ? GMM_SELECT_ALL : GMM_SELECT_ROWS;
    ExtendSelection(cell);
}

void CGridCtrl::OnColumnHeaderClick(CGridCellRef& cell)
{
    if (!IsValidCell(cell))
        return;
    // List mode (sorting by the header) is never switched on here.
    m_mouseMode = cell.col < GetNumFixedCols() ? GMM_SELECT_ALL : GMM_SELECT_COLUMNS;
    ExtendSelection(cell);
}

// ---- keyboard

bool CGridCtrl::OnKeyDown(unsigned vk, Qt::KeyboardModifiers mods)
{
    // Key_Backtab arrives here with Shift added by keyPressEvent.
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    // Delete posts WM_GRID_DELETEKEY and then falls through, so the switch below can still empty
    // the focus cell.
    if (vk == VK_DELETE) {
        if (shift)
            return false;  // Shift+Delete is the cut key of the frame
        PostToParent(WM_GRID_DELETEKEY, VK_DELETE, 0);
    }
    // Without a valid focus cell, no key moves or edits anything, and the Ctrl shortcuts are
    // skipped too.
    if (!IsValidCell(m_focusCell))
        return false;
    // next starts at the focus and is moved by the switch. The block at the end acts only if it
    // changed.
    CGridCellRef next = m_focusCell;
    bool wrapped = false;
    // The Ctrl shortcuts run here; the default case below then reports them as handled.
    if (ctrl) {
        switch (vk) {
        case 'A': OnSelectAllCmd(); break;
        case 'C': OnCopyCmd(); break;
        case 'V': OnPasteCmd(); break;
        case 'X': OnCutCmd(); break;
        default: break;
        }
    }
    const int fixedRows = GetNumFixedRows(), fixedCols = GetNumFixedCols();
    const int lastRow = GetNumRows() - 1, lastCol = GetNumCols() - 1;
    bool handled = true;
    // Each move stays within the body: rows fixedRows..lastRow and columns fixedCols..lastCol.
    switch (vk) {
    case VK_TAB:
        // Example: with fixedCols 1 and lastCol 6, Tab at (4,6) wraps to (5,1) and sets wrapped.
        // Tab at the last body cell is reported unhandled.
        if (!shift) {
            if (next.col < lastCol)
                ++next.col;
            else if (next.row < lastRow) {
                ++next.row;
                next.col = fixedCols;
                wrapped = true;
            } else
                handled = false;
        } else {
            if (next.col > fixedCols)
                --next.col;
            else if (next.row > fixedRows) {
                --next.row;
                next.col = lastCol;
                wrapped = true;
            } else
                handled = false;
        }
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        // The view scrolls first, and the focus then moves by as many rows as the top body row
        // moved. If the view did not move, the focus jumps to the first or last body row. Example:
        // the top row goes from 10 to 30 and focus at 15 becomes 35, capped at lastRow.
        const int top = GetTopLeftBodyCell().row;
        OnVScroll(vk == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN);
        const int d = GetTopLeftBodyCell().row - top;
        if (vk == VK_PRIOR)
            next.row = d != 0 ? std::max(next.row + d, fixedRows) : fixedRows;
        else
            next.row = d != 0 ? std::min(next.row + d, lastRow) : lastRow;
        break;
    }
    case VK_END:
        OnVScroll(SB_BOTTOM);
        next.row = lastRow;
        break;
    case VK_HOME:
        OnVScroll(SB_TOP);
        next.row = fixedRows;
        break;
    case VK_LEFT:
        if (next.col > fixedCols)
            --next.col;
        break;
    case VK_UP:
        if (next.row > fixedRows) {
            --next.row;
            // WM_GRID_ROWCHANGED is posted only when the row actually changes.
            PostToParent(WM_GRID_ROWCHANGED, next.row, next.col);
        }
        break;
    case VK_RIGHT:
        if (next.col < lastCol)
            ++next.col;
        break;
    case VK_DOWN:
        if (next.row < lastRow) {
            ++next.row;
            PostToParent(WM_GRID_ROWCHANGED, next.row, next.col);
        }
        break;
    case VK_DELETE:
        // An editable cell is emptied with the same begin and end notifications an editor sends,
        // and is marked modified.
        if (CanEditCell(m_focusCell)) {
            NotifyParent(m_focusCell.row, m_focusCell.col, GRIDN_BEGINEDIT);
            SetCellText(m_focusCell.row, m_focusCell.col, QString());
            MarkModified(true, m_focusCell.row, m_focusCell.col);
            NotifyParent(m_focusCell.row, m_focusCell.col, GRIDN_ENDEDIT);
            RepaintCell(m_focusCell);
        }
        break;
    default:
        // Keys not listed count as handled only for the four Ctrl shortcuts dispatched above.
        handled = ctrl && (vk == 'A' || vk == 'C' || vk == 'V' || vk == 'X');
        break;
    }

    if (next != m_focusCell) {
        // Keys select only while no mouse action runs. The mode is set just long enough for
        // ExtendSelection to choose rows or cells, and is then reset.
        if (m_mouseMode == GMM_IDLE) {
            m_prevSelectedCells.clear();
            m_mouseMode = m_bListMode ? GMM_SELECT_ROWS : GMM_SELECT_CELLS;
            // Plain moves and Tab re-anchor at the new cell, so the selection shrinks to it. Shift
            // with an arrow keeps the anchor and grows the block.
            if (!shift || vk == VK_TAB)
                m_anchorCell = next;
            ExtendSelection(next);
            m_mouseMode = GMM_IDLE;
        }
        SetCurrentCell(next);
        // After ScrollToCell, one more line is stepped in the direction of travel. A wrapped Tab
        // also moves the horizontal scroll to the start, or to m_hScrollMax, to match the column
        // it landed in.
        if (!IsCellOnScreen(next)) {
            ScrollToCell(next);
            switch (vk) {
            case VK_TAB:
                if (!shift) {
                    if (wrapped) {
                        OnVScroll(SB_LINEDOWN);
                        SetScrollPosition(SB_HORZ, 0, true);
                    } else
                        OnHScroll(SB_LINERIGHT);
                } else {
                    if (wrapped) {
                        OnVScroll(SB_LINEUP);
                        SetScrollPosition(SB_HORZ, m_hScrollMax, true);
                    } else
                        OnHScroll(SB_LINELEFT);
                }
                break;
            case VK_LEFT: OnHScroll(SB_LINELEFT); break;
            case VK_UP: OnVScroll(SB_LINEUP); break;
            case VK_RIGHT: OnHScroll(SB_LINERIGHT); break;
            case VK_DOWN: OnVScroll(SB_LINEDOWN); break;
            default: break;
            }
            Invalidate();
        }
    }
    return handled;
}

void CGridCtrl::OnChar(unsigned ch, Qt::KeyboardModifiers mods)
{
    // Typing opens the editor on the focus cell with that character. This is skipped when Ctrl is
    // held, during a mouse action, or for Tab when m_bHandleTab is set.
    if (!(mods & Qt::ControlModifier) && m_mouseMode == GMM_IDLE && !(m_bHandleTab && ch == VK_TAB))
        BeginCellEdit(m_focusCell.row, m_focusCell.col, ch);
}

void CGridCtrl::keyPressEvent(QKeyEvent* e)
{
    unsigned vk = VirtualKeyFromQtKey(e->key());
    Qt::KeyboardModifiers mods = e->modifiers();
    if (e->key() == Qt::Key_Backtab)
        mods |= Qt::ShiftModifier;
    // A key with no virtual-key mapping (0) skips OnKeyDown, but its text can still reach OnChar.
    const bool handled = vk != 0 && OnKeyDown(vk, mods);
    // The character of the key (what WM_CHAR would carry): printable
    // characters and Backspace, Tab, Return, Esc. Delete carries none, even
    // where the window system gives it the text "\x7f".
    const QString text = e->text();
    unsigned ch = text.isEmpty() ? 0 : text.at(0).unicode();
    // These keys carry their virtual-key code as the character, whatever text the event holds.
    if (vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK)
        ch = vk;
    if (vk == VK_DELETE || ch == 0x7F)
        ch = 0;
    // Control characters below 0x20, other than these four, are dropped.
    const bool isChar = ch >= 0x20 || ch == VK_TAB || ch == VK_RETURN || ch == VK_ESCAPE || ch == VK_BACK;
    // Ctrl or Alt combinations never open the editor.
    if (isChar && !(mods & (Qt::ControlModifier | Qt::AltModifier)))
        OnChar(ch, mods);
    // The key is ignored only when neither path used it, so Qt can pass it on to the parent
    // widget.
    if (handled || isChar)
        e->accept();
    else
        e->ignore();
}

void CGridCtrl::inputMethodEvent(QInputMethodEvent* e)
{
    // Text committed by an input method opens the editor like typing does.
    const QString text = e->commitString();
    // Only when no editor is open, the first character opens one through OnChar. The rest of the
    // text is then sent to the new editor as its own commit. If OnChar opened no editor, the rest
    // is dropped.
    if (!text.isEmpty() && !m_textEditor) {
        OnChar(text.at(0).unicode(), Qt::NoModifier);
        if (m_textEditor && text.size() > 1) {
            QInputMethodEvent rest;
            rest.setCommitString(text.mid(1));
            QCoreApplication::sendEvent(m_textEditor, &rest);
        }
    }
    e->accept();
}

// ---- mouse

void CGridCtrl::TakeFocus()
{
    // Focus comes first, and then any open editor is told to finish before the press acts on
    // another cell.
    setFocus();
    if (m_textEditor)
        m_textEditor->FinishEdit();
}

void CGridCtrl::KillAutoScroll()
{
    m_autoScrollTimer.stop();
    // A zero m_timerId marks auto-scroll as stopped; OnCaptureChanged tests it.
    m_timerId = 0;
}

void CGridCtrl::OnLButtonDown(QPoint point, Qt::KeyboardModifiers mods)
{
    // The focus state is read before TakeFocus. A drag can start only when the grid already had
    // focus, so the first click into an unfocused grid selects instead.
    const bool hadFocus = hasFocus();
    CommitPickers();
    m_downPoint = point;
    m_downCell = HitTestCell(point, true);
    if (!IsValidCell(m_downCell))
        return;
    // Shift keeps the old focus cell as the anchor, so the selection stretches from it.
    m_anchorCell = (mods & Qt::ShiftModifier) ? m_focusCell : m_downCell;
    TakeFocus();
    // A press on the focus cell tries to edit it. If that row is the top row of the selected
    // range, editing waits for the release and no selection or capture starts.
    if (m_downCell == m_focusCell) {
        BeginCellEdit(m_focusCell.row, m_focusCell.col, VK_LBUTTON);
        if (m_focusCell.row == GetSelectedRange().minRow) {
            m_mouseMode = GMM_EDIT_ON_RELEASE;
            return;
        }
    } else if (m_mouseMode != GMM_OVER_COL_DIVIDER && m_mouseMode != GMM_OVER_ROW_DIVIDER) {
        // Clearing first makes the next call notify and repaint even when the clamped cell equals
        // the old focus. Example: with one fixed row and focus at (1,2), a press on header (0,2)
        // clamps to (1,2).
        SetCurrentCell(-1, -1);
        SetCurrentCell(std::max(m_downCell.row, GetNumFixedRows()), std::max(m_downCell.col, GetNumFixedCols()));
    }
    PostToParent(WM_GRID_LBUTTONDOWN, m_downCell.row, m_downCell.col);
    // A press on a selected cell waits for movement. OnMouseMove starts the drag, and a release
    // without moving clears the selection and focus.
    if (m_bAllowDragDrop && hadFocus && (GetCellState(m_downCell.row, m_downCell.col) & GRIDSTATE_SELECTED)) {
        m_mouseMode = GMM_DRAG_PENDING;
        return;
    }
    m_bCapture = true;
    // The divider modes usually come from HoverAt before the press; this sets them for a press
    // that had no prior move.
    if (m_mouseMode == GMM_IDLE) {
        if (m_bAllowColResize && IsOnColumnDivider(point)) {
            viewport()->setCursor(Qt::SizeHorCursor);
            m_mouseMode = GMM_OVER_COL_DIVIDER;
        } else if (m_bAllowRowResize && IsOnRowDivider(point)) {
            viewport()->setCursor(Qt::SizeVerCursor);
            m_mouseMode = GMM_OVER_ROW_DIVIDER;
        }
    }
    const QSize client = ClientSize();
    QPoint origin;
    // A press within m_dividerRange pixels of a column's left edge belongs to the divider of the
    // column on its left, which is the one resized. Example: with the left edge at 100 and a range
    // of 4, a press at 103 picks the previous column. m_sizingMin, that column's left edge, keeps
    // the width set on release from going below zero.
    if (m_mouseMode == GMM_OVER_COL_DIVIDER) {
        m_mouseMode = GMM_SIZING_COL;
        if (!GetCellTopLeft(0, m_downCell.col, &origin))
            return;
        SetSizingLine(QRect(point.x(), 0, 2, client.height()));
        if (point.x() - origin.x() <= m_dividerRange) {
            --m_downCell.col;
            if (!GetCellTopLeft(0, m_downCell.col, &origin))
                return;
        }
        m_sizingMin = origin.x();
    } else if (m_mouseMode == GMM_OVER_ROW_DIVIDER) {
        m_mouseMode = GMM_SIZING_ROW;
        if (!GetCellTopLeft(m_downCell, &origin))
            return;
        SetSizingLine(QRect(0, point.y(), client.width(), 2));
        if (point.y() - origin.y() <= m_dividerRange) {
            --m_downCell.row;
            if (!GetCellTopLeft(m_downCell.row, 0, &origin))
                return;
        }
        m_sizingMin = origin.y();
    } else {
        // Ctrl keeps the current selection in m_prevSelectedCells, so SelectBlock adds the new
        // block to it.
        m_prevSelectedCells.clear();
        if (mods & Qt::ControlModifier)
            m_prevSelectedCells = m_selectedCells;
        // A press in a fixed row selects columns, a press in a fixed column selects rows, and any
        // other press selects cells, or rows in list mode.
        if (m_downCell.row < GetNumFixedRows())
            OnColumnHeaderClick(m_downCell);
        else if (m_downCell.col < GetNumFixedCols())
            OnRowHeaderClick(m_downCell);
        else {
            m_mouseMode = m_bListMode ? GMM_SELECT_ROWS : GMM_SELECT_CELLS;
            ExtendSelection(m_downCell);
        }
        // Auto-scroll runs while the button is held; OnLButtonUp, OnRButtonUp or OnCaptureChanged
        // stop it.
        m_autoScrollTimer.start(m_autoScrollMs, this);
        m_timerId = kAutoScrollTimer;
    }
    m_lastPoint = point;
    Invalidate();
}

void CGridCtrl::OnLButtonUp(QPoint point)
{
    // Capture and the timer end before the mode is acted on.
    if (m_bCapture) {
        m_bCapture = false;
        m_bRightCapture = false;
        KillAutoScroll();
    }
    QPoint origin;
    switch (m_mouseMode) {
    case GMM_EDIT_ON_RELEASE:
        BeginCellEdit(m_focusCell.row, m_focusCell.col, VK_LBUTTON);
        break;
    case GMM_DRAG_PENDING:
        ClearSelection();
        break;
    case GMM_SIZING_COL:
        SetSizingLine(QRect());
        // A release at the press point leaves the size unchanged.
        if (point != m_downPoint) {
            if (!GetCellTopLeft(m_downCell, &origin))
                return;
            // The width runs from the column's left edge to the release x, which is held at
            // m_sizingMin or more.
            SetColWidth(m_downCell.col, std::max(point.x(), m_sizingMin) - origin.x(), 1);
            RecalcScrollBars();
            Invalidate();
        }
        break;
    case GMM_SIZING_ROW:
        SetSizingLine(QRect());
        if (point != m_downPoint) {
            if (!GetCellTopLeft(m_downCell, &origin))
                return;
            ResizeRow(m_downCell.row, std::max(point.y(), m_sizingMin) - origin.y());
            RecalcScrollBars();
            Invalidate();
        }
        break;
    default:
        break;
    }
    // Every release that gets here leaves the grid idle with the arrow cursor.
    m_mouseMode = GMM_IDLE;
    viewport()->setCursor(Qt::ArrowCursor);
    // Releasing the capture moves the pointer over the grid again.
    HoverAt(point);
}

void CGridCtrl::OnLButtonDblClk(QPoint point)
{
    // The posted cell is that of the preceding press, m_downCell, not the cell under point.
    PostToParent(WM_GRID_DBLCLK, m_downCell.row, m_downCell.col);
    QPoint origin;
    // A double click on a divider fits the column to its text. The same left-edge rule as in
    // OnLButtonDown picks the column on the left.
    if (m_mouseMode == GMM_OVER_COL_DIVIDER) {
        CGridCellRef cell = HitTestCell(point, true);
        if (!GetCellTopLeft(0, cell.col, &origin))
            return;
        if (point.x() - origin.x() <= m_dividerRange)
            --cell.col;
        FitColumnToText(cell.col);
        Invalidate();
    } else if (m_mouseMode == GMM_OVER_ROW_DIVIDER) {
        CGridCellRef cell = HitTestCell(point, true);
        if (!GetCellTopLeft(cell.row, 0, &origin))
            return;
        if (point.y() - origin.y() <= m_dividerRange)
            --cell.row;
        FitRowToText(cell.row);
        Invalidate();
    } else if (m_mouseMode == GMM_IDLE) {
        // Only body cells open the editor, on the focus cell that the first press set.
        if (IsValidCell(m_downCell) && m_downCell.row >= GetNumFixedRows() && m_downCell.col >= GetNumFixedCols())
            BeginCellEdit(m_focusCell.row, m_focusCell.col, VK_LBUTTON);
    }
}

void CGridCtrl::HoverAt(QPoint point)
{
    // Points outside the client area are ignored entirely, title tip included.
    if (!QRect(QPoint(0, 0), ClientSize()).contains(point))
        return;
    // Divider hover is kept in m_mouseMode so that the next press starts resizing. The cursor
    // changes only when the mode changes.
    if (m_bAllowColResize && IsOnColumnDivider(point)) {
        if (m_mouseMode != GMM_OVER_COL_DIVIDER)
            viewport()->setCursor(Qt::SizeHorCursor);
        m_mouseMode = GMM_OVER_COL_DIVIDER;
    } else if (m_bAllowRowResize && IsOnRowDivider(point)) {
        if (m_mouseMode != GMM_OVER_ROW_DIVIDER)
            viewport()->setCursor(Qt::SizeVerCursor);
        m_mouseMode = GMM_OVER_ROW_DIVIDER;
    } else if (m_mouseMode != GMM_IDLE) {
        viewport()->setCursor(Qt::ArrowCursor);
        m_mouseMode = GMM_IDLE;
    }
    ShowTitleTipAt(point);
    m_lastPoint = point;
}

void CGridCtrl::OnMouseMove(QPoint point, Qt::MouseButtons buttons)
{
    // Outside the client area, moves count only while a drag runs.
    if (m_mouseMode != GMM_DRAGGING && !QRect(QPoint(0, 0), ClientSize()).contains(point))
        return;
    const bool leftDown = buttons & Qt::LeftButton;
    // Without the left button, or with it but no action running, a move is just a hover.
    if (!leftDown || m_mouseMode == GMM_IDLE) {
        HoverAt(point);
        return;
    }
    if (!IsValidCell(m_downCell)) {
        m_lastPoint = point;
        return;
    }
    // CommitPickers is called once the pointer leaves the cell at m_editRow, m_editCol.
    if (HitTestCell(point, true) != CGridCellRef(m_editRow, m_editCol))
        CommitPickers();
    const QSize client = ClientSize();
    switch (m_mouseMode) {
    case GMM_SELECT_COLUMNS:
    case GMM_SELECT_ROWS:
    case GMM_SELECT_CELLS: {
        const CGridCellRef cell = HitTestCell(point, true);
        if (!IsValidCell(cell))
            return;
        // Selection follows the pointer only into a new cell. A fixed cell extends the selection
        // but does not take focus.
        if (cell != m_focusCell) {
            ExtendSelection(cell);
            if (cell.row >= GetNumFixedRows() && cell.col >= GetNumFixedCols())
                SetCurrentCell(cell);
        }
        break;
    }
    case GMM_SIZING_ROW:
        SetSizingLine(QRect(0, point.y(), client.width(), 2));
        break;
    case GMM_SIZING_COL:
        SetSizingLine(QRect(point.x(), 0, 2, client.height()));
        break;
    case GMM_DRAG_PENDING:
        // Any move with the button held starts the pending drag; this code sets no distance
        // threshold.
        StartDrag();
        break;
    default:
        break;
    }
    m_lastPoint = point;
}

void CGridCtrl::OnRButtonDown(QPoint point, Qt::KeyboardModifiers mods)
{
    // A right press runs the full left-press logic, then marks the capture as right-button so that
    // its own release ends it.
    OnLButtonDown(point, mods);
    if (m_bCapture)
        m_bRightCapture = true;
    // Client coordinates are posted, not a cell.
    PostToParent(WM_GRID_RBUTTONDOWN, point.x(), point.y());
}

void CGridCtrl::OnRButtonUp(QPoint)
{
    // The right press ends with its own release: no timer and no selecting
    // mode are left behind.
    if (!m_bRightCapture)
        return;
    // Unlike a left release, no resize or edit is applied; the sizing line is only removed.
    m_bRightCapture = false;
    m_bCapture = false;
    KillAutoScroll();
    SetSizingLine(QRect());
    m_mouseMode = GMM_IDLE;
    viewport()->setCursor(Qt::ArrowCursor);
}

void CGridCtrl::OnCaptureChanged()
{
    // Losing capture mid-action stops the timer and the guide line. Only a drag mode returns to
    // idle; the other modes keep m_mouseMode.
    if (!m_bCapture)
        return;
    m_bCapture = false;
    m_bRightCapture = false;
    if (m_timerId)
        KillAutoScroll();
    if (m_mouseMode == GMM_DRAGGING)
        m_mouseMode = GMM_IDLE;
    SetSizingLine(QRect());  // a guide line lasts only while the grid has the mouse
}

bool CGridCtrl::GetCursorClientPos(QPoint* pt) const
{
    *pt = viewport()->mapFromGlobal(QCursor::pos());
    return true;
}

void CGridCtrl::OnTimer(int id)
{
    // Each tick with the pointer past an edge steps the focus one row or column like an arrow key.
    // The selection is then extended to the cell at that edge. Example: with fixed rows 20 pixels
    // high and the pointer at y=-5, VK_UP is sent and the hit test is made at y=21.
    if (id != kAutoScrollTimer)
        return;
    QPoint pt;
    if (!GetCursorClientPos(&pt))
        return;
    const QSize client = ClientSize();
    const int fh = GetFixedRowsHeight(), fw = GetFixedColsWidth();
    // The live modifiers are passed on, so OnKeyDown sees Shift and Ctrl as they are held now.
    const Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
    if (pt.y() > client.height()) {
        OnKeyDown(VK_DOWN, mods);
        pt.setX(std::clamp(pt.x(), 0, client.width()));
        pt.setY(client.height());
        ExtendSelection(HitTestCell(pt, true));
    } else if (pt.y() < fh) {
        OnKeyDown(VK_UP, mods);
        pt.setX(std::clamp(pt.x(), 0, client.width()));
        pt.setY(fh + 1);
        ExtendSelection(HitTestCell(pt, true));
    }
    // The pointer is read again after the vertical step, so a corner position scrolls both ways in
    // one tick.
    if (!GetCursorClientPos(&pt))
        return;
    if (pt.x() > client.width()) {
        OnKeyDown(VK_RIGHT, mods);
        pt.setY(std::clamp(pt.y(), 0, client.height()));
        pt.setX(client.width());
        ExtendSelection(HitTestCell(pt, true));
    } else if (pt.x() < fw) {
        OnKeyDown(VK_LEFT, mods);
        pt.setY(std::clamp(pt.y(), 0, client.height()));
        pt.setX(fw + 1);
        ExtendSelection(HitTestCell(pt, true));
    }
}

void CGridCtrl::timerEvent(QTimerEvent* e)
{
    // Other timers go to the base class.
    if (e->timerId() == m_autoScrollTimer.timerId())
        OnTimer(kAutoScrollTimer);
    else
        QAbstractScrollArea::timerEvent(e);
}

void CGridCtrl::mousePressEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    if (e->button() == Qt::LeftButton)
        OnLButtonDown(pt, e->modifiers());
    else if (e->button() == Qt::RightButton)
        OnRButtonDown(pt, e->modifiers());
    // Middle and other buttons are accepted but do nothing.
    e->accept();
}

void CGridCtrl::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    if (e->button() == Qt::LeftButton)
        OnLButtonUp(pt);
    else if (e->button() == Qt::RightButton)
        OnRButtonUp(pt);
    e->accept();
}

void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a right double click does nothing in the grid.
    if (e->button() == Qt::LeftButton)
        OnLButtonDblClk(e->position().toPoint());
    e->accept();
}

void CGridCtrl::mouseMoveEvent(QMouseEvent* e)
{
    OnMouseMove(e->position().toPoint(), e->buttons());
    e->accept();
}
