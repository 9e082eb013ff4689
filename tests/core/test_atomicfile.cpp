// Writing a file's new contents into the file itself: the old contents stay
// until the new ones are on disk.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "atomicfile.h"
#include "sharedfile.h"

namespace {

std::string TempPath(const char* name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/" + name;
}

void Write(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The folder of the test, holding the old file, a second name for it and
// the new contents; the names of the files.
struct Folder {
    std::string path, source, target, other;
};

// Fills the folder, empty or made fresh.
Folder FillFolder(size_t newSize, bool fresh = true)
{
    Folder f;
    f.path = TempPath("out");
    f.source = f.path + "/new.pdf";
    f.target = f.path + "/old.pdf";
    f.other = f.path + "/link.pdf";
    if (fresh) {
        EXPECT_TRUE(sharedfile::MakeFreshFolder(f.path));
    }
    Write(f.source, std::string(newSize, 'n'));
    Write(f.target, "the previous report");
    EXPECT_EQ(::link(f.target.c_str(), f.other.c_str()), 0);
    return f;
}

const std::vector<std::string> kFiles{"link.pdf", "new.pdf", "old.pdf"};

}  // namespace

// With the room reserved by fallocate or found free by fstatvfs, a write
// stopped part way (here at a file-size limit) puts the old contents back.
TEST(WriteFileInPlace, AWriteThatFailsPartWayPutsTheOldContentsBackAndFails)
{
    for (const bool withoutFallocate : {false, true}) {
        SCOPED_TRACE(withoutFallocate ? "without fallocate" : "with fallocate");
        const Folder f = FillFolder(60000);
        SetInPlaceWriteSeam({withoutFallocate, {}});
        bool written = true;
        {
            sharedfile::FileSizeLimit limit(20000);
            ASSERT_TRUE(limit.Apply());
            written = WriteFileInPlace(f.source, f.target);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(Read(f.other), "the previous report");  // the same file
        EXPECT_EQ(sharedfile::Names(f.path), kFiles);

        // Without the limit the file takes the whole contents.
        EXPECT_TRUE(WriteFileInPlace(f.source, f.target));
        SetInPlaceWriteSeam({});
        EXPECT_EQ(Read(f.other), std::string(60000, 'n'));
        EXPECT_EQ(sharedfile::Names(f.path), kFiles);
    }
}

// On a file system without room for the new contents, found by fallocate
// or by fstatvfs, the file is not touched at all.
TEST(WriteFileInPlace, NoRoomForTheNewContentsLeavesTheFileUntouched)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    constexpr int kCannotMount = 77;
    for (const bool withoutFallocate : {false, true}) {
        SCOPED_TRACE(withoutFallocate ? "without fallocate" : "with fallocate");
        const std::string folder = TempPath("out");
        ASSERT_TRUE(sharedfile::MakeFreshFolder(folder));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A file system of 256 KiB in a mount namespace of the child's own.
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") != 0)
                ::_exit(kCannotMount);
            const Folder f = FillFolder(200000, false);
            struct stat before{}, after{};
            ::stat(f.target.c_str(), &before);
            SetInPlaceWriteSeam({withoutFallocate, {}});
            const bool written = WriteFileInPlace(f.source, f.target);
            ::stat(f.target.c_str(), &after);
            ::_exit((written ? 1 : 0) | (Read(f.other) != "the previous report" ? 2 : 0)
                    | (after.st_mtim.tv_nsec != before.st_mtim.tv_nsec || after.st_mtim.tv_sec != before.st_mtim.tv_sec
                           ? 4 : 0)
                    | (sharedfile::Names(f.path) != kFiles ? 8 : 0));
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == kCannotMount)
            GTEST_SKIP() << "no small file system can be mounted here";
        EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "the write succeeded";
        EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "the old contents changed";
        EXPECT_EQ(WEXITSTATUS(status) & 4, 0) << "the file was written";
        EXPECT_EQ(WEXITSTATUS(status) & 8, 0) << "a file was left over";
    }
}
