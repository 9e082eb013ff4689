#pragma once
// CGridDropTarget: takes the drag-and-drop events of one grid's window and
// hands them to the grid's HandleDrag* and HandleDrop. One per grid,
// attached once when the grid's window is created.

#include <QObject>
#include <QPoint>

class CGridCtrl;
class QMimeData;
class QWidget;

// The effect a drop over an editable cell takes: a copy with Ctrl held,
// else a move.
Qt::DropAction DropEffectForKeys(Qt::KeyboardModifiers keyState);

class CGridDropTarget : public QObject {
public:
    // Registers the grid's window as a drop target; false when this target
    // is already registered or there is no grid.
    bool AttachGrid(CGridCtrl* grid);
    // The window stops taking drops.
    void Revoke();
    bool IsRegistered() const { return m_bIsRegistered; }

    // The effects answered for `window` (the grid's client window, or any
    // other). Modifiers stand for the key state: Ctrl asks for a copy.
    Qt::DropAction OnDragEnter(QWidget* window, const QMimeData* data, Qt::KeyboardModifiers keyState, QPoint point);
    Qt::DropAction OnDragOver(QWidget* window, const QMimeData* data, Qt::KeyboardModifiers keyState, QPoint point);
    bool OnDrop(QWidget* window, const QMimeData* data, Qt::DropAction effect, QPoint point);
    void OnDragLeave(QWidget* window);
    // Never asks for scrolling.
    Qt::DropAction OnDragScroll(QWidget* window, Qt::KeyboardModifiers keyState, QPoint point);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool IsGridWindow(const QWidget* window) const;

    CGridCtrl* m_pTargetGrid = nullptr;
    bool m_bIsRegistered = false;
};
