#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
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

Bytes Tag(const char* text)
{
    Bytes tag(SETTINGS_TAG_SIZE, 0);
    std::memcpy(tag.data(), text, std::strlen(text));
    return tag;
}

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

TEST(SettingsFile, TempFolderComesFromTmpdirWithTrailingSeparator)
{
    const std::string saved = std::getenv("TMPDIR");
    setenv("TMPDIR", "/some/where", 1);
    EXPECT_EQ(GetTempFolder(), "/some/where/");
    EXPECT_EQ(GetSettingsFilePath("QEL_TRB1_BMP_001"), "/some/where/QEL_TRB1_BMP_001.ini");
    setenv("TMPDIR", (saved + "/").c_str(), 1);
    EXPECT_EQ(GetTempFolder(), saved + "/");
    setenv("TMPDIR", saved.c_str(), 1);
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
    ASSERT_EQ(symlink(victim.c_str(), DispPath().c_str()), 0);

    DisplaySettings s;
    EXPECT_FALSE(CCrevonAppCore::ReadDisplaySettings(&s));
    ExpectSettings(s, VIEW_THUMBNAILS, 2, 4);

    const DisplaySettings written{VIEW_TABLE, 1, 2};
    ASSERT_TRUE(CCrevonAppCore::WriteDisplaySettings(&written));
    EXPECT_EQ(ReadRaw(victim), Tag("QEL_TRB1_DISP_001") + Ints({0, 0, 0}));
    struct stat st;
    ASSERT_EQ(lstat(DispPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(ReadRaw(DispPath()), Tag("QEL_TRB1_DISP_001") + Ints({0, 1, 2}));
}

TEST(DisplaySettingsFile, UnwritableFolderReportsFailureAndLeavesNoFile)
{
    const std::string saved = std::getenv("TMPDIR");
    setenv("TMPDIR", (saved + "/missing").c_str(), 1);
    const DisplaySettings s;
    EXPECT_FALSE(CCrevonAppCore::WriteDisplaySettings(&s));
    setenv("TMPDIR", saved.c_str(), 1);

    // A failed replace keeps the old file and leaves no temporary behind.
    const DisplaySettings first{VIEW_IMAGE, 1, 1};
    ASSERT_TRUE(CCrevonAppCore::WriteDisplaySettings(&first));
    chmod(saved.c_str(), 0500);
    const DisplaySettings second{VIEW_TABLE, 2, 2};
    const bool wrote = CCrevonAppCore::WriteDisplaySettings(&second);
    chmod(saved.c_str(), 0700);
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
    int ShowMessage(const std::string& text, unsigned) override
    {
        texts.push_back(text);
        return 0;
    }
};

TEST(SettingsFile, AFileThatCannotBeStoredIsToldOnceNamingIt)
{
    const std::string saved = std::getenv("TMPDIR");
    const std::string missing = saved + "/missing";
    MessageRecorder recorder;
    SetSettingsMessagePort(&recorder);
    setenv("TMPDIR", missing.c_str(), 1);
    const DisplaySettings display;
    const PrintSettings print;
    EXPECT_FALSE(CCrevonAppCore::WriteDisplaySettings(&display));
    EXPECT_FALSE(CCrevonAppCore::WriteDisplaySettings(&display));
    CCrevonAppCore::WritePrintSettings(&print);
    CCrevonAppCore::WritePrintSettings(&print);
    setenv("TMPDIR", saved.c_str(), 1);
    SetSettingsMessagePort(nullptr);
    EXPECT_EQ(recorder.texts, (std::vector<std::string>{
                                  std::string(SETTINGS_TEXT_NOT_STORED) + missing + "/QEL_TRB1_DISP_001.ini",
                                  std::string(SETTINGS_TEXT_NOT_STORED) + missing + "/QEL_TRB1_PRINT_001.ini"}));
}

using namespace privatetmp;

TEST(SettingsFile, TwoUsersEachKeepTheirOwnSettings)
{
    const std::string report = InPrivateTmp([]() -> std::string {
        std::string report = AsUser(kUserA, []() -> std::string {
            const DisplaySettings mine{VIEW_TABLE, 1, 9};
            return CCrevonAppCore::WriteDisplaySettings(&mine) ? "" : "A cannot store";
        });
        report += AsUser(kUserB, []() -> std::string {
            DisplaySettings s;
            if (CCrevonAppCore::ReadDisplaySettings(&s))
                return "B reads A's settings";
            const DisplaySettings mine{VIEW_IMAGE, 3, 5};
            if (!CCrevonAppCore::WriteDisplaySettings(&mine))
                return "B cannot store";
            return CCrevonAppCore::ReadDisplaySettings(&s) && s.viewMode == VIEW_IMAGE ? "" : "B lost its own";
        });
        report += AsUser(kUserA, []() -> std::string {
            DisplaySettings s;
            return CCrevonAppCore::ReadDisplaySettings(&s) && s.viewMode == VIEW_TABLE ? "" : "A lost its own";
        });
        for (uid_t uid : {kUserA, kUserB}) {
            struct stat st;
            if (lstat(OwnFolder(uid).c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid
                || (st.st_mode & 07777) != 0700)
                report += " bad folder " + OwnFolder(uid);
            if (lstat((OwnFolder(uid) + "/QEL_TRB1_DISP_001.ini").c_str(), &st) != 0 || st.st_uid != uid)
                report += " no file of " + std::to_string(uid);
        }
        return report;
    });
    if (Skipped(report))
        GTEST_SKIP() << report;
    EXPECT_EQ(report, "");
}

TEST(SettingsFile, AFolderNotTheUsersOwnIsRefused)
{
    enum Plant { LINK, OTHER_OWNER, OPEN_MODE };
    for (Plant plant : {LINK, OTHER_OWNER, OPEN_MODE}) {
        const std::string report = InPrivateTmp([plant]() -> std::string {
            // A folder holding a settings file of B's that must not be read.
            const std::string folder = plant == LINK ? "/tmp/elsewhere" : OwnFolder(kUserB);
            const std::string file = folder + "/QEL_TRB1_DISP_001.ini";
            const Bytes planted = Tag("QEL_TRB1_DISP_001") + Ints({VIEW_TABLE, 0, 0});
            mkdir(folder.c_str(), 0700);
            WriteRaw(file, planted);
            const uid_t owner = plant == OTHER_OWNER ? kUserA : kUserB;
            if (chown(folder.c_str(), owner, owner) != 0 || chown(file.c_str(), kUserB, kUserB) != 0
                || chmod(folder.c_str(), plant == OPEN_MODE ? 0755 : plant == OTHER_OWNER ? 0777 : 0700) != 0
                || (plant == LINK && symlink(folder.c_str(), OwnFolder(kUserB).c_str()) != 0))
                return "cannot plant";
            std::string report = AsUser(kUserB, []() -> std::string {
                if (!GetTempFolder().empty())
                    return "folder taken: " + GetTempFolder();
                DisplaySettings s;
                if (CCrevonAppCore::ReadDisplaySettings(&s))
                    return "planted file read";
                return CCrevonAppCore::WriteDisplaySettings(&s) ? "stored there" : "";
            });
            if (ReadRaw(file) != planted)
                report += " planted file changed";
            return report;
        });
        if (Skipped(report))
            GTEST_SKIP() << report;
        EXPECT_EQ(report, "") << "plant " << plant;
    }
}

} // namespace
