/*
 * Routes the Qt drag-and-drop events of one grid's viewport to the grid's HandleDragEnter,
 * HandleDragOver, HandleDrop and HandleDragLeave. AttachGrid installs this object as an event
 * filter on the viewport and turns on drops there, and Revoke undoes both. eventFilter turns each
 * drag event into an On* call. Each On* call first checks that the event's widget is the attached
 * grid's viewport, and answers with no effect when it is not. The drop effect comes from the key
 * state: Ctrl held gives a copy, anything else a move.
 */
#include "griddroptarget.h"

#include "gridctrl.h"

#include <QDropEvent>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcGrid)

Qt::DropAction DropEffectForKeys(Qt::KeyboardModifiers keyState)
{
    // Only the Ctrl bit is tested, so Shift or Alt held alone still gives a move.
    return (keyState & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
}

bool CGridDropTarget::AttachGrid(CGridCtrl* grid)
{
    // A second attach is refused while this target is registered, so one target never filters two
    // viewports at once.
    if (m_bIsRegistered || !grid)
        return false;
    m_pTargetGrid = grid;
    QWidget* window = grid->viewport();
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    m_bIsRegistered = true;
    return true;
}

void CGridDropTarget::Revoke()
{
    m_bIsRegistered = false;
    if (m_pTargetGrid) {
        m_pTargetGrid->viewport()->removeEventFilter(this);
        m_pTargetGrid->viewport()->setAcceptDrops(false);
    }
}

bool CGridDropTarget::IsGridWindow(const QWidget* window) const
{
    // Events of any other widget count as not the grid's, including the grid widget itself as
    // distinct from its viewport.
    return m_pTargetGrid && window && window == m_pTargetGrid->viewport();
}

Qt::DropAction CGridDropTarget::OnDragEnter(QWidget* window, const QMimeData* data, Qt::KeyboardModifiers keyState,
                                            QPoint point)
{
    qCDebug(lcGrid, "In CGridDropTarget::OnDragEnter");
    if (!IsGridWindow(window))
        return Qt::IgnoreAction;
    return m_pTargetGrid->HandleDragEnter(data, keyState, point);
}

Qt::DropAction CGridDropTarget::OnDragOver(QWidget* window, const QMimeData* data, Qt::KeyboardModifiers keyState,
                                           QPoint point)
{
    if (!IsGridWindow(window))
        return Qt::IgnoreAction;
    return m_pTargetGrid->HandleDragOver(data, keyState, point);
}

bool CGridDropTarget::OnDrop(QWidget* window, const QMimeData* data, Qt::DropAction effect, QPoint point)
{
    qCDebug(lcGrid, "In CGridDropTarget::OnDrop");
    if (!IsGridWindow(window))
        return false;
    return m_pTargetGrid->HandleDrop(data, effect, point);
}

void CGridDropTarget::OnDragLeave(QWidget* window)
{
    qCDebug(lcGrid, "In CGridDropTarget::OnDragLeave");
    if (IsGridWindow(window))
        m_pTargetGrid->HandleDragLeave();
}

Qt::DropAction CGridDropTarget::OnDragScroll(QWidget* window, Qt::KeyboardModifiers keyState, QPoint)
{
    return IsGridWindow(window) ? DropEffectForKeys(keyState) : Qt::IgnoreAction;
}

bool CGridDropTarget::eventFilter(QObject* watched, QEvent* e)
{
    auto* window = qobject_cast<QWidget*>(watched);
    switch (e->type()) {
    case QEvent::DragEnter: {
        auto* ev = static_cast<QDragEnterEvent*>(e);
        const Qt::DropAction effect =
            OnDragEnter(window, ev->mimeData(), ev->modifiers(), ev->position().toPoint());
        // The enter is taken whatever the effect, so that the moves over
        // other cells keep coming.
        ev->setDropAction(effect);
        ev->accept();
        return true;
    }
    case QEvent::DragMove: {
        auto* ev = static_cast<QDragMoveEvent*>(e);
        const QPoint pt = ev->position().toPoint();
        OnDragScroll(window, ev->modifiers(), pt);
        const Qt::DropAction effect = OnDragOver(window, ev->mimeData(), ev->modifiers(), pt);
        // An ignored move tells Qt that the point under the cursor takes no drop.
        if (effect == Qt::IgnoreAction) {
            ev->ignore();
        } else {
            ev->setDropAction(effect);
            ev->accept();
        }
        return true;
    }
    case QEvent::DragLeave:
        OnDragLeave(window);
        // The leave is consumed too, so like the other drag events it never reaches the viewport's
        // own handlers.
        return true;
    case QEvent::Drop: {
        auto* ev = static_cast<QDropEvent*>(e);
        // The effect is read from the modifiers at the moment of the drop, not taken from what the
        // last move answered.
        const Qt::DropAction effect = DropEffectForKeys(ev->modifiers());
        // A drop that pastes nothing is refused, so a moving source keeps
        // its text.
        if (OnDrop(window, ev->mimeData(), effect, ev->position().toPoint())) {
            ev->setDropAction(effect);
            ev->accept();
        } else {
            ev->setDropAction(Qt::IgnoreAction);
            ev->ignore();
        }
        return true;
    }
    default: return QObject::eventFilter(watched, e);
    }
}
