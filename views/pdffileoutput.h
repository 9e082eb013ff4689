#pragma once
// The file a PDF print goes to. The PDF engine reports no failed write (a
// full disk): it ends "successfully" and leaves the file cut short. So the
// engine writes into a fresh file, and the chosen file takes the document
// only once it is known whole. A chosen file that is a regular file (or
// none yet) is replaced by renaming the fresh file, made beside it, onto
// it; anything else there (a device, a pipe) is never replaced: the
// document, printed into the temporary folder, is copied into it with
// every write checked.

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
    bool CopyToTarget() const;

    QPrinter& m_printer;
    QString m_target;            // the chosen file, as the printer names it
    std::string m_copy;          // the fresh file in the temporary folder
    AtomicFileWriter m_replace;  // or the fresh file beside the chosen one
    bool m_ready = true;
};
