#include "settingsfile.h"

#include <algorithm>
#include <cstring>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "atomicfile.h"

namespace {

MessagePort* g_settingsMessages = nullptr;
// The settings files whose failure to be stored was told in this run.
std::set<std::string> g_toldFiles;

// The settings file's path, whether or not its folder may be used (its
// bare name when no home is known).
std::string SettingsFileName(const std::string& baseName)
{
    const std::string folder = GetConfigFolderPath();
    return (folder.empty() ? std::string() : folder + '/') + baseName + ".ini";
}

void TellNotStored(const std::string& baseName)
{
    const std::string path = SettingsFileName(baseName);
    if (g_settingsMessages == nullptr || !g_toldFiles.insert(path).second)
        return;
    g_settingsMessages->ShowMessage(SETTINGS_TEXT_NOT_STORED + path, DOC_MB_OK | DOC_MB_ICONERROR);
}

}  // namespace

std::string GetSettingsFilePath(const std::string& baseName)
{
    const std::string folder = GetConfigFolder();
    return folder.empty() ? std::string() : folder + baseName + ".ini";
}

void SetSettingsMessagePort(MessagePort* port)
{
    g_settingsMessages = port;
    g_toldFiles.clear();
    SetTempFolderMessagePort(port);
}

bool ReadSettingsFile(const std::string& baseName, std::vector<uint8_t>& record, size_t maxRecord)
{
    const std::string path = GetSettingsFilePath(baseName);
    if (path.empty())
        return false;
    // Open no link, and nothing that is not a plain file (a planted pipe
    // would block the read).
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    std::vector<uint8_t> bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        bytes.resize(SETTINGS_TAG_SIZE + maxRecord);
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0)
                break;
            got += size_t(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    if (bytes.size() < SETTINGS_TAG_SIZE)
        return false;
    const char* tag = reinterpret_cast<const char*>(bytes.data());
    const size_t tagLength = strnlen(tag, SETTINGS_TAG_SIZE);
    if (std::string(tag, tagLength) != baseName)
        return false;
    record.assign(bytes.begin() + SETTINGS_TAG_SIZE, bytes.end());
    return true;
}

bool WriteSettingsFile(const std::string& baseName, const void* record, size_t size)
{
    std::vector<uint8_t> bytes(SETTINGS_TAG_SIZE, 0);
    std::memcpy(bytes.data(), baseName.data(), std::min(baseName.size(), SETTINGS_TAG_SIZE - 1));
    const auto* p = static_cast<const uint8_t*>(record);
    bytes.insert(bytes.end(), p, p + size);
    // A few bytes of preferences, rewritten at every change: replaced whole,
    // but without waiting for the disk (a reader takes a lost file as none).
    const std::string path = GetSettingsFilePath(baseName);
    if (!path.empty() && WriteFileAtomically(path, bytes.data(), bytes.size(), false))
        return true;
    TellNotStored(baseName);
    return false;
}
