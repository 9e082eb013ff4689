#include "atomicfile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/stat.h>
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

bool AtomicFileWriter::KeepsTarget() const
{
    struct stat target;
    if (::lstat(m_target.c_str(), &target) != 0)
        return errno == ENOENT;
    if (!S_ISREG(target.st_mode) || target.st_nlink != 1 || target.st_uid != ::geteuid() || m_temp.empty())
        return false;
    const int fd = ::open(m_temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const mode_t mode = target.st_mode & 07777;
    struct stat fresh;
    bool same = ::fstat(fd, &fresh) == 0 && (fresh.st_gid == target.st_gid || ::fchown(fd, uid_t(-1), target.st_gid) == 0)
                && ::fchmod(fd, mode) == 0;
    // A set-group-ID bit may be dropped without an error.
    same = same && ::fstat(fd, &fresh) == 0 && fresh.st_gid == target.st_gid && (fresh.st_mode & 07777) == mode;
    ::close(fd);
    return same;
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
    int out = ::open(to.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (out < 0 && errno == ENOENT)
        out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
    struct stat target;
    bool ok = out >= 0 && ::fstat(out, &target) == 0;
    const bool regular = ok && S_ISREG(target.st_mode);
    if (ok && regular && source.st_size > 0)
        ok = ::fallocate(out, FALLOC_FL_KEEP_SIZE, 0, source.st_size) == 0 || errno == EOPNOTSUPP
             || errno == ENOSYS;
    bool started = false;
    std::vector<char> buffer(size_t(1) << 16);
    while (ok) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        started = true;
        ok = WriteAll(out, buffer.data(), size_t(n));
    }
    if (ok && regular)
        ok = ::ftruncate(out, source.st_size) == 0 && ::fsync(out) == 0;
    if (!ok && regular && started)
        static_cast<void>(::ftruncate(out, 0));
    if (out >= 0)
        ok = ::close(out) == 0 && ok;
    ::close(in);
    return ok;
}
