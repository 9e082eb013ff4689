// The exports' new files in the user's own temporary folder, with TMPDIR
// unset, as two users.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include "exportfile.h"
#include "privatetmp.h"

namespace {

using namespace privatetmp;

// The names in a folder that start with "Crevon_".
std::string ExportFilesIn(const std::string& folder)
{
    std::string names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (std::string(entry->d_name).rfind("Crevon_", 0) == 0)
                names += std::string(entry->d_name) + ' ';
        closedir(dir);
    }
    return names;
}

TEST(ExportFile, NewFilesGoIntoTheUsersOwnFolderAndNowhereElse)
{
    const std::string report = InPrivateTmp([]() -> std::string {
        // B's folder is a link to a folder of B's; B works in a folder of its own.
        const std::string elsewhere = "/tmp/elsewhere";
        const std::string work = "/tmp/work";
        for (const std::string& folder : {elsewhere, work})
            if (mkdir(folder.c_str(), 0700) != 0 || chown(folder.c_str(), kUserB, kUserB) != 0)
                return "cannot plant";
        if (symlink(elsewhere.c_str(), OwnFolder(kUserB).c_str()) != 0)
            return "cannot plant";

        std::string report = AsUser(kUserA, []() -> std::string {
            const std::string path = CreateUniqueTempFile(".xlsx");
            return path.rfind(OwnFolder(kUserA) + "/Crevon_", 0) == 0 ? "" : "A's file: " + path;
        });
        report += AsUser(kUserB, [&]() -> std::string {
            if (chdir(work.c_str()) != 0)
                return "cannot enter work folder";
            const std::string path = CreateUniqueTempFile(".xlsx");
            return path.empty() ? "" : "B's file: " + path;
        });
        return report + ExportFilesIn(elsewhere) + ExportFilesIn(work);
    });
    if (Skipped(report))
        GTEST_SKIP() << report;
    EXPECT_EQ(report, "");
}

}  // namespace
