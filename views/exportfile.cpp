#include "exportfile.h"

#include <cstdlib>
#include <vector>

#include <unistd.h>

#include "settingsfile.h"

std::string CreateUniqueTempFile(const std::string& suffix)
{
    const std::string folder = GetTempFolder();
    if (folder.empty())
        return std::string();
    const std::string pattern = folder + "Crevon_XXXXXX" + suffix;
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    const int fd = mkstemps(path.data(), static_cast<int>(suffix.size()));
    if (fd < 0)
        return std::string();
    ::close(fd);
    return path.data();
}
