/*
 * Keeps the report's print settings as a fixed 536-byte little-endian record and moves them
 * between record and struct. StorePrintSettings writes each field at its offset, LoadPrintSettings
 * reads them back over a baseline stored from the struct itself, and LimitPrintSettings clamps
 * what a file may have spoiled. CCrevonAppCore reads with load then limit, and writes with store.
 */
#include "printsettings.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "archive.h"
#include "crevonappcore.h"
#include "settingsfile.h"

namespace {

// "黑体" and "宋体" in GBK.
constexpr char FACE_HEITI[] = "\xBA\xDA\xCC\xE5";
constexpr char FACE_SONGTI[] = "\xCB\xCE\xCC\xE5";
// "裂缝宽度检测数据" and "裂缝宽度检测数据报表" in GBK.
constexpr char DEFAULT_TITLE[] = "\xC1\xD1\xB7\xEC\xBF\xED\xB6\xC8\xBC\xEC\xB2\xE2\xCA\xFD\xBE\xDD";
constexpr char DEFAULT_HEADER[] =
    "\xC1\xD1\xB7\xEC\xBF\xED\xB6\xC8\xBC\xEC\xB2\xE2\xCA\xFD\xBE\xDD\xB1\xA8\xB1\xED";

// Height and face are given, weight and pitch-and-family are fixed; the face is copied without its
// terminator.
LOGFONT DefaultFont(int32_t height, const char* face)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = 90;
    lf.lfPitchAndFamily = 0x30;
    std::memcpy(lf.lfFaceName, face, std::strlen(face));
    return lf;
}

// Five 32-bit fields at 0 to 19, the eight option bytes at 20 to 27, then the whole face-name
// array at 28, bytes after its NUL included; the offsets below leave each font 60 bytes.
void StoreLogFont(const LOGFONT& lf, uint8_t* out)
{
    StoreLE(out + 0, lf.lfHeight);
    StoreLE(out + 4, lf.lfWidth);
    StoreLE(out + 8, lf.lfEscapement);
    StoreLE(out + 12, lf.lfOrientation);
    StoreLE(out + 16, lf.lfWeight);
    const uint8_t options[8] = {lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet,
                                lf.lfOutPrecision, lf.lfClipPrecision, lf.lfQuality,
                                lf.lfPitchAndFamily};
    std::memcpy(out + 20, options, sizeof options);
    std::memcpy(out + 28, lf.lfFaceName, sizeof lf.lfFaceName);
}

void LoadLogFont(LOGFONT& lf, const uint8_t* in)
{
    lf.lfHeight = LoadLE<int32_t>(in + 0);
    lf.lfWidth = LoadLE<int32_t>(in + 4);
    lf.lfEscapement = LoadLE<int32_t>(in + 8);
    lf.lfOrientation = LoadLE<int32_t>(in + 12);
    lf.lfWeight = LoadLE<int32_t>(in + 16);
    lf.lfItalic = in[20];
    lf.lfUnderline = in[21];
    lf.lfStrikeOut = in[22];
    lf.lfCharSet = in[23];
    lf.lfOutPrecision = in[24];
    lf.lfClipPrecision = in[25];
    lf.lfQuality = in[26];
    lf.lfPitchAndFamily = in[27];
    std::memcpy(lf.lfFaceName, in + 28, sizeof lf.lfFaceName);
}

// Offsets inside the record (the file adds the 30-byte tag before it).
constexpr size_t OFF_TITLEFONT = 0;
constexpr size_t OFF_TABLEFONT = 60;
// Each offset adds the previous field's width: texts 100 bytes each, ten 4-byte flags per array
// (436 plus 40 is 476), four margins ending at 532, two 16-bit fields ending at 536.
constexpr size_t OFF_TITLETEXT = 120;
constexpr size_t OFF_HEADERTEXT = 220;
constexpr size_t OFF_FOOTERTEXT = 320;
constexpr size_t OFF_FORMAT = 420;
constexpr size_t OFF_POSITION = 424;
constexpr size_t OFF_STARTPAGE = 428;
constexpr size_t OFF_COLUMNS = 432;
constexpr size_t OFF_PRINTITEMS = 436;
constexpr size_t OFF_IMAGEITEMS = 476;
constexpr size_t OFF_MARGINS = 516;
constexpr size_t OFF_PAPER = 532;
constexpr size_t OFF_ORIENTATION = 534;

// Ends a text at its last byte; when the text filled the field, a
// double-byte character that the cut would halve goes too.
void LimitText(char (&text)[PRINT_TEXT_SIZE])
{
    // With the last byte NUL the length is at most 99, and the walk steps two bytes at each lead
    // byte. Example: 49 double-byte characters then a lead byte at index 98 bring i to 100, past
    // 99, so index 98 is cut; a shorter text is left alone.
    text[PRINT_TEXT_SIZE - 1] = '\0';
    const size_t length = strnlen(text, PRINT_TEXT_SIZE);
    size_t i = 0;
    while (i < length) {
        const auto c = static_cast<uint8_t>(text[i]);
        i += (c >= 0x81 && c <= 0xFE) ? 2 : 1;
    }
    if (i > length && length == PRINT_TEXT_SIZE - 1)
        text[length - 1] = '\0';
}

} // namespace

PrintSettings::PrintSettings()
    : titleFont(DefaultFont(20, FACE_HEITI)),
      tableFont(DefaultFont(12, FACE_SONGTI)),
      titleText{},
      headerText{},
      footerText{},
      pageNumberFormat(0),
      pageNumberPosition(5),
      startPage(1),
      imageColumns(2),
      margins{2.0f, 2.0f, 1.5f, 1.5f},
      paperSize(PAPER_A4),
      orientation(ORIENTATION_PORTRAIT)
{
    // The arrays were zeroed above, so the defaults end at a NUL although their terminators are
    // not copied.
    std::memcpy(titleText, DEFAULT_TITLE, std::strlen(DEFAULT_TITLE));
    std::memcpy(headerText, DEFAULT_HEADER, std::strlen(DEFAULT_HEADER));
    // All ten entries of both arrays are switched on, not just the named ones.
    std::fill(std::begin(printItems), std::end(printItems), 1);
    std::fill(std::begin(imageItems), std::end(imageItems), 1);
}

// Compares stored records, so bytes after a text's NUL count and floats compare by bit pattern: a
// 0.0 and a -0.0 margin differ.
bool operator==(const PrintSettings& a, const PrintSettings& b)
{
    uint8_t x[PRINT_SETTINGS_RECORD_SIZE];
    uint8_t y[PRINT_SETTINGS_RECORD_SIZE];
    StorePrintSettings(a, x);
    StorePrintSettings(b, y);
    return std::memcmp(x, y, sizeof x) == 0;
}

void StorePrintSettings(const PrintSettings& s, uint8_t (&out)[PRINT_SETTINGS_RECORD_SIZE])
{
    StoreLogFont(s.titleFont, out + OFF_TITLEFONT);
    StoreLogFont(s.tableFont, out + OFF_TABLEFONT);
    std::memcpy(out + OFF_TITLETEXT, s.titleText, PRINT_TEXT_SIZE);
    std::memcpy(out + OFF_HEADERTEXT, s.headerText, PRINT_TEXT_SIZE);
    std::memcpy(out + OFF_FOOTERTEXT, s.footerText, PRINT_TEXT_SIZE);
    StoreLE(out + OFF_FORMAT, s.pageNumberFormat);
    StoreLE(out + OFF_POSITION, s.pageNumberPosition);
    StoreLE(out + OFF_STARTPAGE, s.startPage);
    StoreLE(out + OFF_COLUMNS, s.imageColumns);
    for (int i = 0; i < PRINT_ITEM_COUNT; ++i) {
        StoreLE(out + OFF_PRINTITEMS + 4 * i, s.printItems[i]);
        StoreLE(out + OFF_IMAGEITEMS + 4 * i, s.imageItems[i]);
    }
    for (int i = 0; i < 4; ++i)
        StoreLE(out + OFF_MARGINS + 4 * i, s.margins[i]);
    StoreLE(out + OFF_PAPER, s.paperSize);
    StoreLE(out + OFF_ORIENTATION, s.orientation);
}

// The baseline is s stored, so bytes the file lacks keep s's values. With 300 bytes the fonts and
// title come from the file, the header text takes 80 bytes from it and 20 from s, and everything
// from the footer on stays.
void LoadPrintSettings(PrintSettings& s, const uint8_t* bytes, size_t size)
{
    uint8_t in[PRINT_SETTINGS_RECORD_SIZE];
    StorePrintSettings(s, in);
    if (size > 0)
        std::memcpy(in, bytes, std::min(size, sizeof in));
    LoadLogFont(s.titleFont, in + OFF_TITLEFONT);
    LoadLogFont(s.tableFont, in + OFF_TABLEFONT);
    std::memcpy(s.titleText, in + OFF_TITLETEXT, PRINT_TEXT_SIZE);
    std::memcpy(s.headerText, in + OFF_HEADERTEXT, PRINT_TEXT_SIZE);
    std::memcpy(s.footerText, in + OFF_FOOTERTEXT, PRINT_TEXT_SIZE);
    s.pageNumberFormat = LoadLE<int32_t>(in + OFF_FORMAT);
    s.pageNumberPosition = LoadLE<int32_t>(in + OFF_POSITION);
    s.startPage = LoadLE<int32_t>(in + OFF_STARTPAGE);
    s.imageColumns = LoadLE<int32_t>(in + OFF_COLUMNS);
    for (int i = 0; i < PRINT_ITEM_COUNT; ++i) {
        s.printItems[i] = LoadLE<int32_t>(in + OFF_PRINTITEMS + 4 * i);
        s.imageItems[i] = LoadLE<int32_t>(in + OFF_IMAGEITEMS + 4 * i);
    }
    for (int i = 0; i < 4; ++i)
        s.margins[i] = LoadLE<float>(in + OFF_MARGINS + 4 * i);
    s.paperSize = LoadLE<int16_t>(in + OFF_PAPER);
    s.orientation = LoadLE<int16_t>(in + OFF_ORIENTATION);
}

// Start page, margins, flags, fonts, paper and orientation are kept as read. A format of 7 becomes
// 4, a position of -1 becomes 0, and 0 columns become 1.
void LimitPrintSettings(PrintSettings& s)
{
    s.pageNumberFormat = std::clamp<int32_t>(s.pageNumberFormat, 0, PAGENUMBER_FORMAT_MAX);
    s.pageNumberPosition = std::clamp<int32_t>(s.pageNumberPosition, 0, PAGENUMBER_POSITION_MAX);
    LimitText(s.titleText);
    LimitText(s.headerText);
    LimitText(s.footerText);
    s.imageColumns = std::clamp<int32_t>(s.imageColumns, IMAGE_COLUMNS_MIN, IMAGE_COLUMNS_MAX);
}

// False, settings untouched, on a null pointer or a missing or wrongly tagged file; otherwise the
// file's bytes overlay the caller's current values before limiting.
bool CCrevonAppCore::ReadPrintSettings(PrintSettings* settings)
{
    std::vector<uint8_t> record;
    if (settings == nullptr
        || !ReadSettingsFile(PRINT_SETTINGS_NAME, record, PRINT_SETTINGS_RECORD_SIZE))
        return false;
    LoadPrintSettings(*settings, record.data(), record.size());
    LimitPrintSettings(*settings);
    return true;
}

// The write's result is dropped; a failure is told, once per file, through the settings message
// port when one is set.
void CCrevonAppCore::WritePrintSettings(const PrintSettings* settings)
{
    if (settings == nullptr)
        return;
    uint8_t record[PRINT_SETTINGS_RECORD_SIZE];
    StorePrintSettings(*settings, record);
    WriteSettingsFile(PRINT_SETTINGS_NAME, record, sizeof record);
}
