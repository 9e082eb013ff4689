// The recent-file list: order, limit, storage between runs.
#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>

#include "recentfiles.h"

// Adding a.trb again moves it to the front instead of adding a copy; e.trb then pushes out b.trb,
// the oldest of four, leaving e, d, a, c.
TEST(RecentFiles, NewestFirstFourKeptAndStored)
{
    const QString dir = QDir::homePath();
    CRecentFileList list;
    list.ReadList();
    EXPECT_TRUE(list.GetEntries().isEmpty());
    for (const char* name : {"a.trb", "b.trb", "c.trb", "a.trb", "d.trb", "e.trb"})
        list.Add(dir + QLatin1Char('/') + QLatin1String(name));
    const QStringList expected = {dir + "/e.trb", dir + "/d.trb", dir + "/a.trb", dir + "/c.trb"};
    EXPECT_EQ(list.GetEntries(), expected);
    list.WriteList();

    // The list is stored under these organisation and application names, with File1 holding the
    // newest entry.
    QSettings settings(QStringLiteral("Local AppWizard-Generated Applications"), QStringLiteral("KelvaneV1.0"));
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File1")).toString(), dir + "/e.trb");

    CRecentFileList again;
    again.ReadList();
    EXPECT_EQ(again.GetEntries(), expected);
    // Remove(0) drops e.trb; writing and reading back leaves three entries.
    again.Remove(0);
    again.WriteList();
    CRecentFileList third;
    third.ReadList();
    EXPECT_EQ(third.GetEntries().size(), 3);
}
