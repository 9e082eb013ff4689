/*
 * Keeps the recent-file list in memory and mirrors it to QSettings. ReadList replaces the entries
 * with the stored File1..FileN values. Add and Remove change only the memory copy, so WriteList
 * must be called to make a change last.
 */
#include "recentfiles.h"

#include <QFileInfo>
#include <QSettings>

#include "resstrings.h"

namespace {
constexpr char kOrganisation[] = "Local AppWizard-Generated Applications";
constexpr char kSection[] = "Recent File List";

QSettings OpenSettings()
{
    return QSettings(QString::fromLatin1(kOrganisation), QString::fromUtf8(GetAppTitle()));
}
}  // namespace

CRecentFileList::CRecentFileList(int size) : m_nSize(size) {}

void CRecentFileList::ReadList()
{
    m_entries.clear();
    QSettings settings = OpenSettings();
    settings.beginGroup(QString::fromLatin1(kSection));
    for (int i = 1; i <= m_nSize; ++i) {
        const QString path = settings.value(QStringLiteral("File%1").arg(i)).toString();
        // Empty keys and repeated paths are skipped, so gaps close up: File1 empty and File2 "a"
        // give the entries ["a"].
        if (!path.isEmpty() && !m_entries.contains(path))
            m_entries.append(path);
    }
}

void CRecentFileList::WriteList() const
{
    QSettings settings = OpenSettings();
    settings.beginGroup(QString::fromLatin1(kSection));
    for (int i = 1; i <= m_nSize; ++i) {
        const QString key = QStringLiteral("File%1").arg(i);
        // Slots past the entry count are deleted so a shorter list leaves no stale keys: with size
        // 4 and 2 entries, File3 and File4 are removed.
        if (i <= m_entries.size())
            settings.setValue(key, m_entries[i - 1]);
        else
            settings.remove(key);
    }
}

void CRecentFileList::Add(const QString& path)
{
    // A path is stored in absolute form, so a relative and an absolute spelling of the same
    // location become one entry.
    const QString full = QFileInfo(path).absoluteFilePath();
    m_entries.removeAll(full);
    m_entries.prepend(full);
    while (m_entries.size() > m_nSize)
        m_entries.removeLast();
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < m_entries.size())
        m_entries.removeAt(index);
}
