/*
 * Tests the settings file of ReadBmpSettings and WriteBmpSettings and the file-name cleaner. The
 * file is 310 bytes: a tag at offset 0, five 32-bit values from offset 30, and a folder field from
 * offset 50. The tests write it and read it back, cut a long folder at a character boundary, bring
 * damaged values into range, and check that a missing file or a foreign tag leaves the values as
 * they were.
 */
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archive.h"
#include "bmpsettings.h"
#include "crevonappcore.h"
#include "settingsfile.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string BmpPath()
{
    return GetSettingsFilePath(BMP_SETTINGS_NAME);
}

Bytes ReadRaw()
{
    std::ifstream in(BmpPath(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteRaw(const Bytes& bytes)
{
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // next read.
    std::ofstream(BmpPath(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     std::streamsize(bytes.size()));
}

// A file of the given tag, five values and folder bytes (not terminated
// unless the bytes hold a NUL), zero-filled to 310 bytes.
Bytes MakeFile(const char* tag, const int32_t (&values)[5], const std::string& folder)
{
    Bytes bytes(310, 0);
    std::memcpy(bytes.data(), tag, std::strlen(tag));
    for (int i = 0; i < 5; ++i)
        StoreLE(bytes.data() + 30 + 4 * i, values[i]);
    // The copy is capped at 260 bytes (50 + 260 = 310), so it never passes the end; a 260-byte
    // folder fills the field with no NUL.
    std::memcpy(bytes.data() + 50, folder.data(), std::min<size_t>(folder.size(), 260));
    return bytes;
}

}  // namespace

TEST(BmpSettings, WrittenFileHoldsTagValuesAndTerminatedFolder)
{
    BmpSettings s;
    s.ruler = 0;
    s.widthMark = 1;
    s.widthValue = 0;
    s.pointInfo = 1;
    s.target = TARGET_IMAGE_FILES;
    s.folder = "/data/裂缝";
    ASSERT_TRUE(WriteBmpSettings(s));
    const Bytes file = ReadRaw();
    EXPECT_EQ(file, MakeFile("QEL_TRB1_BMP_001", {0, 1, 0, 1, 0}, s.folder));

    BmpSettings back;
    ASSERT_TRUE(ReadBmpSettings(back));
    EXPECT_EQ(back.ruler, 0);
    EXPECT_EQ(back.widthMark, 1);
    EXPECT_EQ(back.widthValue, 0);
    EXPECT_EQ(back.pointInfo, 1);
    // A fifth value of 0 stands for TARGET_IMAGE_FILES, which matches the expected bytes above.
    EXPECT_EQ(back.target, 0);
    EXPECT_EQ(back.folder, s.folder);
}

TEST(BmpSettings, LongFolderIsCutAtACharacterBoundary)
{
    BmpSettings s;
    for (int i = 0; i < 100; ++i)
        s.folder += "裂";  // 3 bytes each
    ASSERT_TRUE(WriteBmpSettings(s));
    const Bytes file = ReadRaw();
    ASSERT_EQ(file.size(), 310u);
    // 86 characters (258 bytes) fit in 259; the 87th would be cut in half.
    const std::string stored(reinterpret_cast<const char*>(file.data()) + 50);
    // The string stops at the first NUL, so 258 also shows that offset 308 holds a zero.
    EXPECT_EQ(stored.size(), 258u);
    EXPECT_EQ(stored, s.folder.substr(0, 258));
    // "ab" plus the 3-byte character is 5 bytes, so a limit of 4 drops the character.
    EXPECT_EQ(CutUtf8("ab裂", 4), "ab");
    EXPECT_EQ(CutUtf8("ab裂", 5), "ab裂");
    // The embedded NUL ends the text even under a limit of 10.
    EXPECT_EQ(CutUtf8(std::string("ab\0cd", 5), 10), "ab");
}

TEST(BmpSettings, DamagedValuesAreBroughtIntoRange)
{
    // Flags other than 0 count as 1, a target other than 1 as 0, a folder
    // without NUL gives its first 259 bytes.
    WriteRaw(MakeFile("QEL_TRB1_BMP_001", {5, -1, 0, 256, 7}, std::string(260, 'A')));
    BmpSettings s;
    ASSERT_TRUE(ReadBmpSettings(s));
    EXPECT_EQ(s.ruler, 1);
    // 256 has a zero low byte yet reads as 1, so the whole 32-bit value is tested.
    EXPECT_EQ(s.widthMark, 1);
    EXPECT_EQ(s.widthValue, 0);
    EXPECT_EQ(s.pointInfo, 1);
    EXPECT_EQ(s.target, TARGET_IMAGE_FILES);
    // 260 'A' bytes fill the field with no terminator, so the last byte is dropped.
    EXPECT_EQ(s.folder, std::string(259, 'A'));

    WriteRaw(MakeFile("QEL_TRB1_BMP_001", {0, 0, 0, 0, 1}, "/x"));
    ASSERT_TRUE(ReadBmpSettings(s));
    EXPECT_EQ(s.target, TARGET_WORD);
}

TEST(BmpSettings, ForeignTagOrMissingFileLeavesTheValues)
{
    BmpSettings s;
    s.folder = "keep";
    std::remove(BmpPath().c_str());
    EXPECT_FALSE(ReadBmpSettings(s));
    WriteRaw(MakeFile("QEL_TRB1_DISP_001", {0, 0, 0, 0, 0}, "/other"));
    EXPECT_FALSE(ReadBmpSettings(s));
    EXPECT_EQ(s.folder, "keep");
    // Nothing set ruler, so 1 is a fresh BmpSettings' value, and neither failed read changed it.
    EXPECT_EQ(s.ruler, 1);
}

TEST(MakeValidFileName, ReplacesReservedAndControlCharactersOnly)
{
    const struct {
        std::string in, out;
    } cases[] = {
        {"A/B", "A_B"},
        {"00:1", "00_1"},
        {"a\\b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
        {std::string("x\x01y\x7Fz\t", 6), "x_y_z_"},
        {"乗亅[测]", "乗亅[测]"},  // GBK 81 5C and 81 7C hold '\' and '|' bytes; UTF-8 does not
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        // The name is edited in place; tab and 0x7F count as control characters, while brackets
        // stay.
        CCrevonAppCore::MakeValidFileName(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}
