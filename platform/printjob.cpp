/*
 * Sends a PDF file to a CUPS queue as a one-document job. Options come first from the
 * destination's saved options, then from the dialog's choices kept in the print engine, then from
 * the printer's media, orientation, sides, copies and collation; a later value for the same name
 * replaces an earlier one. It then creates the job on a connection of its own and streams the file
 * in 64 KiB chunks. On a failed send it closes that connection and cancels the job. JobOptions and
 * Connection free their CUPS resources when they leave scope.
 */
#include "printjob.h"

#include <QByteArray>
#include <QFile>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>
#include <algorithm>
#include <cups/cups.h>

namespace {

// The print dialog keeps its choices of the print service's own options
// in the printer's engine under this key, as name, value pairs.
constexpr auto kServiceOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Owns the CUPS option array. Adding or removing an option may reallocate it, so List is read only
// after the last change. Copying is deleted so the array is freed exactly once.
class JobOptions {
public:
    JobOptions() = default;
    ~JobOptions() { cupsFreeOptions(m_count, m_list); }
    JobOptions(const JobOptions&) = delete;
    JobOptions& operator=(const JobOptions&) = delete;

    void Set(const char* name, const char* value) { m_count = cupsAddOption(name, value, m_count, &m_list); }
    void Set(const char* name, const QByteArray& value) { Set(name, value.constData()); }
    void Remove(const char* name) { m_count = cupsRemoveOption(name, m_count, &m_list); }
    int Count() const { return m_count; }
    cups_option_t* List() const { return m_list; }

private:
    int m_count = 0;
    cups_option_t* m_list = nullptr;
};

// DuplexAuto picks the edge from orientation: portrait binds on the long edge, landscape on the
// short one.
const char* Sides(const QPrinter& printer)
{
    switch (printer.duplex()) {
    case QPrinter::DuplexNone: break;
    case QPrinter::DuplexAuto:
        return printer.pageLayout().orientation() == QPageLayout::Portrait ? "two-sided-long-edge"
                                                                            : "two-sided-short-edge";
    case QPrinter::DuplexLongSide: return "two-sided-long-edge";
    case QPrinter::DuplexShortSide: return "two-sided-short-edge";
    }
    return "one-sided";
}

// A connection of the job's own, so that a send broken off part way can
// be dropped with its unfinished document.
class Connection {
public:
    // Blocking connection to the default server and port with a 30-second timeout. It yields null
    // when the connection fails, which the caller checks before creating a job.
    Connection()
        : m_http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr))
    {
    }
    ~Connection() { Close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* Get() const { return m_http; }
    // Nulling the pointer stops the destructor from closing a connection that was already closed.
    void Close()
    {
        if (m_http)
            httpClose(m_http);
        m_http = nullptr;
    }

private:
    http_t* m_http;
};

// Sends the whole file as the job's one document.
bool SendDocument(Connection& connection, const char* queue, int job, const QByteArray& title, QFile& file)
{
    // The final 1 marks this as the job's last document. Any status but HTTP_STATUS_CONTINUE fails
    // the send.
    if (cupsStartDocument(connection.Get(), queue, job, title.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE)
        return false;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    qint64 sent = 0;
    for (;;) {
        const qint64 n = file.read(buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (cupsWriteRequestData(connection.Get(), buffer.constData(), size_t(n)) != HTTP_STATUS_CONTINUE)
            return false;
        sent += n;
    }
    // A total short of the file's size counts as failure, as does a finish that does not return
    // IPP_STATUS_OK.
    return sent == file.size() && cupsFinishDocument(connection.Get(), queue) == IPP_STATUS_OK;
}

}  // namespace

bool SubmitPrintJob(const QPrinter& printer, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A printer named "queue/instance" is an instance of the queue with
    // saved choices of its own.
    const QByteArray destination = printer.printerName().toUtf8();
    const qsizetype slash = destination.indexOf('/');
    // "office/duplex" gives queue "office" and instance "duplex", while "office" has no instance.
    // "/x" gives an empty queue and is rejected.
    const QByteArray queue = slash < 0 ? destination : destination.left(slash);
    const QByteArray instance = slash < 0 ? QByteArray() : destination.mid(slash + 1);
    if (queue.isEmpty())
        return false;

    JobOptions options;
    // Saved options go in first so every later Set overrides them. An unknown destination adds
    // none.
    if (cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(),
                                             instance.isEmpty() ? nullptr : instance.constData())) {
        for (int i = 0; i < dest->num_options; ++i)
            options.Set(dest->options[i].name, dest->options[i].value);
        cupsFreeDests(1, dest);
    }
    const QStringList chosen = printer.printEngine()->property(kServiceOptions).toStringList();
    // Read as name, value pairs; an odd trailing name is ignored.
    for (qsizetype i = 0; i + 1 < chosen.size(); i += 2)
        options.Set(chosen[i].toUtf8().constData(), chosen[i + 1].toUtf8());
    options.Set("media", printer.pageLayout().pageSize().key().toUtf8());
    // Removing "landscape" leaves orientation-requested alone to decide, with 4 for landscape and
    // 3 for portrait.
    options.Remove("landscape");
    options.Set("orientation-requested", printer.pageLayout().orientation() == QPageLayout::Landscape ? "4" : "3");
    options.Set("sides", Sides(printer));
    // A copy count below 1 is sent as 1. Collate is sent only when there is more than one copy.
    const int copies = std::max(1, printer.copyCount());
    options.Set("copies", QByteArray::number(copies));
    if (copies > 1)
        options.Set("Collate", printer.collateCopies() ? "True" : "False");

    // An empty document name gets a fixed title.
    const QByteArray title = printer.docName().isEmpty() ? QByteArray("Crevon") : printer.docName().toUtf8();
    Connection connection;
    if (!connection.Get())
        return false;
    const int job = cupsCreateJob(connection.Get(), queue.constData(), title.constData(), options.Count(),
                                  options.List());
    // A job id of 0 or less means the job was not created.
    if (job <= 0)
        return false;
    if (SendDocument(connection, queue.constData(), job, title, file))
        return true;
    // Dropping the connection drops the unfinished document; the job,
    // still waiting for it, goes too.
    connection.Close();
    // The job's own connection is closed, so cancellation goes through the default connection; the
    // final 1 purges the job.
    cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), job, 1);
    return false;
}
