#pragma once
// What the printed report contains and how it looks: fonts, texts, page
// numbering, image columns, content and overlay flags, margins, paper and
// orientation. Kept between runs in "QEL_TRB1_PRINT_001.ini" in the
// configuration folder (see CCrevonAppCore::ReadPrintSettings); every holder
// keeps its own copy.

#include <cstddef>
#include <cstdint>

#include "logfontrecord.h"

// Content flags (printItems).
enum PrintItem : int {
    PRINTITEM_MEMBER = 0,
    PRINTITEM_POINTS = 1,
    PRINTITEM_IMAGES = 2,
    PRINTITEM_TITLE = 3,
    PRINTITEM_HEADER = 4,
    PRINTITEM_FOOTER = 5,
    PRINTITEM_PAGENUMBER = 6,
};

// Overlay flags of the printed images (imageItems).
enum ImageItem : int {
    IMAGEITEM_RULER = 0,
    IMAGEITEM_WIDTHMARK = 1,
    IMAGEITEM_WIDTHVALUE = 2,
    IMAGEITEM_POINTINFO = 3,
};

constexpr int PRINT_TEXT_SIZE = 100;
constexpr int PRINT_ITEM_COUNT = 10;
constexpr int32_t PAGENUMBER_FORMAT_MAX = 4;
constexpr int32_t PAGENUMBER_POSITION_MAX = 5;  // 0..2 header, 3..5 footer
constexpr int32_t IMAGE_COLUMNS_MIN = 1;
constexpr int32_t IMAGE_COLUMNS_MAX = 8;
constexpr int16_t PAPER_A4 = 9;
constexpr int16_t ORIENTATION_PORTRAIT = 1;
constexpr int16_t ORIENTATION_LANDSCAPE = 2;

struct PrintSettings {
    PrintSettings();  // the defaults

    LOGFONT titleFont;
    LOGFONT tableFont;
    char titleText[PRINT_TEXT_SIZE];
    char headerText[PRINT_TEXT_SIZE];
    char footerText[PRINT_TEXT_SIZE];
    int32_t pageNumberFormat;
    int32_t pageNumberPosition;
    int32_t startPage;
    int32_t imageColumns;
    int32_t printItems[PRINT_ITEM_COUNT];
    int32_t imageItems[PRINT_ITEM_COUNT];
    float margins[4];  // cm: top, bottom, left, right
    int16_t paperSize;
    int16_t orientation;
};
static_assert(sizeof(PrintSettings) == 536, "the record is stored byte for byte");

// Byte-wise equality.
bool operator==(const PrintSettings& a, const PrintSettings& b);

// The file's tag and base name; the file is 30 + 536 bytes.
constexpr const char* PRINT_SETTINGS_NAME = "QEL_TRB1_PRINT_001";
constexpr size_t PRINT_SETTINGS_RECORD_SIZE = 536;

// The record as the file stores it (little-endian, field by field), and
// back. Reading overlays only the bytes given on the record's previous
// bytes (a field the bytes cut in half takes the bytes they hold).
void StorePrintSettings(const PrintSettings& settings, uint8_t (&bytes)[PRINT_SETTINGS_RECORD_SIZE]);
void LoadPrintSettings(PrintSettings& settings, const uint8_t* bytes, size_t size);

// Brings a record read from a file into range: page-number format and
// position, the texts' last byte, the image columns; a text cut at its
// last byte never ends in half a double-byte character.
void LimitPrintSettings(PrintSettings& settings);
