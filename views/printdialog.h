#pragma once
// The print dialog of the print commands. On OK the standard dialog tries
// the chosen output file by opening it, and removes a file that this
// opening created; for a symbolic link to a file not there yet, that
// removes the link and leaves its target behind, empty. This dialog puts
// such a link back and removes the empty target, so the print goes where
// the link points.

#include <QByteArray>
#include <QPrintDialog>

class CPrintDialog : public QPrintDialog {
    Q_OBJECT
public:
    CPrintDialog(QPrinter* printer, QWidget* parent);

    void accept() override;

private:
    // Notes the chosen file when it is a link to no file, before the
    // standard dialog tries it.
    void NoteLink();

    QByteArray m_link;      // the chosen file, a link to no file
    QByteArray m_pointsTo;  // the link's text
};
