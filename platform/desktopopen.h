#pragma once
// Hands a local file or folder to the desktop's default application, as
// the shell's "open" verb does; when nothing opens it, the user is told
// where it is.

#include <QString>
#include <functional>

class QWidget;

// True when an application took the path.
bool OpenWithDesktop(const QString& path);
// OpenWithDesktop, and otherwise a message naming the path.
void OpenOrShowPath(const QString& path, QWidget* parent);

// Replaces the desktop's opener (tests); an empty function restores it.
using DesktopOpenHook = std::function<bool(const QString& path)>;
void SetDesktopOpenHook(DesktopOpenHook hook);
