// Writing a file's new contents into the file itself: the old contents stay
// until the new ones are on disk. The fresh file that holds them is written
// only through the descriptor that created it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "atomicfile.h"
#include "colleaguefile.h"
#include "settingsfile.h"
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

// A file open for reading, closed when the object goes.
struct OpenFile {
    explicit OpenFile(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd;
};

WriteResult WriteInPlace(const std::string& from, const std::string& to)
{
    const OpenFile in(from);
    EXPECT_GE(in.fd, 0) << from;
    return WriteFileInPlace(in.fd, to);
}

// The names in folder that start with prefix.
std::vector<std::string> NamesStarting(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& name : sharedfile::Names(folder))
        if (name.rfind(prefix, 0) == 0)
            found.push_back(name);
    return found;
}

}  // namespace

// With the room reserved by fallocate or found free by fstatvfs, a write
// stopped part way (here at a file-size limit) puts the old contents back.
TEST(WriteFileInPlace, AWriteThatFailsPartWayPutsTheOldContentsBackAndFails)
{
    for (const bool withoutFallocate : {false, true}) {
        SCOPED_TRACE(withoutFallocate ? "without fallocate" : "with fallocate");
        const Folder f = FillFolder(60000);
        SetInPlaceWriteSeam({withoutFallocate, {}});
        WriteResult result;
        result.outcome = WriteResult::written;
        {
            sharedfile::FileSizeLimit limit(20000);
            ASSERT_TRUE(limit.Apply());
            result = WriteInPlace(f.source, f.target);
        }
        EXPECT_EQ(result.outcome, WriteResult::failedRestored);
        EXPECT_EQ(result.backup, "");
        EXPECT_EQ(Read(f.other), "the previous report");  // the same file
        EXPECT_EQ(sharedfile::Names(f.path), kFiles);

        // Without the limit the file takes the whole contents.
        EXPECT_TRUE(WriteInPlace(f.source, f.target));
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
            const bool written = bool(WriteInPlace(f.source, f.target));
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

// A write that fails part way whose restore fails too (here both at
// file-size limits) leaves the file cut, keeps the backup beside it and
// names it: the backup holds exactly the old contents.
TEST(WriteFileInPlace, AFailedRestoreKeepsTheBackupOfTheOldContentsAndNamesIt)
{
    const Folder f = FillFolder(60000);
    sharedfile::FileSizeLimit limit(20000), tighter(5);
    SetInPlaceWriteSeam({false, [&] { ASSERT_TRUE(limit.Apply()); }, [&] { ASSERT_TRUE(tighter.Apply()); }, false});
    const WriteResult result = WriteInPlace(f.source, f.target);
    SetInPlaceWriteSeam({});
    EXPECT_FALSE(result);
    ASSERT_EQ(result.outcome, WriteResult::failedNotRestored);
    const std::vector<std::string> backups = NamesStarting(f.path, ".crevon-old-");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(result.backup, f.path + "/" + backups[0]);
    EXPECT_EQ(Read(result.backup), "the previous report");
    EXPECT_NE(Read(f.other), "the previous report");  // cut or mixed
    EXPECT_EQ(NotRestoredText("/a/b.trb", result.backup),
              "保存文件失败，且无法恢复文件原来的内容：/a/b.trb\n原来的内容保存在：" + result.backup);
}

// A close failing after the new contents were written and flushed (and the
// backup removed) leaves a done write.
TEST(WriteFileInPlace, ACloseFailingAfterTheFlushIsADoneWrite)
{
    const Folder f = FillFolder(60000);
    SetInPlaceWriteSeam({false, {}, {}, true});
    const WriteResult result = WriteInPlace(f.source, f.target);
    SetInPlaceWriteSeam({});
    EXPECT_EQ(result.outcome, WriteResult::written);
    EXPECT_EQ(Read(f.other), std::string(60000, 'n'));
    EXPECT_EQ(sharedfile::Names(f.path), kFiles);  // no backup left
}

namespace {

// Puts `what` in place of the fresh file's name once it is created: a
// symbolic link to `victim`, or a second name of it.
enum class Swap { symlink, hardLink };

void SwapFreshName(Swap what, const std::string& victim)
{
    SetAtomicFileSeam({[what, victim](const std::string& fresh) {
        ASSERT_EQ(::unlink(fresh.c_str()), 0);
        if (what == Swap::symlink) {
            ASSERT_EQ(::symlink(victim.c_str(), fresh.c_str()), 0);
        } else {
            ASSERT_EQ(::link(victim.c_str(), fresh.c_str()), 0);
        }
    }});
}

}  // namespace

// Whoever swaps the fresh file's name for a link to another of the user's
// files between its creation and the commit gets nothing written into that
// file: the contents go through the descriptor, and a name that is no
// longer the fresh file fails the rename, the target untouched. Written
// into the target instead, the contents come from the descriptor too.
TEST(AtomicFileWriter, TheFreshFileIsWrittenOnlyThroughItsDescriptor)
{
    const std::string folder = TempPath("swap"), target = folder + "/data.trb", victim = folder + "/victim.txt";
    for (const Swap what : {Swap::symlink, Swap::hardLink}) {
        SCOPED_TRACE(what == Swap::symlink ? "a symbolic link" : "a second name");
        for (const bool inPlace : {false, true}) {
            SCOPED_TRACE(inPlace ? "written into the target" : "renamed over the target");
            ASSERT_TRUE(sharedfile::MakeFreshFolder(folder));
            Write(target, "the old contents");
            if (inPlace) {
                ASSERT_EQ(::link(target.c_str(), (folder + "/second.trb").c_str()), 0);
            }
            Write(victim, "38 bytes of a file of the user's own..");
            const struct stat before = sharedfile::Lstat(target);

            SwapFreshName(what, victim);
            AtomicFileWriter writer;
            ASSERT_TRUE(writer.Begin(target, true, AtomicFileWriter::besideOrInTempFolder));
            SetAtomicFileSeam({});
            std::FILE* stream = writer.OpenStream();
            ASSERT_NE(stream, nullptr);
            ASSERT_EQ(std::fwrite("the new contents, longer", 1, 24, stream), 24u);
            ASSERT_EQ(std::fclose(stream), 0);
            const WriteResult result = writer.CommitKeepingTarget();

            EXPECT_EQ(Read(victim), "38 bytes of a file of the user's own..");
            EXPECT_EQ(sharedfile::Lstat(target).st_ino, before.st_ino);
            if (inPlace) {
                EXPECT_EQ(result.outcome, WriteResult::written);
                EXPECT_EQ(Read(target), "the new contents, longer");
            } else {
                EXPECT_EQ(result.outcome, WriteResult::failedRestored);
                EXPECT_EQ(Read(target), "the old contents");
            }
            // The name put in the fresh file's place is left to whoever put
            // it there; no file of the save's is left.
            std::vector<std::string> names = NamesStarting(folder, ".crevon-");
            ASSERT_EQ(names.size(), 1u);
            EXPECT_EQ(what == Swap::symlink, S_ISLNK(sharedfile::Lstat(folder + "/" + names[0]).st_mode));
        }
    }

    // The same for a file written whole under a name (a settings file).
    ASSERT_TRUE(sharedfile::MakeFreshFolder(folder));
    Write(target, "the old contents");
    Write(victim, "38 bytes of a file of the user's own..");
    SwapFreshName(Swap::symlink, victim);
    EXPECT_FALSE(WriteFileAtomically(target, "new", 3));
    SetAtomicFileSeam({});
    EXPECT_EQ(Read(victim), "38 bytes of a file of the user's own..");
    EXPECT_EQ(Read(target), "the old contents");
}

// A colleague's file (mode 664, of a group the saver is in) in the
// colleague's own folder (mode 755): the folder takes no new file of the
// saver's, so the fresh file and the backup go to the saver's temporary
// folder and the file is written in place, staying the colleague's.
TEST(AtomicFileWriter, AColleaguesFileInAFolderTakingNoNewFilesIsWrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "taking another user's identity needs root";
    const std::string dir = TempPath(""), folder = TempPath("colleague"), file = folder + "/data.trb",
                      tmp = TempPath("member-tmp");
    ASSERT_TRUE(colleaguefile::MakeColleaguesFolder(dir.substr(0, dir.size() - 1), folder));
    ASSERT_TRUE(colleaguefile::MakeMembersTempFolder(tmp));
    Write(file, "the colleague's data");
    ASSERT_TRUE(colleaguefile::GiveToColleague(file));
    const struct stat before = sharedfile::Lstat(file);

    const int saved = colleaguefile::AsGroupMember(file, tmp, [&] {
        int failed = 0;
        {
            // Beside the file only: no fresh file can be made.
            AtomicFileWriter beside;
            failed |= beside.Begin(file, true) ? 1 : 0;
        }
        AtomicFileWriter writer;
        if (!writer.Begin(file, true, AtomicFileWriter::besideOrInTempFolder))
            return failed | 2;
        failed |= writer.TempPath().rfind(GetTempFolder(), 0) == 0 ? 0 : 4;
        const std::string contents = "the member's edit of the colleague's data";
        failed |= ::write(writer.Descriptor(), contents.data(), contents.size()) == ssize_t(contents.size()) ? 0 : 8;
        failed |= writer.CommitKeepingTarget().outcome == WriteResult::written ? 0 : 16;
        failed |= NamesStarting(GetTempFolder(), ".crevon-").empty() ? 0 : 32;
        return failed;
    });
    if (saved == colleaguefile::kCannotReach)
        GTEST_SKIP() << "the group's member cannot reach the test's folder";
    EXPECT_EQ(saved, 0) << "1: made beside, 2: none made, 4: not in the temporary folder, 8: not written, "
                           "16: not stored, 32: left in the temporary folder";
    const struct stat after = sharedfile::Lstat(file);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, colleaguefile::kColleague);
    EXPECT_EQ(after.st_gid, colleaguefile::kSharedGroup);
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    EXPECT_EQ(Read(file), "the member's edit of the colleague's data");
    EXPECT_EQ(sharedfile::Names(folder), std::vector<std::string>{"data.trb"});
}
