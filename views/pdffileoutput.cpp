#include "pdffileoutput.h"

#include <QFile>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPrinter>

#include <unistd.h>

#include "pdftrailer.h"

namespace {

// Put into the fresh file before the print: the engine's opening truncates
// the file, so a file still holding just this was never printed into.
constexpr char kUnprinted[] = "-";

QString DecodeName(const std::string& name)
{
    return QFile::decodeName(QByteArray::fromStdString(name));
}

}  // namespace

PdfFileOutput::PdfFileOutput(QPrinter& printer) : m_printer(printer)
{
    // The preview draws through an engine of its own, writing no file.
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty()
        || !printer.paintEngine() || printer.paintEngine()->type() != QPaintEngine::Pdf)
        return;
    m_target = printer.outputFileName();
    const QFileInfo chosen(m_target);
    if (chosen.exists() && !chosen.isWritable()) {
        m_ready = false;  // as the engine's own opening would fail
        return;
    }
    m_ready = m_fresh.Begin(QFile::encodeName(m_target).toStdString(), false,
                            AtomicFileWriter::besideOrInTempFolder)
              && ::pwrite(m_fresh.Descriptor(), kUnprinted, 1, 0) == 1;
    if (m_ready)
        printer.setOutputFileName(DecodeName(m_fresh.DescriptorPath()));
}

PdfFileOutput::~PdfFileOutput()
{
    if (!m_target.isEmpty())
        m_printer.setOutputFileName(m_target);
    m_fresh.Abort();
}

bool PdfFileOutput::Commit()
{
    m_notRestored.clear();
    if (m_target.isEmpty())
        return true;
    if (!m_ready)
        return false;
    // Read back through the descriptor, as the engine wrote it.
    QFile printed(DecodeName(m_fresh.DescriptorPath()));
    if (!printed.open(QIODevice::ReadOnly))
        return false;
    if (printed.size() == 1 && printed.peek(1) == kUnprinted)
        return true;
    if (!PdfEndsWhole(printed))
        return false;
    printed.close();
    const WriteResult result = m_fresh.CommitKeepingTarget();
    if (result.outcome == WriteResult::failedNotRestored)
        m_notRestored = result.backup;
    return bool(result);
}
