#pragma once
// The file a PDF print goes to. The PDF engine reports no failed write (a
// full disk): it ends "successfully" and leaves the file cut short. So the
// engine writes into a fresh file, and the chosen file takes the document
// only once it is known whole. The fresh file is made beside the chosen
// one when that is a file (or none yet). It is renamed onto the chosen
// file only when nothing of that file is lost so (a plain file of a single
// name, this user's, whose group, mode and extended attributes, its access
// list among them, the fresh file takes); otherwise (another link to it,
// another owner, a link to it, a device, a pipe) the whole document is
// written into the chosen file itself, with every write checked, and a
// file keeps its old contents when that write fails (WriteFileInPlace). A
// device or pipe gets the document printed into the temporary folder.

#include <QString>
#include <string>

#include "atomicfile.h"

class QPrinter;

class PdfFileOutput {
public:
    // Points a printer that writes a PDF file at the fresh file; any other
    // printer (a system printer, a preview) is left as it is.
    explicit PdfFileOutput(QPrinter& printer);
    // Gives the printer its file name back and removes the fresh file.
    ~PdfFileOutput();
    PdfFileOutput(const PdfFileOutput&) = delete;
    PdfFileOutput& operator=(const PdfFileOutput&) = delete;

    // False when the printer writes a PDF file and no fresh file could be
    // made for it (the chosen folder is missing or not writable).
    bool Ready() const { return m_ready; }
    // After the print: true when the chosen file holds the whole document,
    // or when nothing was printed (the chosen file is then untouched).
    // False when the document is not whole or cannot be stored there;
    // nothing cut short is left under the chosen name then.
    bool Commit();

private:
    QPrinter& m_printer;
    QString m_target;            // the chosen file, as the printer names it
    std::string m_copy;          // the fresh file in the temporary folder
    AtomicFileWriter m_replace;  // or the fresh file beside the chosen one
    bool m_ready = true;
};
