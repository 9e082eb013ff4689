/*
 * A line edit placed over one grid cell that takes every key but the window's accelerators, grows
 * to the right with its text, and reports its result once. The key that began the edit sets where
 * the caret starts, what is selected and whether arrows end the edit. Ending keys go through
 * EndWithKey, which records the key and modifiers before FinishEdit sends GRIDN_ENDEDIT through
 * OnTextEditorEnd.
 */
#include "gridinplaceedit.h"

#include "gridctrl.h"
#include "gridframekeys.h"
#include "virtualkeys.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <algorithm>

CGridInPlaceEdit::CGridInPlaceEdit(CGridCtrl* grid, const QRect& rect, Qt::Alignment align, unsigned id, int row,
                                   int col, const QString& initialText, unsigned firstKey)
    : QLineEdit(grid->viewport()),
      m_grid(grid),
      m_id(id),
      m_row(row),
      m_col(col),
      m_initialText(initialText),
      m_bExitOnArrows(firstKey != VK_LBUTTON),
      m_rect(rect)
{
    setObjectName(QStringLiteral("CGridInPlaceEdit"));
    setAlignment(align | Qt::AlignVCenter);
    setFrame(true);
    setFont(grid->font());
    setGeometry(m_rect);
    setText(initialText);
    show();
    setFocus();
    // A click or Return keeps the text with the caret at its end, and Backspace also removes the
    // last character. The navigation keys select the whole text, and any other key replaces the
    // selected text with that character.
    if (firstKey == VK_LBUTTON || firstKey == VK_RETURN) {
        end(false);
    } else if (firstKey == VK_BACK) {
        end(false);
        OnChar(VK_BACK);
    } else if (firstKey == VK_TAB || firstKey == VK_SPACE || (firstKey >= VK_PRIOR && firstKey <= VK_DOWN)) {
        selectAll();
    } else {
        selectAll();
        OnChar(firstKey);
    }
}

bool CGridInPlaceEdit::event(QEvent* e)
{
    // Every key but the window's accelerators is the editor's: Tab does not
    // move the focus, Alt+letter does not reach menus. An accelerator comes
    // here as a key press too, so that the editor ends before its command.
    if (e->type() == QEvent::ShortcutOverride) {
        e->accept();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Tab and Backtab go straight to keyPressEvent, since QWidget::event would use them to
        // move the focus.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QLineEdit::event(e);
}

void CGridInPlaceEdit::keyPressEvent(QKeyEvent* e)
{
    if (QAction* accelerator = WindowAcceleratorFor(this, e)) {
        // Ends the edit, then runs the window's command once the grid's
        // report of the stored text has been read back.
        e->accept();
        FinishEdit();
        TriggerAfterPostedEvents(accelerator);
        return;
    }
    const unsigned vk = VirtualKeyFromQtKey(e->key());
    Qt::KeyboardModifiers mods = e->modifiers();
    // Backtab arrives as a key of its own, so Shift is added to carry the backward direction to
    // the grid.
    if (e->key() == Qt::Key_Backtab)
        mods |= Qt::ShiftModifier;
    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier)) {
        e->accept();  // Alt+letter is swallowed
        return;
    }
    switch (vk) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (m_bExitOnArrows || (mods & Qt::ControlModifier)) {
            EndWithKey(vk, mods);
            return;
        }
        // When the edit does not end, Up, Down and the page keys do nothing, and only Left and
        // Right move the caret.
        if (vk == VK_LEFT || vk == VK_RIGHT)
            QLineEdit::keyPressEvent(e);
        return;
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
        m_lastModifiers = mods;
        OnChar(vk);
        return;
    default:
        break;
    }
    QLineEdit::keyPressEvent(e);
    if (!e->text().isEmpty())
        GrowToText();
}

void CGridInPlaceEdit::OnChar(unsigned ch)
{
    switch (ch) {
    case VK_TAB:
    case VK_RETURN:
        EndWithKey(ch, m_lastModifiers);
        return;
    case VK_ESCAPE:
        // The initial text is put back before the end, so the grid receives the old value.
        setText(m_initialText);
        EndWithKey(ch, m_lastModifiers);
        return;
    case VK_BACK:
        backspace();
        break;
    default:
        insert(QString(QChar(static_cast<char16_t>(ch))));
        break;
    }
    GrowToText();
}

void CGridInPlaceEdit::EndWithKey(unsigned key, Qt::KeyboardModifiers mods)
{
    m_lastKey = key;
    m_lastModifiers = mods;
    FinishEdit();
}

void CGridInPlaceEdit::GrowToText()
{
    const int w = fontMetrics().horizontalAdvance(text() + QStringLiteral("  "));
    // The editor only grows, and its right edge stops at the grid's client width. With left 100,
    // width 80, client width 400 and text 350 wide, the new width is min(350, 300) = 300.
    if (w <= m_rect.width() || !m_grid)
        return;
    const int clientRight = m_grid->ClientSize().width();
    m_rect.setWidth(std::max(m_rect.width(), std::min(w, clientRight - m_rect.left())));
    setGeometry(m_rect);
}

void CGridInPlaceEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // A popup, such as the editor's context menu, takes the focus without ending the edit.
    if (e->reason() != Qt::PopupFocusReason)
        FinishEdit();
}

void CGridInPlaceEdit::inputMethodEvent(QInputMethodEvent* e)
{
    QLineEdit::inputMethodEvent(e);
    if (!e->commitString().isEmpty())
        GrowToText();
}

void CGridInPlaceEdit::FinishEdit()
{
    // OnTextEditorEnd can move the focus, and the resulting focus-out would call this again.
    if (m_finished)
        return;
    m_finished = true;
    GridEditNotify nm;
    nm.hwndFrom = this;
    nm.idFrom = m_id;
    nm.code = GRIDN_ENDEDIT;
    nm.item.mask = GRIDITEM_TEXT | GRIDITEM_DATA;
    nm.item.row = m_row;
    nm.item.col = m_col;
    nm.item.text = text();
    nm.item.data = static_cast<int32_t>(m_lastKey);
    nm.modifiers = m_lastModifiers;
    const bool hadFocus = hasFocus();
    if (m_grid)
        m_grid->OnTextEditorEnd(nm);
    // The focus goes back to the grid unless a following editor took it.
    if (hadFocus && hasFocus() && m_grid)
        m_grid->setFocus();
    hide();
    // Deleted later rather than at once, since this can run inside the editor's own event
    // handlers.
    deleteLater();
}
