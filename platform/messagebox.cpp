/*
 * Shows a modal QMessageBox captioned with the application title. The style's high nibble picks
 * the icon and its low nibble the buttons, and the button clicked comes back as a classic answer
 * number. When a hook is set, it answers instead and no box is shown.
 */
#include "messagebox.h"

#include <QApplication>
#include <QMessageBox>

#include "resstrings.h"

namespace {
MessageBoxHook& Hook()
{
    static MessageBoxHook hook;
    return hook;
}
}  // namespace

void SetMessageBoxHook(MessageBoxHook hook)
{
    Hook() = std::move(hook);
}

int CrevonMessageBox(const QString& text, unsigned style, QWidget* parent)
{
    if (Hook())
        return Hook()(text, style);

    // Without a parent, the active window owns the box, if there is one.
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(QString::fromUtf8(GetAppTitle()));
    box.setText(text);
    // For example, MB_YESNO | MB_ICONQUESTION is 0x24: 0x20 picks the Question icon and 0x04 picks
    // Yes and No.
    switch (style & 0xF0) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    switch (style & 0x0F) {
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    // Any other low nibble, 0x02 included, shows a single OK button.
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    // Any other result answers IDOK when the style's low nibble is exactly MB_OK, else IDCANCEL;
    // so 0x02 shows only OK yet closing the box answers IDCANCEL.
    default: return (style & 0x0F) == MB_OK ? IDOK : IDCANCEL;
    }
}
