#pragma once
// The window's accelerators while a cell editor has the keyboard: they come
// before the editor's own keys. The editor ends first (its value stored as
// a click elsewhere would store it) and the window's command runs after
// that store. Copy, cut and paste keys stay with the editor's text, since
// the grid's own copy, cut and paste commands would find no selection in a
// table that does not allow one.

class QAction;
class QKeyEvent;
class QWidget;

// The enabled shortcut action of the editor's window (its own actions or
// those of a widget between the editor and the window) that this key press
// would trigger; none for the copy, cut and paste keys and for keys no
// action takes.
QAction* WindowAcceleratorFor(const QWidget* editor, const QKeyEvent* key);

// Triggers the action once the events posted so far have been handled, so
// the report of the editor that just ended is read back first.
void TriggerAfterPostedEvents(QAction* action);
