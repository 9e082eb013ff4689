#pragma once
// The recent-file list, kept in QSettings under the organisation "Local
// AppWizard-Generated Applications" and the application "KelvaneV1.0",
// section "Recent File List", entries File1..FileN.

#include <QString>
#include <QStringList>

class CRecentFileList {
public:
    explicit CRecentFileList(int size = 4);

    void ReadList();          // loads the stored entries
    void WriteList() const;   // stores the entries (missing ones removed)

    // Puts the path first, removing an equal entry; keeps at most `size`.
    void Add(const QString& path);
    void Remove(int index);

    int GetSize() const { return m_nSize; }
    const QStringList& GetEntries() const { return m_entries; }

private:
    int m_nSize;
    QStringList m_entries;
};
