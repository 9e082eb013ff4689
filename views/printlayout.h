#pragma once
// The printed report's layout, free of printers and widgets: pages of
// blocks (title, member lines, point table header and rows, image rows)
// placed in page coordinates of 0.1 mm with y upwards and the origin at the
// printable area's top-left corner, so everything on a page has y <= 0.
// Also the arithmetic the page drawing shares with the layout: margins and
// font heights in 0.1 mm, the header and footer bands, the point table's
// cells and the page-number texts.

#include <QString>
#include <cstdint>
#include <vector>

#include "printsettings.h"
#include "records.h"

// A rectangle in page coordinates (y upwards: top > bottom for a block).
struct PrintRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }  // negative for a block
    bool operator==(const PrintRect&) const = default;
};

enum PrintBlockType : int32_t {
    BLOCK_EMPTY = 0,
    BLOCK_TITLE = 1,
    BLOCK_MEMBER_LINE = 2,
    BLOCK_TABLE_HEADER = 3,
    BLOCK_TABLE_ROW = 4,
    BLOCK_IMAGE_ROW = 5,
};

constexpr int PRINT_MAX_CELLS = 10;

// One horizontal band of a page; a new block is all zero (draws nothing).
struct PrintBlock {
    int32_t blockType = BLOCK_EMPTY;
    // Member line: ticked points of the member; image row: its cells.
    int32_t itemCount = 0;
    // Image row: the document's point index of each cell, -1 when empty.
    int32_t pointIndices[PRINT_MAX_CELLS] = {};
    PrintRect blockRect;
    int32_t memberIndex = 0;  // the document's member index
    int32_t lineOrPoint = 0;  // member line: 0..4; table row: the document's point index
    int32_t rowNumber = 0;    // table row: position among the member's ticked points
};

struct PrintPage {
    int32_t blockCount = 0;
    std::vector<PrintBlock> blocks;
};

struct PrintLayout {
    PrintRect printArea;
    int32_t pageCount = 0;
    std::vector<PrintPage> pages;

    void Clear();
};

// Gaps of the bands: 10 points below the header rule and above the
// footer, 5 points between the header text and its rule (in 0.1 mm).
constexpr int PRINT_GAP10 = 35;
constexpr int PRINT_GAP5 = 17;

// A margin in centimetres as 0.1 mm, truncated (0.7 -> 69). False for a
// value that is not a number, infinite or beyond +-1000 cm.
bool PrintMarginUnits(float cm, int& units);

// A font height in points (its absolute value) as 0.1 mm, truncated
// (12 -> 42, 20 -> 70, 36 -> 126, 72 -> 253). A height of 0 or above 1000
// points takes `defaultPoints` instead.
int PrintFontHeight(int32_t lfHeight, int defaultPoints);
constexpr int TABLE_FONT_POINTS = 12;
constexpr int TITLE_FONT_POINTS = 20;

// Whether the pages carry a header band (header text or a page number at
// the top) and a footer band (footer text or a page number at the bottom).
bool HasHeaderBand(const PrintSettings& settings);
bool HasFooterBand(const PrintSettings& settings);

// The four margins in 0.1 mm; false when one is out of range.
struct PrintMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
};
bool GetPrintMargins(const PrintSettings& settings, PrintMargins& margins);

// Lays the ticked data (members and points carrying their document
// indices) out for a printable area of widthMM x heightMM millimetres.
// Turns the two font heights of `settings` into 0.1 mm. Returns the page
// count; 0, with an empty layout, when margins or bands leave no room
// (`noRoom`, when given, tells this case apart) or no block is placed.
int LayoutPrintReport(const DataSet& checked, PrintSettings& settings, int widthMM, int heightMM,
                      PrintLayout& layout, bool* noRoom = nullptr);

// Image cell width and image row height for an area width and a column count.
int ImageCellWidth(int areaWidth, int columns);
int ImageRowHeight(int cellWidth);

// The x edges of the point table's five cells across [left, right]:
// left, left + B/6, left + 2B/6, left + 3B/6, left + 5B/6, right.
void TableCellEdges(int left, int right, int edges[6]);

// The page-number text of a page counted from 1, for a run of `pageCount`
// pages, by the settings' format and start page.
QString PageNumberText(const PrintSettings& settings, int page, int pageCount);

// What one band shows: the text, centred; the page number with its own
// alignment (DrawText format flags). Nothing when `shown` is false.
struct PrintBandContent {
    bool shown = false;
    QString text;
    QString number;
    uint32_t numberFormat = 0;
};
PrintBandContent HeaderContent(const PrintSettings& settings, int page, int pageCount);
PrintBandContent FooterContent(const PrintSettings& settings, int page, int pageCount);

// The bands in page coordinates for a printable area of widthMM x heightMM
// (font heights already in 0.1 mm); the header's rule lies PRINT_GAP5
// below its band.
PrintRect HeaderBandRect(const PrintSettings& settings, const PrintMargins& margins, int widthMM);
PrintRect FooterBandRect(const PrintSettings& settings, const PrintMargins& margins, int widthMM, int heightMM);
