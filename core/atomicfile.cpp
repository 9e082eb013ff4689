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

// Writes the `size` bytes of `in` over the regular file `out` of `oldSize`
// bytes, as WriteFileInPlace describes, with the backup in `folder`.
bool WriteIntoFile(int in, off_t size, int out, off_t oldSize, const std::string& folder, std::vector<char>& buffer)
{
    std::string backupPath;
    int backup = -1;
    if (oldSize > 0) {
        backupPath = folder + ".crevon-old-XXXXXX";
        backup = ::mkostemp(backupPath.data(), O_CLOEXEC);
        if (backup < 0)
            return false;
    }
    const auto dropBackup = [&] {
        if (backup >= 0) {
            ::close(backup);
            ::unlink(backupPath.c_str());
        }
    };
    if ((backup >= 0 && (!CopyAll(out, backup, true, buffer) || ::fsync(backup) != 0)) || !ReserveRoom(out, size)) {
        dropBackup();
        return false;
    }
    if (g_seam.beforeWriting)
        g_seam.beforeWriting();
    const bool written = CopyAll(in, out, true, buffer) && ::ftruncate(out, size) == 0 && ::fsync(out) == 0;
    const bool restored = written
                          || ((backup < 0 || CopyAll(backup, out, true, buffer)) && ::ftruncate(out, oldSize) == 0
                              && ::fsync(out) == 0);
    if (restored)
        dropBackup();
    else if (backup >= 0)
        ::close(backup);  // kept: the only copy of the old contents
    return written;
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

bool AtomicFileWriter::Begin(const std::string& target, bool followLink)
{
    Abort();
    m_target = target;
    if (followLink) {
        char resolved[PATH_MAX];
        if (::realpath(target.c_str(), resolved) != nullptr)
            m_target = resolved;
    }
    std::string name = FolderOf(m_target) + ".crevon-XXXXXX";
    std::vector<char> buf(name.begin(), name.end());
    buf.push_back('\0');
    const int fd = ::mkstemp(buf.data());
    if (fd < 0)
        return false;
    // The new file gets the mode of the file it replaces, or the usual mode
    // of a new file.
    struct stat st;
    const mode_t mode = (::stat(m_target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                            ? (st.st_mode & 07777) : DefaultMode();
    ::fchmod(fd, mode);
    ::close(fd);
    m_temp = buf.data();
    return true;
}

bool AtomicFileWriter::Commit(bool durable)
{
    if (m_temp.empty())
        return false;
    bool ok = true;
    if (durable) {
        const int fd = ::open(m_temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        ok = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
    }
    ok = ok && std::rename(m_temp.c_str(), m_target.c_str()) == 0;
    if (!ok) {
        Abort();
        return false;
    }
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
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}

bool AtomicFileWriter::CommitKeepingTarget()
{
    if (m_temp.empty())
        return false;
    if (MatchTargetForRename())
        return Commit(true);
    const bool written = WriteFileInPlace(m_temp, m_target);
    Abort();
    return written;
}

bool AtomicFileWriter::MatchTargetForRename()
{
    struct stat target;
    if (::lstat(m_target.c_str(), &target) != 0)
        return errno == ENOENT;
    if (!S_ISREG(target.st_mode) || target.st_nlink != 1 || target.st_uid != ::geteuid() || m_temp.empty())
        return false;
    Attributes wanted, carried;
    if (!ReadAttributes(m_target.c_str(), -1, wanted))
        return false;
    const int fd = ::open(m_temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The group is left alone when it is right already: a user may not be
    // in the group of a folder whose group new files take.
    struct stat fresh;
    bool ok = ::fstat(fd, &fresh) == 0
              && (fresh.st_gid == target.st_gid || ::fchown(fd, uid_t(-1), target.st_gid) == 0);
    for (const auto& [name, value] : wanted)
        ok = ok && ::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) == 0;
    // Last, as changing the group may drop the set-group-ID bit.
    const mode_t mode = target.st_mode & 07777;
    ok = ok && ::fchmod(fd, mode) == 0;
    // Checked as it came out: the bit may also be dropped without an error,
    // and the fresh file may carry an attribute of its own (an access list
    // from the folder's default one).
    ok = ok && ::fstat(fd, &fresh) == 0 && fresh.st_gid == target.st_gid && (fresh.st_mode & 07777) == mode
         && ReadAttributes(nullptr, fd, carried) && carried == wanted;
    ::close(fd);
    return ok;
}

bool WriteFileAtomically(const std::string& path, const void* data, size_t size, bool durable)
{
    AtomicFileWriter writer;
    if (!writer.Begin(path, false))
        return false;
    const int fd = ::open(writer.TempPath().c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, data, size);
    if (::close(fd) != 0 || !written)
        return false;
    return writer.Commit(durable);
}

bool WriteFileInPlace(const std::string& from, const std::string& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat source;
    if (in < 0 || ::fstat(in, &source) != 0) {
        if (in >= 0)
            ::close(in);
        return false;
    }
    // Opened without O_CREAT where the file is there: a file of another
    // user in a sticky folder may refuse an opening that could create it.
    // A regular file is opened for reading too, for its backup; a device or
    // pipe for writing only, as any writer of it would.
    struct stat there;
    const bool regular = ::stat(to.c_str(), &there) == 0 && S_ISREG(there.st_mode);
    int out = ::open(to.c_str(), (regular ? O_RDWR : O_WRONLY) | O_NOCTTY | O_CLOEXEC);
    if (out < 0 && errno == ENOENT)
        out = ::open(to.c_str(), O_RDWR | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
    std::vector<char> buffer(kCopyBuffer);
    struct stat target;
    bool ok = out >= 0 && ::fstat(out, &target) == 0;
    if (ok && S_ISREG(target.st_mode))
        ok = WriteIntoFile(in, source.st_size, out, target.st_size, FolderOf(from), buffer);
    else if (ok)
        ok = CopyAll(in, out, false, buffer);
    if (out >= 0)
        ok = ::close(out) == 0 && ok;
    ::close(in);
    return ok;
}

void SetInPlaceWriteSeam(InPlaceWriteSeam seam)
{
    g_seam = std::move(seam);
}
