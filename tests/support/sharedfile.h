#pragma once
// What a file shares with others, for the tests of writing over a file:
// the ways a file is shared (a second name, another owner, an access list
// and an extended attribute, set and read with the acl and attr tools, and
// a plain file of the user's own for the other side), a file-size limit
// that makes a write fail part way, and a step run as another user.

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace sharedfile {

inline std::string Quote(const std::string& path)
{
    std::string quoted = "'";
    for (char c : path)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The standard output of a shell command.
inline std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// The names in a folder, hidden ones too (a fresh file or backup left
// over), in order.
inline std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.emplace_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// An empty folder at path, whatever was there.
inline bool MakeFreshFolder(const std::string& path)
{
    return std::system(("rm -rf " + Quote(path)).c_str()) == 0 && ::mkdir(path.c_str(), 0755) == 0;
}

// Why a file in `folder` cannot take an access list or a user attribute
// here; empty when it can.
inline std::string AttributesUnsupported(const std::string& folder)
{
    if (std::system("{ command -v setfacl && command -v getfacl && command -v setfattr && command -v getfattr; }"
                    " >/dev/null 2>&1")
        != 0)
        return "the acl and attr tools are not installed";
    const std::string probe = folder + "/.attribute-probe";
    ::close(::open(probe.c_str(), O_WRONLY | O_CREAT, 0644));
    std::string why;
    if (::setxattr(probe.c_str(), "user.probe", "1", 1, 0) != 0)
        why = "the file system of the test's folder takes no user attributes";
    else if (std::system(("setfacl -m u:12345:rw " + Quote(probe) + " 2>/dev/null").c_str()) != 0)
        why = "the file system of the test's folder takes no access lists";
    ::unlink(probe.c_str());
    return why;
}

inline bool AddAccessList(const std::string& path)
{
    return std::system(("setfacl -m u:12345:rw " + Quote(path)).c_str()) == 0;
}

// The access list as getfacl shows it, without its header.
inline std::string AccessList(const std::string& path)
{
    return Output("getfacl -cp " + Quote(path) + " 2>&1");
}

inline bool AddAttribute(const std::string& path)
{
    return std::system(("setfattr -n user.x -v y " + Quote(path)).c_str()) == 0;
}

// The value of the attribute user.x, as getfattr shows it.
inline std::string Attribute(const std::string& path)
{
    return Output("getfattr --absolute-names --only-values -n user.x " + Quote(path) + " 2>&1");
}

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline struct stat Lstat(const std::string& path)
{
    struct stat st{};
    ::lstat(path.c_str(), &st);
    return st;
}

// One way a file is shared, set up on a file that is there and checked
// once the file has been written over.
struct Sharing {
    const char* name;
    std::string cannot;                                // why it cannot be tried here
    std::function<void(const std::string& file)> setUp;
    std::vector<std::string> others;                   // names it adds beside the file
    std::function<void(const std::string& file, const struct stat& before)> check;
};

// The second name the first sharing gives a file, beside it.
inline std::string SecondName(const std::string& file)
{
    return file.substr(0, file.rfind('/') + 1) + "second-name";
}

// The ways a file is shared that writing over it keeps (the file stays the
// same file, with its other names, owner, group, mode, access list and
// attribute), and last a plain file of the user's own, which a new file
// replaces, taking its group and mode. `folder` is where the files will be.
inline std::vector<Sharing> Sharings(const std::string& folder)
{
    const bool root = ::geteuid() == 0;
    const std::string noAttributes = AttributesUnsupported(folder);
    const auto acl = std::make_shared<std::string>();
    return {
        {"a second name", "",
         [](const std::string& file) { ASSERT_EQ(::link(file.c_str(), SecondName(file).c_str()), 0); },
         {"second-name"},
         [](const std::string& file, const struct stat& before) {
             EXPECT_EQ(Lstat(file).st_ino, before.st_ino);
             EXPECT_EQ(Lstat(file).st_nlink, 2u);
             EXPECT_EQ(ReadAll(SecondName(file)), ReadAll(file));
         }},
        {"another owner", root ? "" : "changing a file's owner needs root",
         [](const std::string& file) {
             ASSERT_EQ(::chown(file.c_str(), 12345, 12345), 0);
             ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
         },
         {},
         [](const std::string& file, const struct stat& before) {
             const struct stat after = Lstat(file);
             EXPECT_EQ(after.st_ino, before.st_ino);
             EXPECT_EQ(after.st_uid, 12345u);
             EXPECT_EQ(after.st_gid, 12345u);
             EXPECT_EQ(after.st_mode & 07777, 0664u);
         }},
        {"an access list", noAttributes,
         [acl](const std::string& file) {
             ASSERT_TRUE(AddAccessList(file));
             *acl = AccessList(file);
             ASSERT_NE(acl->find("user:12345:rw-"), std::string::npos) << *acl;
         },
         {},
         [acl](const std::string& file, const struct stat&) { EXPECT_EQ(AccessList(file), *acl); }},
        {"an extended attribute", noAttributes,
         [](const std::string& file) { ASSERT_TRUE(AddAttribute(file)); },
         {},
         [](const std::string& file, const struct stat&) { EXPECT_EQ(Attribute(file), "y"); }},
        {"a plain file of the user's own", "",
         [root](const std::string& file) {
             if (root) {
                 ASSERT_EQ(::chown(file.c_str(), ::geteuid(), 12345), 0);  // in another group
             }
             ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
         },
         {},
         [](const std::string& file, const struct stat& before) {
             const struct stat after = Lstat(file);
             EXPECT_NE(after.st_ino, before.st_ino);  // replaced
             EXPECT_EQ(after.st_gid, before.st_gid);
             EXPECT_EQ(after.st_mode & 07777, 0640u);
         }},
    };
}

// A limit on the size of the files this process writes, from Apply until
// the object goes; a write past it fails (SIGXFSZ is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : m_bytes(bytes) {}
    ~FileSizeLimit()
    {
        if (m_applied) {
            ::setrlimit(RLIMIT_FSIZE, &m_old);
            std::signal(SIGXFSZ, m_signal);
        }
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Apply()
    {
        if (m_applied || ::getrlimit(RLIMIT_FSIZE, &m_old) != 0)
            return m_applied;
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{m_bytes, m_old.rlim_max};
        m_applied = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
        if (!m_applied)
            std::signal(SIGXFSZ, m_signal);
        return m_applied;
    }

private:
    rlim_t m_bytes;
    rlimit m_old{};
    void (*m_signal)(int) = SIG_DFL;
    bool m_applied = false;
};

// A user other than root, and the exit code of AsAnotherUser when that user
// cannot write into the folder.
constexpr uid_t kNobody = 65534;
constexpr int kCannotReach = 77;

// Lets other users pass through the test's temporary folder and the
// `above` folders holding it, to reach a folder made in it.
inline void OpenTheWayThrough(const std::string& tempFolder, int above = 1)
{
    std::string folder = tempFolder;
    for (int i = 0; i <= above && !folder.empty(); ++i) {
        struct stat st{};
        if (::stat(folder.c_str(), &st) == 0)
            ::chmod(folder.c_str(), st.st_mode | 0001);
        folder = folder.substr(0, folder.rfind('/'));
    }
}

// Runs `step` in a child process (fork: for test programs without threads)
// as the user `uid` with the group `gid` and the supplementary `groups`
// (needs root); the exit code of the step, kCannotReach when `reachable`
// answers false in the child, -1 when the child did not exit.
inline int AsUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::function<bool()>& reachable,
                  const std::function<int()>& step)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(gid, gid, gid) != 0
            || ::setresuid(uid, uid, uid) != 0 || !reachable())
            ::_exit(kCannotReach);
        ::_exit(step());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Runs `step` in a child process as kNobody (needs root); the exit code of
// the step, kCannotReach when that user cannot write into `folder`.
inline int AsAnotherUser(const std::string& folder, const std::function<int()>& step)
{
    return AsUser(kNobody, kNobody, {}, [&] { return ::access(folder.c_str(), W_OK | X_OK) == 0; }, step);
}

}  // namespace sharedfile
