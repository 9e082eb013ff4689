#include "printspool.h"

#include <QFile>
#include <QPrinter>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "pdftrailer.h"
#include "printjob.h"
#include "userfolders.h"

namespace {

// Makes a new, empty "Crevon_XXXXXX.pdf" in the temporary folder, kept
// open: its descriptor (-1 when none can be made), its name in `name`.
int CreateSpoolFile(std::string& name)
{
    const std::string folder = GetTempFolder();
    if (folder.empty())
        return -1;
    std::string pattern = folder + "Crevon_XXXXXX.pdf";
    const int fd = ::mkostemps(pattern.data(), 4, O_CLOEXEC);
    if (fd >= 0)
        name = pattern;
    return fd;
}

}  // namespace

PrinterSpool::PrinterSpool(QPrinter& printer) : m_printer(printer)
{
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
        return;
    // The engine and the print job reach the file through the descriptor
    // that created it (/proc/self/fd/N), never through its name.
    m_fd = CreateSpoolFile(m_name);
    m_ready = m_fd >= 0;
    if (!m_ready)
        return;
    m_path = QStringLiteral("/proc/self/fd/%1").arg(m_fd);
    m_file = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& file = *m_file;
    file.setOutputFormat(QPrinter::PdfFormat);
    file.setOutputFileName(m_path);
    file.setResolution(printer.resolution());
    file.setFullPage(printer.fullPage());
    file.setPageLayout(printer.pageLayout());
    file.setDocName(printer.docName());
    file.setCreator(printer.creator());
    file.setPrintRange(printer.printRange());
    file.setFromTo(printer.fromPage(), printer.toPage());
    file.setPageOrder(printer.pageOrder());
    // The print service makes the copies.
    file.setCopyCount(1);
}

PrinterSpool::~PrinterSpool()
{
    m_file.reset();
    if (m_fd < 0)
        return;
    // Removed by its name while that is still the spool file.
    struct stat name, spool;
    if (::lstat(m_name.c_str(), &name) == 0 && ::fstat(m_fd, &spool) == 0 && name.st_dev == spool.st_dev
        && name.st_ino == spool.st_ino)
        ::unlink(m_name.c_str());
    ::close(m_fd);
}

QPrinter& PrinterSpool::Target()
{
    return m_file ? *m_file : m_printer;
}

bool PrinterSpool::Submit()
{
    if (!m_file)
        return m_ready;
    QFile drawn(m_path);
    if (!drawn.open(QIODevice::ReadOnly))
        return false;
    if (drawn.size() == 0)
        return true;  // the engine never opened it: nothing was printed
    if (!PdfEndsWhole(drawn))
        return false;
    drawn.close();
    return SubmitPrintJob(m_printer, m_path);
}
