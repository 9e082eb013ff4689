#include "printspool.h"

#include <QFile>
#include <QPrinter>

#include <unistd.h>

#include "atomicfile.h"
#include "exportfile.h"
#include "pdftrailer.h"
#include "printjob.h"

PrinterSpool::PrinterSpool(QPrinter& printer) : m_printer(printer)
{
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
        return;
    // The engine and the print job reach the file through the descriptor
    // that created it (/proc/self/fd/N), never through its name.
    m_fd = CreateUniqueTempFile(".pdf", m_name);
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
    if (NameIsFile(m_name, m_fd))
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
