/*
 * Keeps a chosen output file that is a symbolic link to no file in place across the standard
 * dialog's OK. NoteLink records the link path and its text before the standard dialog tries the
 * file: from the button box's accept click, or at the start of accept if nothing was recorded.
 * After the base accept has run, accept recreates the link if it is gone and removes its target if
 * that is now an empty regular file. Both fields are emptied by each note and by each accept.
 */
#include "printdialog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <climits>
#include <cstdlib>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

CPrintDialog::CPrintDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent)
{
    // The button box reports the click before it asks the dialog to try
    // the file.
    if (auto* buttons = findChild<QDialogButtonBox*>())
        connect(buttons, &QDialogButtonBox::clicked, this, [this, buttons](QAbstractButton* button) {
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                NoteLink();
        });
}

void CPrintDialog::NoteLink()
{
    m_link.clear();
    m_pointsTo.clear();
    const auto* edit = findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!edit || !edit->isEnabled())
        return;
    const QByteArray link = QFile::encodeName(edit->text());
    struct stat st;
    char text[PATH_MAX];
    // Only a dangling link is noted: lstat must see a link, and stat, which follows it, must fail.
    if (::lstat(link.constData(), &st) != 0 || !S_ISLNK(st.st_mode) || ::stat(link.constData(), &st) == 0)
        return;
    const ssize_t n = ::readlink(link.constData(), text, sizeof text);
    // A result that fills the whole buffer may be cut short, so it is not kept; readlink adds no
    // terminator, so the length n bounds the copy.
    if (n > 0 && size_t(n) < sizeof text) {
        m_link = link;
        m_pointsTo = QByteArray(text, n);
    }
}

void CPrintDialog::accept()
{
    if (m_link.isEmpty())
        NoteLink();
    QPrintDialog::accept();
    const QByteArray link = std::exchange(m_link, {}), pointsTo = std::exchange(m_pointsTo, {});
    struct stat st;
    if (link.isEmpty() || ::lstat(link.constData(), &st) == 0 || ::symlink(pointsTo.constData(), link.constData()) != 0)
        return;
    char target[PATH_MAX];
    if (::realpath(link.constData(), target) && ::stat(target, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
        ::unlink(target);
}
