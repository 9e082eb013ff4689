// The exports' new files in the user's own temporary folder, with TMPDIR
// unset, as three users.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include "exportfile.h"
#include "privatetmp.h"

namespace {

using namespace privatetmp;

constexpr uid_t kUserC = 4103;   // a third user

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

// Whether path is a file in a folder made for this run in place of the
// user's own folder: "/tmp/crevon-<uid>-XXXXXX", mode 0700, the user's.
bool InRunsOwnFolder(const std::string& path, uid_t uid)
{
    const std::string prefix = OwnFolder(uid) + "-";
    const size_t slash = path.find('/', prefix.size());
    struct stat st;
    return path.rfind(prefix, 0) == 0 && slash == prefix.size() + 6
           && path.compare(slash, 8, "/Crevon_") == 0
           && lstat(path.substr(0, slash).c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid
           && (st.st_mode & 07777) == 0700 && lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

TEST(ExportFile, NewFilesGoIntoTheUsersOwnFolderOrAFolderOfTheRunsOwn)
{
    const std::string report = InPrivateTmp([]() -> std::string {
        // B's folder is a link to a folder of B's, and A's folder was made
        // by B; B works in a folder of its own.
        const std::string elsewhere = "/tmp/elsewhere";
        const std::string work = "/tmp/work";
        for (const std::string& folder : {elsewhere, work, OwnFolder(kUserA)})
            if (mkdir(folder.c_str(), 0700) != 0 || chown(folder.c_str(), kUserB, kUserB) != 0)
                return "cannot plant";
        if (symlink(elsewhere.c_str(), OwnFolder(kUserB).c_str()) != 0)
            return "cannot plant";

        std::string report = AsUser(kUserA, []() -> std::string {
            const std::string first = CreateUniqueTempFile(".xlsx");
            const std::string second = CreateUniqueTempFile(".pdf");
            return InRunsOwnFolder(first, kUserA) && InRunsOwnFolder(second, kUserA)
                           && first.substr(0, first.rfind('/')) == second.substr(0, second.rfind('/'))
                       ? ""
                       : "A's files: " + first + " " + second;
        });
        report += AsUser(kUserB, [&]() -> std::string {
            if (chdir(work.c_str()) != 0)
                return "cannot enter work folder";
            const std::string path = CreateUniqueTempFile(".docx");
            return InRunsOwnFolder(path, kUserB) ? "" : " B's file: " + path;
        });
        // A user whose own folder is sound uses it.
        report += AsUser(kUserC, []() -> std::string {
            const std::string path = CreateUniqueTempFile(".xlsx");
            return path.rfind(OwnFolder(kUserC) + "/Crevon_", 0) == 0 ? "" : " own file: " + path;
        });
        return report + ExportFilesIn(elsewhere) + ExportFilesIn(work) + ExportFilesIn(OwnFolder(kUserA));
    });
    if (Skipped(report))
        GTEST_SKIP() << report;
    EXPECT_EQ(report, "");
}

}  // namespace
