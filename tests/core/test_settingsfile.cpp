/*
 * Covers where the settings and temporary files go and how the settings code guards them. The
 * configuration folder comes from XDG_CONFIG_HOME, HOME or the password entry and is made at 0700
 * with its parents. It is refused when it is a link, belongs to another user or is open to its
 * group. The display file is a tag and three little-endian int32 values that a read clamps.
 * Failures reach the user once per file through the port set with SetSettingsMessagePort.
 * Multi-user and restart cases run inside InPrivateTmp and AsUser and return a report that is
 * empty on success or that Skipped() recognises.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "crevonappcore.h"
#include "displaysettings.h"
#include "printsettings.h"
#include "privatetmp.h"
#include "settingsfile.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string DispPath()
{
    return GetSettingsFilePath(DISPLAY_SETTINGS_NAME);
}

void WriteRaw(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 std::streamsize(bytes.size()));
}

Bytes ReadRaw(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Builds the tag as stored: the text followed by zeros up to SETTINGS_TAG_SIZE.
Bytes Tag(const char* text)
{
    Bytes tag(SETTINGS_TAG_SIZE, 0);
    std::memcpy(tag.data(), text, std::strlen(text));
    return tag;
}

// Each value becomes four little-endian bytes, so Ints({2, 3, 17}) is twelve bytes.
Bytes Ints(std::initializer_list<int32_t> values)
{
    Bytes out;
    for (int32_t v : values) {
        uint8_t b[4];
        StoreLE(b, v);
        out.insert(out.end(), b, b + 4);
    }
    return out;
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void ExpectSettings(const DisplaySettings& s, int32_t mode, int32_t thumb, int32_t image)
{
    EXPECT_EQ(s.viewMode, mode);
    EXPECT_EQ(s.thumbZoom, thumb);
    EXPECT_EQ(s.imageZoom, image);
}

// Sets an environment variable (unset for nullptr) for the object's life.
class EnvSet {
public:
    // The previous value, or its absence, is saved before the change so the destructor can restore
    // it exactly, unsetting the variable if it had been unset.
    EnvSet(const char* name, const char* value) : m_name(name)
    {
        if (const char* before = std::getenv(name))
            m_before = before;
        Set(value);
    }
    ~EnvSet() { Set(m_before ? m_before->c_str() : nullptr); }
    EnvSet(const EnvSet&) = delete;
    EnvSet& operator=(const EnvSet&) = delete;

private:
    void Set(const char* value)
    {
        if (value != nullptr)
            setenv(m_name, value, 1);
        else
            unsetenv(m_name);
    }
    // Points at the caller's string, which must outlive the object; every use here passes a
    // literal.
    const char* m_name;
    std::optional<std::string> m_before;
};

TEST(SettingsFile, TmpdirMovesTheTemporaryFolderButNotTheSettings)
{
    // Both variables come from the test environment and give the folders that the cases below are
    // compared with.
    const std::string configHome = std::getenv("XDG_CONFIG_HOME");
    const std::string home = std::getenv("HOME");
    {
        EnvSet tmp("TMPDIR", "/some/where");
        EXPECT_EQ(GetTempFolder(), "/some/where/");
        // TMPDIR moves only the temporary folder. Settings stay under XDG_CONFIG_HOME/crevon,
        // named after their tag with .ini added.
        EXPECT_EQ(GetSettingsFilePath("QEL_TRB1_BMP_001"), configHome + "/crevon/QEL_TRB1_BMP_001.ini");
    }
    const std::string tmp = std::getenv("TMPDIR");
    {
        // A TMPDIR that already ends in a slash does not get a second one.
        EnvSet slash("TMPDIR", (tmp + "/").c_str());
        EXPECT_EQ(GetTempFolder(), tmp + "/");
    }

    // Where the configuration folder is for each XDG_CONFIG_HOME and HOME.
    passwd* entry = getpwuid(geteuid());
    ASSERT_NE(entry, nullptr);
    // An absolute XDG_CONFIG_HOME is used with its trailing slashes dropped, while an empty or
    // relative one falls back to HOME/.config. A relative or unset HOME falls back to the
    // effective user's home in the password entry.
    const struct {
        const char *configHome, *home;
        std::string folder;
    } cases[] = {
        {"/some/where", home.c_str(), "/some/where/crevon"},
        {"/some/where//", home.c_str(), "/some/where/crevon"},
        {"", home.c_str(), home + "/.config/crevon"},
        {"relative/config", home.c_str(), home + "/.config/crevon"},
        {nullptr, home.c_str(), home + "/.config/crevon"},
        {nullptr, "relative", std::string(entry->pw_dir) + "/.config/crevon"},
        {nullptr, nullptr, std::string(entry->pw_dir) + "/.config/crevon"},
    };
    for (const auto& c : cases) {
        EnvSet config("XDG_CONFIG_HOME", c.configHome);
        EnvSet homeSet("HOME", c.home);
        EXPECT_EQ(GetConfigFolderPath(), c.folder) << (c.configHome ? c.configHome : "(unset)") << " "
                                                    << (c.home ? c.home : "(unset)");
    }
}

TEST(SettingsFile, TheConfigurationFolderIsMadeWithItsParentsClosedToOthers)
{
    const std::string configHome = std::string(std::getenv("XDG_CONFIG_HOME")) + "/a/b";
    EnvSet config("XDG_CONFIG_HOME", configHome.c_str());
    // With a umask of 0, the 0700 modes checked below must come from the code itself, not from the
    // process mask.
    const mode_t mask = umask(0);
    const DisplaySettings written{VIEW_IMAGE, 3, 17};
    const bool stored = CCrevonAppCore::WriteDisplaySettings(&written);
    umask(mask);
    ASSERT_TRUE(stored);
    EXPECT_EQ(ReadRaw(configHome + "/crevon/QEL_TRB1_DISP_001.ini"), Tag("QEL_TRB1_DISP_001") + Ints({2, 3, 17}));
    // Checks crevon, b and a in turn: configHome ends in /a/b, so dropping two characters names
    // the a folder.
    for (const std::string& folder : {configHome + "/crevon", configHome, configHome.substr(0, configHome.size() - 2)}) {
        struct stat st;
        ASSERT_EQ(lstat(folder.c_str(), &st), 0) << folder;
        EXPECT_EQ(st.st_mode & 07777, 0700u) << folder;
    }
}

TEST(DisplaySettingsFile, MissingFileKeepsTheDefaults)
{
    DisplaySettings s;
    EXPECT_FALSE(CCrevonAppCore::ReadDisplaySettings(&s));
    ExpectSettings(s, VIEW_THUMBNAILS, 2, 4);
}

TEST(DisplaySettingsFile, WritesFortyTwoBytesAndReadsThemBack)
{
    const DisplaySettings written{VIEW_IMAGE, 3, 17};
    ASSERT_TRUE(CCrevonAppCore::WriteDisplaySettings(&written));
    EXPECT_EQ(ReadRaw(DispPath()), Tag("QEL_TRB1_DISP_001") + Ints({2, 3, 17}));
    DisplaySettings s;
    EXPECT_TRUE(CCrevonAppCore::ReadDisplaySettings(&s));
    ExpectSettings(s, VIEW_IMAGE, 3, 17);
}

TEST(DisplaySettingsFile, ReadingCases)
{
    Bytes shortTag = Tag("QEL_TRB1_DISP_001");
    shortTag.resize(SETTINGS_TAG_SIZE - 1);
    Bytes oddTag = Tag("QEL_TRB1_DISP_001");
    oddTag[20] = 'x';   // bytes after the NUL are not looked at
    struct Case {
        const char* name;
        Bytes file;
        bool result;
        int32_t mode, thumb, image;   // starting from 1, 2, 4
    };
    // The tag is compared up to its NUL, so a longer text fails while bytes after the NUL are
    // ignored. A whole tag with no fields succeeds and changes nothing. A field is read only when
    // all four of its bytes are present, as the half field shows. Reads clamp view mode to 0..2,
    // thumbnail zoom to 0..4 and image zoom to 0..65.
    const Case cases[] = {
        {"other settings file's tag", Tag("QEL_TRB1_PRINT_001") + Ints({0, 0, 0}), false, 1, 2, 4},
        {"longer tag", Tag("QEL_TRB1_DISP_0010") + Ints({0, 0, 0}), false, 1, 2, 4},
        {"shorter than the tag", shortTag, false, 1, 2, 4},
        {"tag only", Tag("QEL_TRB1_DISP_001"), true, 1, 2, 4},
        {"one and a half fields", Tag("QEL_TRB1_DISP_001") + Bytes{0, 0, 0, 0, 3, 0}, true, 0, 2, 4},
        {"bytes after the NUL", oddTag + Ints({2, 1, 9}), true, 2, 1, 9},
        {"trailing bytes ignored", Tag("QEL_TRB1_DISP_001") + Ints({0, 4, 65, 99}), true, 0, 4, 65},
        {"clamped high", Tag("QEL_TRB1_DISP_001") + Ints({7, 5, 1000000}), true, 2, 4, 65},
        {"clamped low", Tag("QEL_TRB1_DISP_001") + Ints({-1, -5, INT32_MIN}), true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        WriteRaw(DispPath(), c.file);
        DisplaySettings s;
        EXPECT_EQ(CCrevonAppCore::ReadDisplaySettings(&s), c.result) << c.name;
        EXPECT_EQ(s.viewMode, c.mode) << c.name;
        EXPECT_EQ(s.thumbZoom, c.thumb) << c.name;
        EXPECT_EQ(s.imageZoom, c.image) << c.name;
    }
}

TEST(DisplaySettingsFile, PlantedLinkIsNeitherFollowedNorRead)
{
    const std::string victim = GetTempFolder() + "victim";
    WriteRaw(victim, Tag("QEL_TRB1_DISP_001") + Ints({0, 0, 0}));
    std::remove(DispPath().c_str());
    ASSERT_EQ(symlink(victim.c_str(), DispPath().c_str()), 0);

    // A link at the path is refused even though its target holds a valid file, and the defaults
    // stay.
    DisplaySettings s;
    EXPECT_FALSE(CCrevonAppCore::ReadDisplaySettings(&s));
    ExpectSettings(s, VIEW_THUMBNAILS, 2, 4);

    const DisplaySettings written{VIEW_TABLE, 1, 2};
    // The write puts a regular file where the link was and leaves the link's target unchanged.
    ASSERT_TRUE(CCrevonAppCore::WriteDisplaySettings(&written));
    EXPECT_EQ(ReadRaw(victim), Tag("QEL_TRB1_DISP_001") + Ints({0, 0, 0}));
    struct stat st;
    ASSERT_EQ(lstat(DispPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(ReadRaw(DispPath()), Tag("QEL_TRB1_DISP_001") + Ints({0, 1, 2}));
}

TEST(DisplaySettingsFile, UnwritableFolderReportsFailureAndLeavesNoFile)
{
    {
        // A configuration folder below a device cannot be made.
        EnvSet config("XDG_CONFIG_HOME", "/dev/null/config");
        const DisplaySettings s;
        EXPECT_FALSE(CCrevonAppCore::WriteDisplaySettings(&s));
    }

    // A failed replace keeps the old file and leaves no temporary behind.
    const DisplaySettings first{VIEW_IMAGE, 1, 1};
    ASSERT_TRUE(CCrevonAppCore::WriteDisplaySettings(&first));
    const std::string folder = GetConfigFolder();
    // Without write permission on the folder the replace cannot finish. The write must report
    // failure and the old file must read back, except for root, who writes anyway.
    chmod(folder.c_str(), 0500);
    const DisplaySettings second{VIEW_TABLE, 2, 2};
    const bool wrote = CCrevonAppCore::WriteDisplaySettings(&second);
    chmod(folder.c_str(), 0700);
    if (geteuid() != 0) {
        EXPECT_FALSE(wrote);
        DisplaySettings back;
        EXPECT_TRUE(CCrevonAppCore::ReadDisplaySettings(&back));
        ExpectSettings(back, VIEW_IMAGE, 1, 1);
    }
}

// Records what the settings code tells the user.
struct MessageRecorder : MessagePort {
    std::vector<std::string> texts;
    // Keeps each text and answers 0; the second argument is ignored.
    int ShowMessage(const std::string& text, unsigned) override
    {
        texts.push_back(text);
        return 0;
    }
};

TEST(SettingsFile, AFileThatCannotBeStoredIsToldOnceNamingIt)
{
    EnvSet config("XDG_CONFIG_HOME", "/dev/null/config");
    MessageRecorder recorder;
    SetSettingsMessagePort(&recorder);
    const DisplaySettings display;
    const PrintSettings print;
    // Two failed writes of each file give one message per file, naming the full path the file
    // would have had.
    EXPECT_FALSE(CCrevonAppCore::WriteDisplaySettings(&display));
    EXPECT_FALSE(CCrevonAppCore::WriteDisplaySettings(&display));
    CCrevonAppCore::WritePrintSettings(&print);
    CCrevonAppCore::WritePrintSettings(&print);
    SetSettingsMessagePort(nullptr);
    EXPECT_EQ(recorder.texts, (std::vector<std::string>{
                                  std::string(SETTINGS_TEXT_NOT_STORED) + "/dev/null/config/crevon/QEL_TRB1_DISP_001.ini",
                                  std::string(SETTINGS_TEXT_NOT_STORED) + "/dev/null/config/crevon/QEL_TRB1_PRINT_001.ini"}));
}

TEST(SettingsFile, AConfigurationFolderNotTheUsersOwnIsRefused)
{
    enum Plant { LINK, OTHER_OWNER, GROUP_WRITABLE };
    const std::string folder = std::string(std::getenv("XDG_CONFIG_HOME")) + "/crevon";
    const std::string elsewhere = std::string(std::getenv("TMPDIR")) + "/elsewhere";
    const Bytes planted = Tag("QEL_TRB1_DISP_001") + Ints({VIEW_TABLE, 0, 0});
    for (Plant plant : {LINK, OTHER_OWNER, GROUP_WRITABLE}) {
        SCOPED_TRACE(plant);
        if (plant == OTHER_OWNER && geteuid() != 0)
            continue;  // only root can give a folder away
        // Each plant starts with no configuration folder at all.
        std::filesystem::remove_all(folder);
        // A folder holding a settings file that must not be read.
        const std::string real = plant == LINK ? elsewhere : folder;
        ASSERT_EQ(mkdir(real.c_str(), 0700), 0);
        WriteRaw(real + "/QEL_TRB1_DISP_001.ini", planted);
        // The plant is a link to a real folder, a folder given to kUserB, or a group-writable
        // folder at 0770; each holds a valid display file with VIEW_TABLE.
        const int made = plant == LINK          ? symlink(real.c_str(), folder.c_str())
                            : plant == OTHER_OWNER ? chown(real.c_str(), privatetmp::kUserB, privatetmp::kUserB)
                                                   : chmod(real.c_str(), 0770);
        ASSERT_EQ(made, 0);

        MessageRecorder recorder;
        SetSettingsMessagePort(&recorder);
        // A refused folder makes GetConfigFolder return an empty path; the read and the write then
        // fail with a single message naming the file.
        EXPECT_EQ(GetConfigFolder(), "");
        DisplaySettings s;
        EXPECT_FALSE(CCrevonAppCore::ReadDisplaySettings(&s));
        EXPECT_FALSE(CCrevonAppCore::WriteDisplaySettings(&s));
        SetSettingsMessagePort(nullptr);
        EXPECT_EQ(recorder.texts, std::vector<std::string>{std::string(SETTINGS_TEXT_NOT_STORED) + folder
                                                            + "/QEL_TRB1_DISP_001.ini"});
        EXPECT_EQ(ReadRaw(real + "/QEL_TRB1_DISP_001.ini"), planted);
        struct stat st;
        ASSERT_EQ(lstat(real.c_str(), &st), 0);
        // A folder's link count is 2 plus its number of subfolders, so 2 shows that no folder was
        // made inside it.
        EXPECT_EQ(st.st_nlink, 2u);   // nothing else made there

        std::filesystem::remove_all(real);
        // For the link plant, real is the target and folder is the link, so both need removing; in
        // the other plants this call finds nothing left.
        std::filesystem::remove(folder);
    }
}

using namespace privatetmp;

TEST(SettingsFile, TwoUsersEachKeepTheirOwnSettings)
{
    // Each user with a home of their own and XDG_CONFIG_HOME unset.
    const std::string report = InPrivateTmp([]() -> std::string {
        unsetenv("XDG_CONFIG_HOME");
        auto homeOf = [](uid_t uid) { return "/tmp/home-" + std::to_string(uid); };
        // Each home is 0755 and owned by its user, so each user can make its own .config below it.
        for (uid_t uid : {kUserA, kUserB})
            if (mkdir(homeOf(uid).c_str(), 0755) != 0 || chown(homeOf(uid).c_str(), uid, uid) != 0)
                return "cannot make homes";
        auto asUser = [&](uid_t uid, const std::function<std::string()>& body) {
            return AsUser(uid, [&]() -> std::string {
                setenv("HOME", homeOf(uid).c_str(), 1);
                return body();
            });
        };
        std::string report = asUser(kUserA, []() -> std::string {
            const DisplaySettings mine{VIEW_TABLE, 1, 9};
            return CCrevonAppCore::WriteDisplaySettings(&mine) ? "" : "A cannot store";
        });
        report += asUser(kUserB, []() -> std::string {
            DisplaySettings s;
            // With HOME changed, B's settings path lies under B's own home, so A's file must not
            // be found.
            if (CCrevonAppCore::ReadDisplaySettings(&s))
                return "B reads A's settings";
            const DisplaySettings mine{VIEW_IMAGE, 3, 5};
            if (!CCrevonAppCore::WriteDisplaySettings(&mine))
                return "B cannot store";
            return CCrevonAppCore::ReadDisplaySettings(&s) && s.viewMode == VIEW_IMAGE ? "" : "B lost its own";
        });
        report += asUser(kUserA, []() -> std::string {
            DisplaySettings s;
            return CCrevonAppCore::ReadDisplaySettings(&s) && s.viewMode == VIEW_TABLE ? "" : "A lost its own";
        });
        for (uid_t uid : {kUserA, kUserB}) {
            const std::string folder = homeOf(uid) + "/.config/crevon";
            struct stat st;
            // Each user's folder must be a real directory of that user's own at 0700, holding a
            // settings file that user owns.
            if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid
                || (st.st_mode & 07777) != 0700)
                report += " bad folder " + folder;
            if (lstat((folder + "/QEL_TRB1_DISP_001.ini").c_str(), &st) != 0 || st.st_uid != uid)
                report += " no file of " + std::to_string(uid);
        }
        return report;
    });
    // A report that Skipped() recognises ends the test as skipped rather than failed.
    if (Skipped(report))
        GTEST_SKIP() << report;
    EXPECT_EQ(report, "");
}

// Plants the user's own folder under /tmp as a folder another user made.
std::string PlantOthersFolder()
{
    const std::string own = GetOwnTempFolderPath();
    return mkdir(own.c_str(), 0700) == 0 && chown(own.c_str(), kUserB, kUserB) == 0 ? "" : "cannot plant";
}

TEST(SettingsFile, SettingsStoredBeforeARestartAreReadAfterIt)
{
    // Each start sees a fresh, empty /tmp and the same home (kept where
    // the test's home is under /tmp); in the second case another user made
    // the user's own folder under /tmp first.
    const std::string home = std::filesystem::path(GetConfigFolderPath()).parent_path();
    for (bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "own folder under /tmp taken" : "empty /tmp");
        std::string report = InPrivateTmp([taken]() -> std::string {
            if (taken && PlantOthersFolder() != "")
                return "cannot plant";
            const DisplaySettings display{VIEW_TABLE, 1, 9};
            PrintSettings print;
            std::strcpy(print.titleText, "restart");
            print.margins[0] = 3.5f;
            // The print write's result is not checked here; the second run's read shows whether
            // the settings were stored.
            CCrevonAppCore::WritePrintSettings(&print);
            return CCrevonAppCore::WriteDisplaySettings(&display) ? "" : "not stored";
        }, home);
        report += InPrivateTmp([taken]() -> std::string {
            if (taken && PlantOthersFolder() != "")
                return "cannot plant";
            DisplaySettings display;
            PrintSettings print;
            if (!CCrevonAppCore::ReadDisplaySettings(&display) || display.viewMode != VIEW_TABLE
                || display.imageZoom != 9)
                return "view mode lost";
            if (!CCrevonAppCore::ReadPrintSettings(&print) || std::string(print.titleText) != "restart"
                || print.margins[0] != 3.5f)
                return "page settings lost";
            // And the temporary files have a folder of the user's own.
            const std::string tmp = GetTempFolder();
            // O_CREAT with O_EXCL fails if the name already exists, so success shows a fresh file
            // made in a folder the run can write. An empty folder path counts as failure.
            const int fd = tmp.empty() ? -1 : open((tmp + "report").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            if (fd < 0)
                return "no temporary folder: " + tmp;
            close(fd);
            return "";
        }, home);
        if (Skipped(report))
            GTEST_SKIP() << report;
        EXPECT_EQ(report, "");
        // Removing the folder keeps the second pass from reading what the first pass stored.
        std::filesystem::remove_all(GetConfigFolder());
    }
}

TEST(TempFolder, ARefusedOwnFolderGivesTheRunAPrivateFolderToldOnce)
{
    enum Plant { OTHER_OWNER, LINK, OPEN_MODE };
    for (Plant plant : {OTHER_OWNER, LINK, OPEN_MODE}) {
        const std::string report = InPrivateTmp([plant]() -> std::string {
            const std::string own = GetOwnTempFolderPath();
            const std::string real = plant == LINK ? "/tmp/elsewhere" : own;
            if (mkdir(real.c_str(), 0700) != 0 || (plant == LINK && symlink(real.c_str(), own.c_str()) != 0)
                || (plant == OTHER_OWNER && chown(real.c_str(), kUserB, kUserB) != 0)
                || (plant == OPEN_MODE && chmod(real.c_str(), 0755) != 0))
                return "cannot plant";
            MessageRecorder recorder;
            SetSettingsMessagePort(&recorder);
            const std::string first = GetTempFolder();
            const std::string second = GetTempFolder();
            SetSettingsMessagePort(nullptr);

            std::string report;
            struct stat st;
            // The fallback name is the own path, a dash, six more characters and a slash, which
            // makes its size the own path's size plus 8.
            if (first.rfind(own + "-", 0) != 0 || first.size() != own.size() + 8 || first.back() != '/')
                report += "folder " + first;
            else if (lstat(first.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()
                     || (st.st_mode & 07777) != 0700)
                report += "not a private folder " + first;
            // A second call must return the same folder, and the message checked below must have
            // been given only once.
            if (second != first)
                report += " then " + second;
            // The message names the folder without its trailing slash.
            const std::string used = first.substr(0, first.size() - 1);
            if (recorder.texts != std::vector<std::string>{"临时文件夹 " + own + " 不能使用，本次改用 " + used + "。"})
                report += " told " + std::to_string(recorder.texts.size());
            // Nothing was made in the refused folder.
            if (lstat(real.c_str(), &st) != 0 || st.st_nlink != 2)
                report += " refused folder touched";
            return report;
        });
        if (Skipped(report))
            GTEST_SKIP() << report;
        EXPECT_EQ(report, "") << "plant " << plant;
    }
}

TEST(TempFolder, TheRunsPrivateFolderIsRemovedAtExitOnlyWhenEmpty)
{
    for (bool leaveFile : {false, true}) {
        const std::string report = InPrivateTmp([leaveFile]() -> std::string {
            if (PlantOthersFolder() != "")
                return "cannot plant";
            // A run that ends with exit(), as the program does.
            int fds[2];
            if (pipe(fds) != 0)
                return "no pipe";
            const pid_t pid = fork();
            // The child asks for its temporary folder, which falls back to a private one because
            // kUserB holds its own. It then sends that path through the pipe.
            if (pid == 0) {
                const std::string folder = GetTempFolder();
                if (leaveFile)
                    WriteRaw(folder + "Crevon_report.xlsx", Bytes{1});
                const ssize_t written = write(fds[1], folder.data(), folder.size());
                // std::exit, unlike _exit, runs the exit-time cleanup that this test is about.
                std::exit(written == ssize_t(folder.size()) ? 0 : 1);
            }
            close(fds[1]);
            char buffer[256];
            // A single read of up to 256 bytes takes the whole path the child wrote.
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            close(fds[0]);
            int status = 0;
            // A non-zero status means the child's write of the path fell short.
            if (n <= 0 || waitpid(pid, &status, 0) != pid || status != 0)
                return "run failed";
            const std::string folder(buffer, size_t(n));
            struct stat st;
            const bool kept = lstat(folder.c_str(), &st) == 0;
            // The folder must be gone when it was left empty and kept when the report file is in
            // it.
            return kept == leaveFile ? "" : kept ? "empty folder kept" : "folder with a report removed";
        });
        if (Skipped(report))
            GTEST_SKIP() << report;
        EXPECT_EQ(report, "") << (leaveFile ? "a report left" : "empty");
    }
}

} // namespace
