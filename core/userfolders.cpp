#include "userfolders.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Mode bits a folder may not have: the configuration folder is to be
// written by its user alone, a temporary folder closed to everyone else.
constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;
constexpr mode_t kOthersAny = S_IRWXG | S_IRWXO;

// Whether folder is a real folder, not a link, owned by this user, with
// none of the `closed` bits in its mode.
bool IsOwnFolder(const std::string& folder, mode_t closed)
{
    struct stat st;
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
           && (st.st_mode & closed) == 0;
}

// Makes folder (mode 0700) when missing, and answers whether it may be
// used. mkdir never follows a link standing in its place.
bool MakeOwnFolder(const std::string& folder, mode_t closed)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return IsOwnFolder(folder, closed);
}

// Makes folder and its missing parents (mode 0700); what exists is left.
void MakeWithParents(const std::string& folder)
{
    if (::mkdir(folder.c_str(), 0700) == 0 || errno != ENOENT)
        return;
    const size_t slash = folder.find_last_of('/');
    if (slash == 0 || slash == std::string::npos)
        return;
    MakeWithParents(folder.substr(0, slash));
    ::mkdir(folder.c_str(), 0700);
}

// The variable's value when it is an absolute path, without trailing
// separators; "" otherwise.
std::string AbsolutePathFrom(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/')
        return std::string();
    std::string path = value;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path == "/" ? std::string() : path;
}

// $HOME when absolute, else the home of this user's password entry.
std::string HomeFolder()
{
    const std::string home = AbsolutePathFrom("HOME");
    if (!home.empty())
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr
        && found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return found->pw_dir;
    return std::string();
}

std::mutex g_tempMutex;
// The run's own temporary folder once made, and the process that made it.
std::string g_runFolder;
pid_t g_runFolderMaker = 0;
MessagePort* g_tempMessages = nullptr;
bool g_refusalTold = false;

// Removes the run's own folder when it is empty (rmdir removes no other).
// A forked child leaves it to the process that made it.
void RemoveRunFolder()
{
    std::lock_guard<std::mutex> lock(g_tempMutex);
    if (!g_runFolder.empty() && ::getpid() == g_runFolderMaker)
        ::rmdir(g_runFolder.c_str());
}

// The run's own folder beside the refused one, made at the first need and
// again when it is gone; "" when none can be made. Called under the lock.
std::string RunFolder(const std::string& refused)
{
    if (!g_runFolder.empty() && IsOwnFolder(g_runFolder, kOthersAny))
        return g_runFolder;
    std::string pattern = refused + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        return std::string();
    static const bool removalSet = std::atexit(RemoveRunFolder) == 0;
    (void)removalSet;
    g_runFolder = pattern;
    g_runFolderMaker = ::getpid();
    return g_runFolder;
}

}  // namespace

std::string GetConfigFolderPath()
{
    std::string configHome = AbsolutePathFrom("XDG_CONFIG_HOME");
    if (configHome.empty()) {
        const std::string home = HomeFolder();
        if (home.empty())
            return std::string();
        configHome = home + "/.config";
    }
    return configHome + "/crevon";
}

std::string GetConfigFolder()
{
    const std::string folder = GetConfigFolderPath();
    if (folder.empty())
        return std::string();
    MakeWithParents(folder);
    return IsOwnFolder(folder, kOthersWrite) ? folder + "/" : std::string();
}

std::string GetOwnTempFolderPath()
{
    return "/tmp/crevon-" + std::to_string(::geteuid());
}

std::string GetTempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    if (tmp != nullptr && *tmp != '\0') {
        std::string folder = tmp;
        if (folder.back() != '/')
            folder += '/';
        return folder;
    }
    const std::string own = GetOwnTempFolderPath();
    if (MakeOwnFolder(own, kOthersAny))
        return own + "/";

    std::string used;
    MessagePort* tell = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_tempMutex);
        used = RunFolder(own);
        if (g_tempMessages != nullptr && !g_refusalTold) {
            g_refusalTold = true;
            tell = g_tempMessages;
        }
    }
    // Told outside the lock: the message box runs an event loop.
    if (tell != nullptr)
        tell->ShowMessage(used.empty() ? "临时文件夹 " + own + " 不能使用，也无法另建临时文件夹。"
                                       : "临时文件夹 " + own + " 不能使用，本次改用 " + used + "。",
                          DOC_MB_OK | DOC_MB_ICONWARNING);
    return used.empty() ? std::string() : used + "/";
}

void SetTempFolderMessagePort(MessagePort* port)
{
    std::lock_guard<std::mutex> lock(g_tempMutex);
    g_tempMessages = port;
    g_refusalTold = false;
}
