#pragma once
// Hands a local file or folder to the desktop's default application, as
// the shell's "open" verb does; when nothing opens it, the user is told
// where it is.

#include <QString>
#include <functional>

class QObject;
class QWidget;

// Hands `path` to the desktop's opener (xdg-open) and returns. `failed`
// runs when the opener cannot be started (at once) or ends in failure
// within a few seconds of its start (later, from the event loop, however
// late that runs). An opener still running then has handed the path to
// an application, or to the desktop's own choice of one, and counts as
// having opened it. Given a `context`, `failed` runs only while the
// context lives.
void OpenWithDesktop(const QString& path, QObject* context, std::function<void()> failed);
// OpenWithDesktop, and when nothing opens it a message naming the path.
void OpenOrShowPath(const QString& path, QWidget* parent);

// Sets how long after its start the opener has to fail (tests); 0
// restores the usual few seconds.
void SetDesktopOpenVerdictMs(qint64 ms);

// Replaces the desktop's opener (tests): it answers whether an
// application took the path. An empty function restores the opener.
using DesktopOpenHook = std::function<bool(const QString& path)>;
void SetDesktopOpenHook(DesktopOpenHook hook);
