#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
    read.startPage = 77;
    ASSERT_TRUE(CCrevonAppCore::ReadPrintSettings(&read));
    EXPECT_TRUE(read == defaults);
}

TEST(PrintSettings, ShortFileOverlaysOnlyItsBytes)
{
    // The tag and the first 130 record bytes: both fonts and ten bytes of
    // the title come from the file.
    PrintSettings stored;
    stored.titleFont.lfHeight = 36;
    stored.tableFont.lfHeight = 9;
    std::memset(stored.titleText, 'A', 99);
    stored.titleText[99] = '\0';
    stored.startPage = 60;
    CCrevonAppCore::WritePrintSettings(&stored);
    Bytes file = ReadRaw(PrintPath());
    file.resize(30 + 130);
    WriteRaw(PrintPath(), file);

    PrintSettings read;
    ASSERT_TRUE(CCrevonAppCore::ReadPrintSettings(&read));
    EXPECT_EQ(read.titleFont.lfHeight, 36);
    EXPECT_EQ(read.tableFont.lfHeight, 9);
    EXPECT_EQ(std::string(read.titleText, 10), std::string(10, 'A'));
    EXPECT_EQ(read.titleText[10], PrintSettings().titleText[10]);
    EXPECT_EQ(read.startPage, 1);
}

struct LimitCase {
    size_t offset;
    int32_t stored;
    int32_t expected;
};

TEST(PrintSettings, ReadBringsFieldsIntoRange)
{
    const LimitCase cases[] = {
        {450, 9, 4}, {450, -1, 0}, {454, 7, 5}, {454, -3, 0},
        {462, 0, 1}, {462, 12, 8}, {458, 0, 0}, {458, 60, 60},
    };
    for (const LimitCase& c : cases) {
        const PrintSettings defaults;
        CCrevonAppCore::WritePrintSettings(&defaults);
        Bytes file = ReadRaw(PrintPath());
        StoreLE(&file[c.offset], c.stored);
        WriteRaw(PrintPath(), file);
        PrintSettings read;
        ASSERT_TRUE(CCrevonAppCore::ReadPrintSettings(&read));
        uint8_t out[PRINT_SETTINGS_RECORD_SIZE];
        StorePrintSettings(read, out);
        EXPECT_EQ(LoadLE<int32_t>(&out[c.offset - 30]), c.expected) << "offset " << c.offset;
    }
}

TEST(PrintSettings, TextsEndWithinTheirFieldAndKeepWholeCharacters)
{
    const PrintSettings defaults;
    CCrevonAppCore::WritePrintSettings(&defaults);
    Bytes file = ReadRaw(PrintPath());
    std::memset(&file[150], 'x', 100);         // title without NUL
    std::memset(&file[250], '\xB0', 100);      // header: GBK pairs, none closed
    WriteRaw(PrintPath(), file);
    PrintSettings read;
    ASSERT_TRUE(CCrevonAppCore::ReadPrintSettings(&read));
    EXPECT_EQ(strnlen(read.titleText, 100), 99u);
    EXPECT_EQ(strnlen(read.headerText, 100), 98u);  // 49 whole characters
}

TEST(PrintSettings, ForeignTagOrNoFileLeavesTheRecord)
{
    PrintSettings read;
    read.startPage = 42;
    EXPECT_FALSE(CCrevonAppCore::ReadPrintSettings(&read));
    const PrintSettings defaults;
    CCrevonAppCore::WritePrintSettings(&defaults);
    Bytes file = ReadRaw(PrintPath());
    std::memset(file.data(), 0, 30);
    std::memcpy(file.data(), "QEL_TRB1_DISP_001", 17);
    WriteRaw(PrintPath(), file);
    EXPECT_FALSE(CCrevonAppCore::ReadPrintSettings(&read));
    EXPECT_EQ(read.startPage, 42);
}

} // namespace
