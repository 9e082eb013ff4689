#include "pdffileoutput.h"

#include <QFile>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPrinter>

#include "exportfile.h"
#include "pdftrailer.h"

namespace {

// Put into the fresh file before the print: the engine's opening truncates
// the file, so a file still holding just this was never printed into.
constexpr char kUnprinted[] = "-";

bool Reserve(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::WriteOnly) && file.write(kUnprinted, 1) == 1 && file.flush();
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
    std::string fresh;
    if (!chosen.exists() || chosen.isFile()) {
        if (m_replace.Begin(QFile::encodeName(m_target).toStdString(), false))
            fresh = m_replace.TempPath();
    }
    // A device or pipe, or a file in a folder that takes no new files, gets
    // the document written into it from the temporary folder.
    if (fresh.empty() && (chosen.exists() || chosen.isSymLink()) && !chosen.isDir()) {
        m_copy = CreateUniqueTempFile(".pdf");
        fresh = m_copy;
    }
    m_ready = !fresh.empty() && Reserve(fresh);
    if (m_ready)
        printer.setOutputFileName(QFile::decodeName(QByteArray::fromStdString(fresh)));
}

PdfFileOutput::~PdfFileOutput()
{
    if (!m_target.isEmpty())
        m_printer.setOutputFileName(m_target);
    m_replace.Abort();
    if (!m_copy.empty())
        QFile::remove(QFile::decodeName(QByteArray::fromStdString(m_copy)));
}

bool PdfFileOutput::Commit()
{
    if (m_target.isEmpty())
        return true;
    if (!m_ready)
        return false;
    QFile printed(QFile::decodeName(QByteArray::fromStdString(m_copy.empty() ? m_replace.TempPath() : m_copy)));
    if (!printed.open(QIODevice::ReadOnly))
        return false;
    if (printed.size() == 1 && printed.peek(1) == kUnprinted)
        return true;
    if (!PdfEndsWhole(printed))
        return false;
    printed.close();
    if (m_copy.empty())
        return m_replace.CommitKeepingTarget();
    return WriteFileInPlace(m_copy, QFile::encodeName(m_target).toStdString());
}
