// fuzz-sources: platform/fileassociation.cpp
// fuzz-qt: Core
//
// The readers of the desktop's files that the file association checks at
// every start (mimeapps.list, mimeinfo.cache, globs2, a desktop entry):
// any text is read without fault, a value read is one trimmed line, and
// what the association writes into any such text reads back: a value set
// under a key, an entry added to the cache, a glob line added to globs2.
// The input is the file's text, then after a NUL a key and after another
// NUL a value.

#include "../platform/fileassociation.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

const QString kGroup = QStringLiteral("[Default Applications]");
const QString kCache = QStringLiteral("[MIME Cache]");
const QString kMime = QStringLiteral("application/x-qeltrb");
const QString kEntry = QStringLiteral("crevon-qeltrb.desktop");

// A key as the association writes one: a MIME type name on one line, no
// '=', not a group header, no blanks at its ends.
bool IsWritableKey(const QString& key)
{
    return !key.isEmpty() && key == key.trimmed() && !key.contains(QLatin1Char('='))
           && !key.contains(QLatin1Char('\n')) && !key.startsWith(QLatin1Char('['));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QList<QByteArray> parts = bytes.split('\0');
    const QString text = QString::fromUtf8(parts[0]);

    const QString read = FileAssociation::KeyValue(text, kGroup, kMime);
    Check(read == read.trimmed() && !read.contains(QLatin1Char('\n')));
    FileAssociation::GlobsMapType(text, QStringLiteral(".trb"), kMime);
    FileAssociation::CacheListsEntry(text, kMime, kEntry);

    Check(FileAssociation::GlobsMapType(text + QStringLiteral("\n50:application/x-qeltrb:*.trb\n"),
                                        QStringLiteral(".trb"), kMime));
    Check(FileAssociation::CacheListsEntry(
        FileAssociation::SetKeyValue(text, kCache, kMime, QStringLiteral("other.desktop;") + kEntry + u';'), kMime,
        kEntry));

    const QString key = parts.size() > 1 ? QString::fromUtf8(parts[1]) : kMime;
    const QString value = parts.size() > 2 ? QString::fromUtf8(parts[2]).trimmed() : kEntry;
    if (IsWritableKey(key) && !value.contains(QLatin1Char('\n'))) {
        const QString written = FileAssociation::SetKeyValue(text, kGroup, key, value);
        Check(FileAssociation::KeyValue(written, kGroup, key) == value);
    }
    return 0;
}
