#include "atomicfile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "userfolders.h"

namespace {

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return "./";
    return path.substr(0, slash + 1);
}

mode_t DefaultMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, const void* data, size_t size)
{
    auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        size -= size_t(n);
    }
    return true;
}

constexpr size_t kCopyBuffer = size_t(1) << 16;

InPlaceWriteSeam g_seam;
AtomicFileSeam g_writerSeam;

// Copies all of `in` from its start to `out`: from its start too with
// rewindOut, else at its current place (a device, a pipe).
bool CopyAll(int in, int out, bool rewindOut, std::vector<char>& buffer)
{
    if (::lseek(in, 0, SEEK_SET) != 0 || (rewindOut && ::lseek(out, 0, SEEK_SET) != 0))
        return false;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        if (!WriteAll(out, buffer.data(), size_t(n)))
            return false;
    }
}

// Makes sure the file can take `size` bytes from its start before any of
// them is written: reserved with fallocate, or, where the file system has
// no fallocate, found free by fstatvfs (all of them, as a file system that
// writes changed blocks elsewhere needs room for every one).
bool ReserveRoom(int fd, off_t size)
{
    if (size <= 0)
        return true;
    if (!g_seam.withoutFallocate) {
        if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0)
            return true;
        if (errno != EOPNOTSUPP && errno != ENOSYS)
            return false;
    }
    struct statvfs fs;
    return ::fstatvfs(fd, &fs) == 0 && uint64_t(fs.f_bavail) * fs.f_frsize >= uint64_t(size);
}

// Makes a new file `.crevon-<infix>XXXXXX` in folder (with its trailing
// '/'), open for reading and writing; its descriptor (-1 when none can be
// made) and its name in `path`.
int MakeFresh(const std::string& folder, const char* infix, std::string& path)
{
    if (folder.empty())
        return -1;
    std::string name = folder + ".crevon-" + infix + "XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
        path = name;
    return fd;
}

// Closes fd, as the seam may make it report.
int CloseFile(int fd)
{
    const int closed = ::close(fd);
    if (g_seam.closeFails) {
        errno = EIO;
        return -1;
    }
    return closed;
}

// Writes the `size` bytes of `in` over the regular file `out` of `oldSize`
// bytes at `to`, as WriteFileInPlace describes.
WriteResult WriteIntoFile(int in, off_t size, int out, off_t oldSize, const std::string& to,
                          std::vector<char>& buffer)
{
    // The backup beside the file, else in the user's temporary folder.
    WriteResult result;
    std::string backupPath;
    int backup = MakeFresh(FolderOf(to), "old-", backupPath);
    if (backup < 0)
        backup = MakeFresh(GetTempFolder(), "old-", backupPath);
    if (backup < 0)
        return result;
    const auto dropBackup = [&] {
        ::close(backup);
        ::unlink(backupPath.c_str());
    };
    if (!CopyAll(out, backup, true, buffer) || ::fsync(backup) != 0 || !ReserveRoom(out, size)) {
        dropBackup();
        return result;
    }
    if (g_seam.beforeWriting)
        g_seam.beforeWriting();
    if (CopyAll(in, out, true, buffer) && ::ftruncate(out, size) == 0 && ::fsync(out) == 0) {
        dropBackup();
        result.outcome = WriteResult::written;
        return result;
    }
    if (g_seam.beforeRestoring)
        g_seam.beforeRestoring();
    if (CopyAll(backup, out, true, buffer) && ::ftruncate(out, oldSize) == 0 && ::fsync(out) == 0) {
        dropBackup();
        return result;
    }
    ::close(backup);  // kept: the only copy of the old contents
    result.outcome = WriteResult::failedNotRestored;
    result.backup = backupPath;
    return result;
}

// A file's extended attributes, by name.
using Attributes = std::map<std::string, std::string>;

ssize_t ListAttributes(const char* path, int fd, char* list, size_t size)
{
    return fd >= 0 ? ::flistxattr(fd, list, size) : ::llistxattr(path, list, size);
}

ssize_t GetAttribute(const char* path, int fd, const char* name, char* value, size_t size)
{
    return fd >= 0 ? ::fgetxattr(fd, name, value, size) : ::lgetxattr(path, name, value, size);
}

// Reads every extended attribute of the open file fd, or (fd < 0) of the
// file at path, a link itself. A file system without them gives none.
bool ReadAttributes(const char* path, int fd, Attributes& attributes)
{
    attributes.clear();
    ssize_t size = ListAttributes(path, fd, nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP;
    std::string names(size_t(size), '\0');
    size = ListAttributes(path, fd, names.data(), names.size());
    if (size < 0)
        return false;
    names.resize(size_t(size));
    for (size_t at = 0; at < names.size();) {
        const std::string name(names.c_str() + at);
        at += name.size() + 1;
        ssize_t length = GetAttribute(path, fd, name.c_str(), nullptr, 0);
        if (length < 0)
            return false;
        std::string value(size_t(length), '\0');
        length = GetAttribute(path, fd, name.c_str(), value.data(), value.size());
        if (length < 0)
            return false;
        value.resize(size_t(length));
        attributes[name] = std::move(value);
    }
    return true;
}

} // namespace

AtomicFileWriter::~AtomicFileWriter()
{
    Abort();
}

bool AtomicFileWriter::Begin(const std::string& target, bool followLink, Place place)
{
    Abort();
    m_target = target;
    if (followLink) {
        char resolved[PATH_MAX];
        if (::realpath(target.c_str(), resolved) != nullptr)
            m_target = resolved;
    }
    struct stat st;
    const bool there = ::stat(m_target.c_str(), &st) == 0;
    if (there && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    struct stat link;
    const bool named = there || ::lstat(m_target.c_str(), &link) == 0;  // a link to no file too
    // The new file gets the mode of the file it replaces, or the usual mode
    // of a new file (given at the commit: until then it is the writer's
    // alone, 0600).
    m_mode = there && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : DefaultMode();
    // A device or pipe is only ever written into: its folder (/dev) is no
    // place for the fresh file.
    if (place == besideOnly || !there || S_ISREG(st.st_mode))
        m_fd = MakeFresh(FolderOf(m_target), "", m_temp);
    m_beside = m_fd >= 0;
    if (m_fd < 0 && place == besideOrInTempFolder && named)
        m_fd = MakeFresh(GetTempFolder(), "", m_temp);
    if (m_fd < 0) {
        m_temp.clear();
        return false;
    }
    if (g_writerSeam.afterCreating)
        g_writerSeam.afterCreating(m_temp);
    return true;
}

std::FILE* AtomicFileWriter::OpenStream() const
{
    if (m_fd < 0)
        return nullptr;
    const int fd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    std::FILE* stream = ::fdopen(fd, "wb");  // fdopen neither truncates nor moves
    if (stream == nullptr)
        ::close(fd);
    return stream;
}

std::string AtomicFileWriter::DescriptorPath() const
{
    return m_fd < 0 ? std::string() : "/proc/self/fd/" + std::to_string(m_fd);
}

bool AtomicFileWriter::Commit(bool durable)
{
    if (m_fd < 0 || !m_beside || ::fchmod(m_fd, mode_t(m_mode)) != 0) {
        Abort();
        return false;
    }
    return RenameOver(durable);
}

bool AtomicFileWriter::RenameOver(bool durable)
{
    if ((durable && ::fsync(m_fd) != 0) || !NameIsFile(m_temp, m_fd)
        || std::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        Abort();
        return false;
    }
    ::close(m_fd);
    m_fd = -1;
    m_temp.clear();
    if (!durable)
        return true;
    // Make the rename itself durable.
    const int dir = ::open(FolderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void AtomicFileWriter::Abort()
{
    if (m_fd >= 0) {
        // A name that no longer is the fresh file is someone else's now:
        // left alone; the fresh file, wherever it went, is emptied.
        if (NameIsFile(m_temp, m_fd))
            ::unlink(m_temp.c_str());
        else if (::ftruncate(m_fd, 0) != 0)
            errno = 0;  // nothing more can be done for it
        ::close(m_fd);
        m_fd = -1;
    }
    m_temp.clear();
}

WriteResult AtomicFileWriter::CommitKeepingTarget()
{
    if (m_fd < 0)
        return {};
    if (m_beside && MatchTargetForRename()) {
        WriteResult result;
        if (RenameOver(true))
            result.outcome = WriteResult::written;
        return result;
    }
    WriteResult result = WriteFileInPlace(m_fd, m_target);
    Abort();
    return result;
}

bool AtomicFileWriter::MatchTargetForRename()
{
    struct stat target;
    if (::lstat(m_target.c_str(), &target) != 0)
        return errno == ENOENT && ::fchmod(m_fd, mode_t(m_mode)) == 0;
    if (!S_ISREG(target.st_mode) || target.st_nlink != 1 || target.st_uid != ::geteuid())
        return false;
    Attributes wanted, carried;
    if (!ReadAttributes(m_target.c_str(), -1, wanted))
        return false;
    // The group is left alone when it is right already: a user may not be
    // in the group of a folder whose group new files take.
    struct stat fresh;
    bool ok = ::fstat(m_fd, &fresh) == 0
              && (fresh.st_gid == target.st_gid || ::fchown(m_fd, uid_t(-1), target.st_gid) == 0);
    for (const auto& [name, value] : wanted)
        ok = ok && ::fsetxattr(m_fd, name.c_str(), value.data(), value.size(), 0) == 0;
    // Last, as changing the group may drop the set-group-ID bit.
    const mode_t mode = target.st_mode & 07777;
    ok = ok && ::fchmod(m_fd, mode) == 0;
    // Checked as it came out: the bit may also be dropped without an error,
    // and the fresh file may carry an attribute of its own (an access list
    // from the folder's default one).
    return ok && ::fstat(m_fd, &fresh) == 0 && fresh.st_gid == target.st_gid && (fresh.st_mode & 07777) == mode
           && ReadAttributes(nullptr, m_fd, carried) && carried == wanted;
}

bool NameIsFile(const std::string& name, int fd)
{
    struct stat named, open;
    return fd >= 0 && !name.empty() && ::lstat(name.c_str(), &named) == 0 && ::fstat(fd, &open) == 0
           && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

bool WriteFileAtomically(const std::string& path, const void* data, size_t size, bool durable)
{
    AtomicFileWriter writer;
    return writer.Begin(path, false) && WriteAll(writer.Descriptor(), data, size) && writer.Commit(durable);
}

WriteResult WriteFileInPlace(int in, const std::string& to)
{
    WriteResult result;
    struct stat source;
    if (in < 0 || ::fstat(in, &source) != 0)
        return result;
    // Opened without O_CREAT where the file is there: a file of another
    // user in a sticky folder may refuse an opening that could create it.
    // A regular file is opened for reading too, for its backup; a device or
    // pipe for writing only, as any writer of it would.
    struct stat there;
    const bool regular = ::stat(to.c_str(), &there) == 0 && S_ISREG(there.st_mode);
    int out = ::open(to.c_str(), (regular ? O_RDWR : O_WRONLY) | O_NOCTTY | O_CLOEXEC);
    if (out < 0 && errno == ENOENT)
        out = ::open(to.c_str(), O_RDWR | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
    if (out < 0)
        return result;
    std::vector<char> buffer(kCopyBuffer);
    struct stat target;
    if (::fstat(out, &target) == 0) {
        if (S_ISREG(target.st_mode))
            result = WriteIntoFile(in, source.st_size, out, target.st_size, to, buffer);
        else if (CopyAll(in, out, false, buffer))
            result.outcome = WriteResult::written;
    }
    // Judged by the writes and the flush above: a close failing after them
    // (a network file system may report one) changes nothing of the file's
    // contents, and the backup is gone by then.
    CloseFile(out);
    return result;
}

void SetInPlaceWriteSeam(InPlaceWriteSeam seam)
{
    g_seam = std::move(seam);
}

void SetAtomicFileSeam(AtomicFileSeam seam)
{
    g_writerSeam = std::move(seam);
}

std::string NotRestoredText(const std::string& file, const std::string& backup)
{
    // Filled in one pass, so a name holding "%2" stays as it is.
    const std::string text = TEXT_NOT_RESTORED;
    const size_t first = text.find("%1"), second = text.find("%2");
    return text.substr(0, first) + file + text.substr(first + 2, second - first - 2) + backup
           + text.substr(second + 2);
}
