#pragma once
// Fresh HOME, TMPDIR and XDG folders for one test of a program that runs
// many, as tests/isolate.sh gives each program: made in a new folder of
// the temporary folder in effect, the variables point at them while the
// object lives, then they are put back and the folders removed, with
// whatever the test left in them. QSettings, which takes its user folder
// from XDG_CONFIG_HOME only once a process, is pointed at the fresh one
// and back.

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "environmentchanges.h"

namespace freshfolders {

struct Variable {
    const char* name;
    const char* folder;  // its folder's name in the root
};

constexpr Variable kVariables[] = {
    {"HOME", "home"},           {"TMPDIR", "tmp"},          {"XDG_CONFIG_HOME", "config"},
    {"XDG_DATA_HOME", "data"},  {"XDG_CACHE_HOME", "cache"}, {"XDG_STATE_HOME", "state"},
    {"XDG_RUNTIME_DIR", "runtime"},
};

// The variable's folder in `root`.
inline QString Folder(const QString& root, const Variable& v)
{
    return root + QLatin1Char('/') + QLatin1String(v.folder);
}

// Makes the variables' folders in `root` (the runtime folder closed to
// others, as its users expect); false when one cannot be made.
inline bool Make(const QString& root)
{
    for (const Variable& v : kVariables)
        if (::mkdir(QFile::encodeName(Folder(root, v)).constData(), 0755) != 0)
            return false;
    return ::chmod(QFile::encodeName(root + QStringLiteral("/runtime")).constData(), 0700) == 0;
}

}  // namespace freshfolders

class FreshFolders {
public:
    FreshFolders()
    {
        std::string pattern = QFile::encodeName(QDir::temp().filePath(QStringLiteral("fresh-XXXXXX"))).toStdString();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        m_root = QFile::decodeName(pattern.c_str());
        if (!freshfolders::Make(m_root))
            return;
        m_settingsFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        for (const freshfolders::Variable& v : freshfolders::kVariables)
            m_environment.Set(v.name, QFile::encodeName(freshfolders::Folder(m_root, v)));
        SetSettingsFolder(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        m_ready = true;
    }
    ~FreshFolders()
    {
        if (m_ready)
            SetSettingsFolder(m_settingsFolder);
        if (!m_root.isEmpty())
            QDir(m_root).removeRecursively();
    }
    FreshFolders(const FreshFolders&) = delete;
    FreshFolders& operator=(const FreshFolders&) = delete;

    // False when the folders could not be made (the variables are then
    // as they were).
    bool Ready() const { return m_ready; }

private:
    static void SetSettingsFolder(const QString& folder)
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    }

    QString m_root;
    QString m_settingsFolder;  // QSettings' user folder before
    EnvironmentChanges m_environment;
    bool m_ready = false;
};
