#pragma once
// A colleague's file in the colleague's own folder, saved by a member of
// the file's group: the folder (mode 755) belongs to kColleague, the file
// (mode 664) to kColleague and the shared group kSharedGroup, and the
// saver, kMember, is in that group. The saver's step runs in a child
// process (fork: for test programs without threads) with that identity
// and a temporary folder of its own ($TMPDIR). Needs root.

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "sharedfile.h"

namespace colleaguefile {

constexpr uid_t kColleague = 4101;
constexpr uid_t kMember = 4102;
constexpr gid_t kSharedGroup = 4103;

// The exit code of AsGroupMember when the member cannot reach the file.
constexpr int kCannotReach = sharedfile::kCannotReach;

// Makes `folder` (fresh) the colleague's, mode 755, and lets others pass
// through the folders holding it (the test's temporary folder and its
// parent, `tempFolder`).
inline bool MakeColleaguesFolder(const std::string& tempFolder, const std::string& folder)
{
    sharedfile::OpenTheWayThrough(tempFolder);
    return sharedfile::MakeFreshFolder(folder) && ::chown(folder.c_str(), kColleague, kColleague) == 0
           && ::chmod(folder.c_str(), 0755) == 0;
}

// Gives the file there to the colleague and the shared group, mode 664.
inline bool GiveToColleague(const std::string& file)
{
    return ::chown(file.c_str(), kColleague, kSharedGroup) == 0 && ::chmod(file.c_str(), 0664) == 0;
}

// Makes a fresh temporary folder of the member's own (0700) at `tmp`.
inline bool MakeMembersTempFolder(const std::string& tmp)
{
    return sharedfile::MakeFreshFolder(tmp) && ::chown(tmp.c_str(), kMember, kMember) == 0
           && ::chmod(tmp.c_str(), 0700) == 0;
}

// Runs `step` in a child process as kMember (group kMember, also in
// kSharedGroup), with TMPDIR set to `tmp`; the step's exit code,
// kCannotReach when the member cannot write `file` or use `tmp`, -1 when
// the child did not exit.
inline int AsGroupMember(const std::string& file, const std::string& tmp, const std::function<int()>& step)
{
    return sharedfile::AsUser(kMember, kMember, {kSharedGroup}, [&] {
        return ::access(file.c_str(), W_OK) == 0 && ::access(tmp.c_str(), W_OK | X_OK) == 0
               && ::setenv("TMPDIR", tmp.c_str(), 1) == 0;
    }, step);
}

}  // namespace colleaguefile
