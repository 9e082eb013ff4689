#pragma once
// The file a PDF print goes to. The PDF engine reports no failed write (a
// full disk): it ends "successfully" and leaves the file cut short. So the
// engine writes into a fresh file, and the chosen file takes the document
// only once it is known whole. The fresh file is made by AtomicFileWriter,
// by the rule a data file's save follows: beside the chosen file when that
// is a file (or none yet); in the user's temporary folder when that folder
// takes no new file or the chosen file is a device or pipe. The engine is
// given the fresh file as /proc/self/fd/N of the descriptor that created
// it, never its name, and the document is read back through that
// descriptor too. The fresh file is renamed onto the chosen file only when
// nothing of that file is lost so (a plain file of a single name, this
// user's, whose group, mode and extended attributes, its access list among
// them, the fresh file beside it takes) and its name is still the fresh
// file; otherwise (another link to it, another owner, a link to it, a
// device, a pipe, a fresh file in the temporary folder) the whole document
// is written into the chosen file itself, with every write checked, and a
// file keeps its old contents when that write fails (WriteFileInPlace).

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
    // made for it (the chosen folder and the temporary folder take none, or
    // the chosen file cannot be written).
    bool Ready() const { return m_ready; }
    // After the print: true when the chosen file holds the whole document,
    // or when nothing was printed (the chosen file is then untouched).
    // False when the document is not whole or cannot be stored there;
    // nothing cut short is left under the chosen name then, short of a
    // write into the file whose old contents could not be put back:
    // NotRestoredBackup() then names the file that holds them.
    bool Commit();
    // After a failed Commit whose old contents could not be put back: the
    // backup that holds them; "" otherwise.
    const std::string& NotRestoredBackup() const { return m_notRestored; }

private:
    QPrinter& m_printer;
    QString m_target;          // the chosen file, as the printer names it
    AtomicFileWriter m_fresh;  // the fresh file the engine writes into
    std::string m_notRestored;
    bool m_ready = true;
};
