/*
 * Implements the clipboard port over the application's QClipboard. SetData replaces the whole
 * clipboard with a new QMimeData that holds one format, and GetData copies that format's bytes
 * back out. GetEditLevel asks the base class once and keeps the answer until the clipboard
 * changes.
 */
#include "qtclipboardport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
QString MimeFormat(const char* format)
{
    return QString::fromLatin1(format);
}
}  // namespace

CQtClipboardPort::CQtClipboardPort(QObject* parent) : QObject(parent)
{
    // Any change to the system clipboard, including one made by another program, marks the cached
    // level stale.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { m_bLevelValid = false; });
}

bool CQtClipboardPort::SetData(const char* format, std::vector<uint8_t> bytes)
{
    // setMimeData hands ownership of this object to the clipboard, so it is never deleted here.
    auto* data = new QMimeData;
    data->setData(MimeFormat(format), QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    QGuiApplication::clipboard()->setMimeData(data);
    // The cache is dropped at once as well, so the next GetEditLevel reads the level again without
    // waiting for dataChanged.
    m_bLevelValid = false;
    return true;
}

bool CQtClipboardPort::GetData(const char* format, std::vector<uint8_t>& bytes)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(MimeFormat(format)))
        return false;
    const QByteArray raw = data->data(MimeFormat(format));
    bytes.assign(raw.begin(), raw.end());
    return true;
}

int CQtClipboardPort::GetEditLevel()
{
    if (!m_bLevelValid) {
        m_nLevel = ClipboardPort::GetEditLevel();
        m_bLevelValid = true;
    }
    return m_nLevel;
}
