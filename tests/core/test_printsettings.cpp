/*
 * Checks the print settings file as CCrevonAppCore writes and reads it: a 566-byte file holding a
 * tag and then the record, with integers and floats stored little-endian at fixed offsets. Each
 * test either writes through WritePrintSettings or plants raw bytes at the path from
 * GetSettingsFilePath, then reads into a record and compares. Reads clamp some fields, cut texts
 * to their fields and fill only as much of the record as the file holds. A wrong tag, a link, a
 * FIFO or a folder at the path is not read, and a write replaces a link at the path instead of
 * following it.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "archive.h"
#include "crevonappcore.h"
#include "printsettings.h"
#include "settingsfile.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string PrintPath()
{
    return GetSettingsFilePath(PRINT_SETTINGS_NAME);
}

Bytes ReadRaw(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteRaw(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 std::streamsize(bytes.size()));
}

TEST(PrintSettings, DefaultsWrittenAtTheirOffsetsAndReadBack)
{
    const PrintSettings defaults;
    CCrevonAppCore::WritePrintSettings(&defaults);
    const Bytes file = ReadRaw(PrintPath());
    ASSERT_EQ(file.size(), 566u);
    EXPECT_STREQ(reinterpret_cast<const char*>(file.data()), "QEL_TRB1_PRINT_001");
    EXPECT_EQ(LoadLE<int32_t>(&file[30]), 20);
    EXPECT_EQ(LoadLE<int32_t>(&file[30 + 16]), 90);
    EXPECT_EQ(file[30 + 27], 0x30);
    EXPECT_EQ(0, std::memcmp(&file[30 + 28], "\xBA\xDA\xCC\xE5\0", 5));
    EXPECT_EQ(LoadLE<int32_t>(&file[90]), 12);
    EXPECT_EQ(0, std::memcmp(&file[90 + 28], "\xCB\xCE\xCC\xE5\0", 5));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[150])),
              "\xC1\xD1\xB7\xEC\xBF\xED\xB6\xC8\xBC\xEC\xB2\xE2\xCA\xFD\xBE\xDD");
    EXPECT_EQ(file[350], 0);
    EXPECT_EQ(LoadLE<int32_t>(&file[454]), 5);
    EXPECT_EQ(LoadLE<int32_t>(&file[458]), 1);
    EXPECT_EQ(LoadLE<int32_t>(&file[462]), 2);
    EXPECT_EQ(LoadLE<int32_t>(&file[466 + 36]), 1);
    EXPECT_EQ(LoadLE<uint32_t>(&file[546]), 0x40000000u);  // 2.0f
    EXPECT_EQ(LoadLE<uint32_t>(&file[554]), 0x3FC00000u);  // 1.5f
    EXPECT_EQ(LoadLE<int16_t>(&file[562]), 9);
    EXPECT_EQ(LoadLE<int16_t>(&file[564]), 1);

    PrintSettings read;
    // startPage is set to 77 first, so equality with the defaults afterwards shows that the read
    // replaced it.
    read.startPage = 77;
    ASSERT_TRUE(CCrevonAppCore::ReadPrintSettings(&read));
    EXPECT_TRUE(read == defaults);
}

// The file as the defaults write it, with one int32 changed.
Bytes DefaultsWith(size_t offset, int32_t value)
{
    const PrintSettings defaults;
    CCrevonAppCore::WritePrintSettings(&defaults);
    Bytes file = ReadRaw(PrintPath());
    StoreLE(&file[offset], value);
    return file;
}

// A record unlike the defaults, to see whether a read touched it.
PrintSettings Marked()
{
    PrintSettings s;
    s.startPage = 42;
    s.titleFont.lfHeight = 33;
    std::memcpy(s.titleText, "marked", 7);
    s.margins[3] = 0.25f;
    return s;
}

// One row per thing planted at the settings path: plant makes it, found is what ReadPrintSettings
// must return, and check inspects the record that was read into.
struct ReadCase {
    const char* name;
    std::function<void(const std::string& path)> plant;
    bool found;
    std::function<void(const PrintSettings&)> check;
};

TEST(PrintSettings, ReadCases)
{
    auto file = [](Bytes bytes) {
        return [bytes](const std::string& path) { WriteRaw(path, bytes); };
    };
    // File offsets count the tag, so the record offset is the file offset less SETTINGS_TAG_SIZE.
    // Storing the record that was read with StorePrintSettings and loading the int32 at that
    // offset checks the field without naming it.
    auto field = [](size_t offset, int32_t expected) {
        return [offset, expected](const PrintSettings& read) {
            uint8_t out[PRINT_SETTINGS_RECORD_SIZE];
            StorePrintSettings(read, out);
            EXPECT_EQ(LoadLE<int32_t>(&out[offset - SETTINGS_TAG_SIZE]), expected);
        };
    };
    auto untouched = [](const PrintSettings& read) { EXPECT_TRUE(read == Marked()); };

    // A whole default file whose tag is swapped for the display file's tag. The tag is zeroed
    // first so that no byte of the longer print tag is left after the shorter text.
    Bytes foreign = DefaultsWith(450, 0);
    std::memset(foreign.data(), 0, SETTINGS_TAG_SIZE);
    std::memcpy(foreign.data(), "QEL_TRB1_DISP_001", 17);

    // One hundred title bytes with no NUL among them, which the read must cut to 99 bytes and
    // terminate.
    Bytes longTitle = DefaultsWith(450, 0);
    std::memset(&longTitle[150], 'x', 100);

    // Both fonts and ten title bytes of a file written from a changed record.
    PrintSettings changed;
    changed.titleFont.lfHeight = 36;
    changed.tableFont.lfHeight = 9;
    std::memset(changed.titleText, 'A', 99);
    changed.startPage = 60;
    changed.pageNumberFormat = 3;
    CCrevonAppCore::WritePrintSettings(&changed);
    Bytes head = ReadRaw(PrintPath());
    // Keeping the tag and 130 record bytes ends the file ten bytes into the title, which is where
    // the head case expects the marked record to take over.
    head.resize(SETTINGS_TAG_SIZE + 130);
    const std::string tag = PRINT_SETTINGS_NAME;

    // These rows show the read clamping the int32 at 450 to 0..4, the one at 454 to 0..5 and the
    // one at 462 to 1..8, while the start page at 458 is kept as stored, 0 and 60 alike. A file
    // that ends early is still found and fills only the fields it reaches. A link, FIFO or folder
    // is never read, even when the link leads to a good file.
    const ReadCase cases[] = {
        {"foreign tag", file(foreign), false, untouched},
        {"format 9", file(DefaultsWith(450, 9)), true, field(450, 4)},
        {"format -1", file(DefaultsWith(450, -1)), true, field(450, 0)},
        {"position 7", file(DefaultsWith(454, 7)), true, field(454, 5)},
        {"position -3", file(DefaultsWith(454, -3)), true, field(454, 0)},
        {"columns 0", file(DefaultsWith(462, 0)), true, field(462, 1)},
        {"columns 12", file(DefaultsWith(462, 12)), true, field(462, 8)},
        {"start page 0", file(DefaultsWith(458, 0)), true, field(458, 0)},
        {"start page 60", file(DefaultsWith(458, 60)), true, field(458, 60)},
        {"title without NUL", file(longTitle), true,
         [](const PrintSettings& read) {
             EXPECT_EQ(std::string(read.titleText), std::string(99, 'x'));
         }},
        {"tag and 130 record bytes", file(head), true,
         [](const PrintSettings& read) {
             const PrintSettings before = Marked();
             EXPECT_EQ(read.titleFont.lfHeight, 36);
             EXPECT_EQ(read.tableFont.lfHeight, 9);
             EXPECT_EQ(std::string(read.titleText, 10), std::string(10, 'A'));
             EXPECT_EQ(std::string(read.titleText + 10), std::string(before.titleText + 10));
             EXPECT_EQ(read.startPage, 42);
             EXPECT_EQ(read.pageNumberFormat, before.pageNumberFormat);
             EXPECT_EQ(read.margins[3], 0.25f);
         }},
        {"tag only", file(Bytes(head.begin(), head.begin() + SETTINGS_TAG_SIZE)), true, untouched},
        {"shorter than the tag", file(Bytes(tag.begin(), tag.end())), false, untouched},
        {"link to a good file", [&](const std::string& path) {
             const std::string target = GetTempFolder() + "elsewhere.ini";
             WriteRaw(target, DefaultsWith(458, 7));
             std::remove(path.c_str());
             ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
         }, false, untouched},
        {"FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, false, untouched},
        {"folder", [](const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); }, false, untouched},
        {"unwritable folder", [](const std::string&) {
             // A configuration folder below a device cannot be made.
             setenv("XDG_CONFIG_HOME", "/dev/null/config", 1);
             const PrintSettings defaults;
             CCrevonAppCore::WritePrintSettings(&defaults);
         }, false, untouched},
    };
    // The unwritable folder case points XDG_CONFIG_HOME at a path that cannot exist, so its value
    // is saved here and put back after every case.
    const std::string configHome = std::getenv("XDG_CONFIG_HOME");
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PrintPath();
        // Both the file and a folder of that name are removed, because the folder case leaves one
        // behind; whichever call finds nothing simply fails.
        std::remove(path.c_str());
        rmdir(path.c_str());
        c.plant(path);
        // Starting from the marked record lets the untouched check see whether a refused read
        // wrote anything.
        PrintSettings read = Marked();
        EXPECT_EQ(CCrevonAppCore::ReadPrintSettings(&read), c.found);
        c.check(read);
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    }
}

// Writing over a planted link replaces the link itself with a regular 566-byte file and leaves the
// link's target as it was.
TEST(PrintSettings, WriteReplacesAPlantedLinkAndKeepsTheOldFileOnFailure)
{
    const std::string victim = GetTempFolder() + "victim";
    WriteRaw(victim, Bytes{'v'});
    ASSERT_EQ(symlink(victim.c_str(), PrintPath().c_str()), 0);
    const PrintSettings defaults;
    CCrevonAppCore::WritePrintSettings(&defaults);
    EXPECT_EQ(ReadRaw(victim), Bytes{'v'});
    struct stat st;
    ASSERT_EQ(lstat(PrintPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_size, 566);

    // A write that cannot finish leaves the file as it was.
    const Bytes before = ReadRaw(PrintPath());
    const std::string folder = GetConfigFolder();
    // Without write permission on the folder the write cannot finish, and the old bytes must
    // survive. The check is skipped when access() still finds the folder writable, as it does for
    // root.
    chmod(folder.c_str(), 0500);
    const bool writable = access(folder.c_str(), W_OK) == 0;  // root writes anyway
    PrintSettings other;
    other.startPage = 9;
    CCrevonAppCore::WritePrintSettings(&other);
    chmod(folder.c_str(), 0700);
    if (!writable) {
        EXPECT_EQ(ReadRaw(PrintPath()), before);
    }
}

// A header of 0xB0 bytes is 50 pairs. Cutting it to 99 bytes would end on a lead byte, so the read
// keeps 98 bytes, which is 49 whole two-byte characters.
TEST(PrintSettings, TextsEndWithinTheirFieldAndKeepWholeCharacters)
{
    const PrintSettings defaults;
    CCrevonAppCore::WritePrintSettings(&defaults);
    Bytes file = ReadRaw(PrintPath());
    std::memset(&file[150], 'x', 100);         // title without NUL
    std::memset(&file[250], '\xB0', 100);      // header: GBK pairs, none closed
    std::memcpy(&file[350], "ab\xB0", 4);      // footer: a shorter text is kept as stored
    WriteRaw(PrintPath(), file);
    PrintSettings read;
    ASSERT_TRUE(CCrevonAppCore::ReadPrintSettings(&read));
    EXPECT_EQ(strnlen(read.titleText, 100), 99u);
    EXPECT_EQ(strnlen(read.headerText, 100), 98u);  // 49 whole characters
    EXPECT_STREQ(read.footerText, "ab\xB0");
}

} // namespace
