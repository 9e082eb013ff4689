#pragma once
// Message boxes with the program's caption. Answers and styles use the
// classic numbers so callers read like the texts they show.

#include <QString>
#include <functional>

class QWidget;

enum MessageBoxAnswer { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

enum MessageBoxStyle : unsigned {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};

// Shows a modal box captioned "KelvaneV1.0" and answers the button chosen
// (closing the box answers Cancel, or No / OK where there is no Cancel).
int CrevonMessageBox(const QString& text, unsigned style = MB_OK, QWidget* parent = nullptr);

// Replaces the box by a function (tests answer the questions this way);
// an empty function restores the real box.
using MessageBoxHook = std::function<int(const QString& text, unsigned style)>;
void SetMessageBoxHook(MessageBoxHook hook);
