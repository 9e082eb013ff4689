/*
 * Makes a new, uniquely named file in the temporary folder, and hands back either its open
 * descriptor and its path, or only its path after closing the file.
 */
#include "exportfile.h"

#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

#include "userfolders.h"

int CreateUniqueTempFile(const std::string& suffix, std::string& path)
{
    const std::string folder = GetTempFolder();
    if (folder.empty())
        return -1;
    // mkostemps replaces the six X characters and leaves the suffix, whose length it is given, as
    // it stands.
    std::string pattern = folder + "Crevon_XXXXXX" + suffix;
    const int fd = ::mkostemps(pattern.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd >= 0)
        path = pattern;
    return fd;
}

std::string CreateUniqueTempFile(const std::string& suffix)
{
    std::string path;
    const int fd = CreateUniqueTempFile(suffix, path);
    if (fd < 0)
        return std::string();
    ::close(fd);
    return path;
}
