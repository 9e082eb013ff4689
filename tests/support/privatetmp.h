#pragma once
// Two users on one machine, each with TMPDIR unset: checks run in child
// processes, as root with a private /tmp, then as the users. A child
// reports what went wrong as text ("" when everything held).

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace privatetmp {

constexpr uid_t kUserA = 4101;
constexpr uid_t kUserB = 4102;
constexpr const char* kSkip = "skip: ";

// Runs body in a child process and answers its report.
inline std::string InChild(const std::function<std::string()>& body)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string report = body();
        const ssize_t written = write(fds[1], report.data(), report.size());
        _exit(written == ssize_t(report.size()) ? 0 : 1);
    }
    close(fds[1]);
    std::string report;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return report + " (child failed)";
    return report;
}

// Runs body as root in a child with a private, empty /tmp (a tmpfs in a
// mount namespace of its own) and TMPDIR unset; a report starting with
// kSkip when that cannot be made here. A folder `keep` under /tmp (the
// test's configuration home, say) stays reachable at its path there, the
// same folder for every run.
inline std::string InPrivateTmp(const std::function<std::string()>& body, const std::string& keep = "")
{
    if (geteuid() != 0)
        return std::string(kSkip) + "acting as two users needs root";
    return InChild([&]() -> std::string {
        if (unshare(CLONE_NEWNS) != 0)
            return std::string(kSkip) + "no mount namespace: " + std::strerror(errno);
        const bool hidden = keep.rfind("/tmp/", 0) == 0;
        const int kept = hidden ? open(keep.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC) : -1;
        if (hidden && kept < 0)
            return "cannot open " + keep;
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || mount("tmpfs", "/tmp", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777,size=1m") != 0)
            return std::string(kSkip) + "no private /tmp: " + std::strerror(errno);
        if (hidden) {
            std::error_code error;
            std::filesystem::create_directories(keep, error);
            if (error || mount(("/proc/self/fd/" + std::to_string(kept)).c_str(), keep.c_str(), nullptr, MS_BIND,
                               nullptr) != 0)
                return "cannot keep " + keep + " reachable";
            close(kept);
        }
        unsetenv("TMPDIR");
        return body();
    });
}

// Runs body in a child as the user uid (group uid, no other groups).
inline std::string AsUser(uid_t uid, const std::function<std::string()>& body)
{
    return InChild([&]() -> std::string {
        if (setgroups(0, nullptr) != 0 || setresgid(uid, uid, uid) != 0 || setresuid(uid, uid, uid) != 0)
            return "cannot become user " + std::to_string(uid);
        return body();
    });
}

// The folder of the user's own under /tmp.
inline std::string OwnFolder(uid_t uid)
{
    return "/tmp/crevon-" + std::to_string(uid);
}

// Whether the report says the private /tmp could not be made.
inline bool Skipped(const std::string& report)
{
    return report.rfind(kSkip, 0) == 0;
}

}  // namespace privatetmp
