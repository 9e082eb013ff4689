#include "atomicfile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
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
