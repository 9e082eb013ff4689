/*
 * Finds the window action whose shortcut matches a key pressed in a cell editor by searching the
 * editor's ancestors up to and including its window. The action is then triggered through the
 * event queue.
 */
#include "gridframekeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace {

bool IsTextClipboardKey(const QKeyEvent* key, const QKeySequence& pressed)
{
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Paste))
        return true;
    for (const QKeySequence& k :
         {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_V),
          QKeySequence(Qt::CTRL | Qt::Key_Insert), QKeySequence(Qt::SHIFT | Qt::Key_Insert),
          QKeySequence(Qt::SHIFT | Qt::Key_Delete)})
        if (pressed == k)
            return true;
    return false;
}

}  // namespace

QAction* WindowAcceleratorFor(const QWidget* editor, const QKeyEvent* key)
{
    if (!editor || key->key() == 0 || key->key() == Qt::Key_unknown)
        return nullptr;
    // The keypad flag is dropped so that a key on the numeric pad matches a shortcut written with
    // the main-keyboard key.
    const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    if (IsTextClipboardKey(key, pressed))
        return nullptr;
    for (const QWidget* w = editor->parentWidget(); w; w = w->parentWidget()) {
        for (QAction* action : w->actions()) {
            // A widget-context shortcut fires only while its own widget has the focus, which an
            // ancestor of the editor does not have here.
            if (!action->isEnabled() || action->shortcutContext() == Qt::WidgetShortcut)
                continue;
            if (action->shortcuts().contains(pressed))
                return action;
        }
        if (w->isWindow())
            break;
    }
    return nullptr;
}

void TriggerAfterPostedEvents(QAction* action)
{
    QPointer<QAction> guard(action);
    QMetaObject::invokeMethod(
        action,
        [guard] {
            // The QPointer check skips the call when the action was deleted before the queue
            // reached it.
            if (guard && guard->isEnabled())
                guard->trigger();
        },
        Qt::QueuedConnection);
}
