/*
 * Lays the ticked report data out as pages of blocks in 0.1 mm page coordinates, and holds the
 * arithmetic that page drawing shares with this layout. LayoutPrintReport first finds the block
 * area with BlockArea, which reads the margins, converts the font heights and subtracts the bands.
 * It then feeds the title, member lines, table rows and image rows in order to a BlockPlacer,
 * which opens a new page whenever a block would overflow a page that already holds something. The
 * band helpers rely on font heights that have already been converted.
 */
#include "printlayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "drawtext.h"
#include "gbk.h"

void PrintLayout::Clear()
{
    pages.clear();
    // Releases the pages' memory as well as emptying the list.
    pages.shrink_to_fit();
    pageCount = 0;
}

bool PrintMarginUnits(float cm, int& units)
{
    if (!std::isfinite(cm) || cm > 1000.0f || cm < -1000.0f)
        return false;
    // 1 cm is 100 units; the cast truncates toward zero, for negative margins too.
    units = static_cast<int>(static_cast<double>(cm) * 100.0);
    return true;
}

int PrintFontHeight(int32_t lfHeight, int defaultPoints)
{
    // Widened before taking the absolute value, so the most negative 32-bit height is negated
    // without overflow.
    int64_t points = std::llabs(static_cast<int64_t>(lfHeight));
    if (points == 0 || points > 1000)
        points = defaultPoints;
    // The inch's 2.54 cm is the single-precision constant the stored sizes
    // were always converted with (36 points give 126, not 127).
    return static_cast<int>(static_cast<double>(points) / 72.0 * static_cast<double>(2.54f) * 100.0);
}

bool HasHeaderBand(const PrintSettings& s)
{
    // Page-number positions 0..2 belong to the header and 3..5 to the footer; a header or footer
    // text only counts when it is not empty.
    return (s.printItems[PRINTITEM_HEADER] && s.headerText[0] != '\0') ||
           (s.printItems[PRINTITEM_PAGENUMBER] && s.pageNumberPosition <= 2);
}

bool HasFooterBand(const PrintSettings& s)
{
    return (s.printItems[PRINTITEM_FOOTER] && s.footerText[0] != '\0') ||
           (s.printItems[PRINTITEM_PAGENUMBER] && s.pageNumberPosition >= 3);
}

bool GetPrintMargins(const PrintSettings& s, PrintMargins& m)
{
    return PrintMarginUnits(s.margins[0], m.top) && PrintMarginUnits(s.margins[1], m.bottom) &&
           PrintMarginUnits(s.margins[2], m.left) && PrintMarginUnits(s.margins[3], m.right);
}

int ImageCellWidth(int areaWidth, int columns)
{
    // The column count is clamped to the allowed range before dividing, so a zero or out-of-range
    // setting cannot reach the division.
    return areaWidth / std::clamp<int>(columns, IMAGE_COLUMNS_MIN, IMAGE_COLUMNS_MAX);
}

int ImageRowHeight(int cellWidth)
{
    // Single precision, as the row heights always were (416 / 640 * 480
    // gives 312, not 311).
    return static_cast<int>(static_cast<float>(cellWidth - 2 * PRINT_GAP5) / 640.0f * 480.0f) + 2 * PRINT_GAP5;
}

namespace {

// Places blocks down the pages of a layout.
class BlockPlacer {
public:
    BlockPlacer(PrintLayout& layout, int areaHeight) : m_layout(layout), m_areaHeight(areaHeight) {}

    // A block that does not fit starts a new page, unless its page holds
    // nothing yet (an image row taller than the area then stands there).
    PrintBlock& Place(const PrintBlock& block, int height)
    {
        // A page is opened when none exists yet, or when the block would pass the area's height on
        // a page that already has blocks.
        if (m_layout.pages.empty() || (m_used + height > m_areaHeight && !m_layout.pages.back().blocks.empty())) {
            m_layout.pages.emplace_back();
            m_used = 0;
        }
        PrintBlock& placed = m_layout.pages.back().blocks.emplace_back(block);
        const PrintRect& area = m_layout.printArea;
        // Blocks grow downwards into negative y. With area.top -200, 100 already used and a height
        // of 50, the block spans -300 down to -350.
        placed.blockRect = {area.left, area.top - m_used, area.right, area.top - m_used - height};
        m_used += height;
        return placed;
    }

private:
    PrintLayout& m_layout;
    int m_areaHeight;
    int m_used = 0;
};

PrintBlock MakeBlock(int32_t type, int32_t member = 0)
{
    PrintBlock block;
    block.blockType = type;
    block.memberIndex = member;
    return block;
}

// An image row below the area is cut at the area's bottom and narrowed to
// the 4:3 of its cut height, centred.
void FitImageRow(PrintBlock& block, const PrintRect& area)
{
    PrintRect& r = block.blockRect;
    // With y upwards, a bottom at or above the area's bottom means the row fits.
    if (r.bottom >= area.bottom)
        return;
    r.bottom = area.bottom;
    // The width follows from the cut height at 640:480, and d splits the narrowing between the two
    // sides. From left 0 and right 1600, a cut height of 900 gives newRight 1200 and d 200, so the
    // row spans 200..1400.
    const int newRight = r.left + static_cast<int>(static_cast<int64_t>(r.top - r.bottom) * 640 / 480);
    const int d = (r.right - newRight) / 2;
    r.left += d;
    r.right = newRight + d;
}

// The area for blocks: the printable area within the margins, less the
// header and footer bands. Turns the font heights into 0.1 mm once the
// margins leave room. False when margins (or margins that cannot be read)
// or bands leave no room.
bool BlockArea(PrintSettings& s, int widthMM, int heightMM, PrintRect& area)
{
    PrintMargins margins;
    if (!GetPrintMargins(s, margins))
        return false;
    // With 2 cm margins on a 210 x 297 mm page, the area is {200, -200, 1900, -2770}.
    area = {margins.left, -margins.top, widthMM * 10 - margins.right, -(heightMM * 10) + margins.bottom};
    if (area.Width() <= 0 || area.Height() >= 0)
        return false;

    s.tableFont.lfHeight = PrintFontHeight(s.tableFont.lfHeight, TABLE_FONT_POINTS);
    s.titleFont.lfHeight = PrintFontHeight(s.titleFont.lfHeight, TITLE_FONT_POINTS);
    if (HasHeaderBand(s))
        area.top -= s.tableFont.lfHeight + PRINT_GAP10 + PRINT_GAP5;
    if (HasFooterBand(s))
        area.bottom += s.tableFont.lfHeight + PRINT_GAP10;
    // The bands may use up what the margins left, in which case there is no room.
    return area.Height() < 0;
}

}  // namespace

int LayoutPrintReport(const DataSet& checked, PrintSettings& s, int widthMM, int heightMM, PrintLayout& layout,
                      bool* noRoom)
{
    layout.Clear();
    PrintRect area;
    const bool room = BlockArea(s, widthMM, heightMM, area);
    // Set on both paths, so a caller sees a value even when pages are laid out.
    if (noRoom)
        *noRoom = !room;
    if (!room)
        return 0;
    const int tableH = s.tableFont.lfHeight;
    const int titleH = s.titleFont.lfHeight;
    layout.printArea = area;

    const int areaHeight = -area.Height();
    // Capped at the area's height, so a single line or title always fits on an empty page.
    const int lineH = std::min(tableH + PRINT_GAP5, areaHeight);
    const int titleBlockH = std::min(titleH + PRINT_GAP5, areaHeight);
    const int columns = std::clamp<int>(s.imageColumns, IMAGE_COLUMNS_MIN, IMAGE_COLUMNS_MAX);
    // Row heights are not capped; FitImageRow cuts any row that runs past the area's bottom.
    const int rowH = ImageRowHeight(ImageCellWidth(area.Width(), columns));

    BlockPlacer placer(layout, areaHeight);
    if (s.printItems[PRINTITEM_TITLE])
        placer.Place(MakeBlock(BLOCK_TITLE), titleBlockH);
    for (const MemberRecord& member : checked.members) {
        const int points = static_cast<int>(member.points.size());
        if (s.printItems[PRINTITEM_MEMBER])
            for (int line = 0; line < 5; ++line) {
                PrintBlock block = MakeBlock(BLOCK_MEMBER_LINE, member.sourceIndex);
                block.lineOrPoint = line;
                block.itemCount = points;
                placer.Place(block, lineH);
            }
        if (s.printItems[PRINTITEM_POINTS]) {
            placer.Place(MakeBlock(BLOCK_TABLE_HEADER), lineH);
            for (int k = 0; k < points; ++k) {
                PrintBlock block = MakeBlock(BLOCK_TABLE_ROW, member.sourceIndex);
                block.lineOrPoint = member.points[k].sourceIndex;
                block.rowNumber = k;
                placer.Place(block, lineH);
            }
        }
        if (s.printItems[PRINTITEM_IMAGES])
            for (int k = 0; k < points; k += columns) {
                PrintBlock block = MakeBlock(BLOCK_IMAGE_ROW, member.sourceIndex);
                block.itemCount = columns;
                for (int m = 0; m < columns; ++m)
                    block.pointIndices[m] = k + m < points ? member.points[k + m].sourceIndex : -1;
                // Fitted after placement, because only then does the row have its rectangle.
                FitImageRow(placer.Place(block, rowH), area);
            }
    }

    // blockCount is kept equal to each page's block list size.
    for (PrintPage& page : layout.pages)
        page.blockCount = static_cast<int32_t>(page.blocks.size());
    layout.pageCount = static_cast<int32_t>(layout.pages.size());
    return layout.pageCount;
}

void TableCellEdges(int left, int right, int edges[6])
{
    // The span is 64-bit, so 5 * b cannot overflow. For 0..600 the edges are 0, 100, 200, 300,
    // 500, 600, which makes the fourth cell twice as wide as the others.
    const int64_t b = static_cast<int64_t>(right) - left;
    edges[0] = left;
    edges[1] = left + static_cast<int>(b / 6);
    edges[2] = left + static_cast<int>(2 * b / 6);
    edges[3] = left + static_cast<int>(3 * b / 6);
    edges[4] = left + static_cast<int>(5 * b / 6);
    edges[5] = right;
}

QString PageNumberText(const PrintSettings& s, int page, int pageCount)
{
    // Both numbers are shifted by the start page: with startPage 5, page 1 of 3 shows 5 and the
    // total shows 7.
    const long long n = static_cast<long long>(page) + s.startPage - 1;
    const long long t = static_cast<long long>(pageCount) + s.startPage - 1;
    // Formats 1 and 2 wrap the number in fixed marks. Formats 3 and 4 use their own texts, and 4
    // puts the total before the number. Any other value gives the bare number.
    switch (s.pageNumberFormat) {
    case 1: return QString::asprintf(".%lld.", n);
    case 2: return QString::asprintf("--%lld--", n);
    case 3: return QStringLiteral("第%1页").arg(n);
    case 4: return QStringLiteral("共%1页 第%2页").arg(t).arg(n);
    default: return QString::number(n);
    }
}

namespace {

// The band of the header (first = 0..2) or the footer (first = 3..5).
PrintBandContent BandContent(const PrintSettings& s, int page, int pageCount, bool header)
{
    PrintBandContent band;
    band.shown = header ? HasHeaderBand(s) : HasFooterBand(s);
    if (!band.shown)
        return band;
    const int first = header ? 0 : 3;
    // The setting is made relative to this band: footer position 4 becomes 1, the centre.
    const int position = s.pageNumberPosition - first;
    if (s.printItems[header ? PRINTITEM_HEADER : PRINTITEM_FOOTER])
        band.text = GbkToQString(header ? s.headerText : s.footerText);
    if (s.printItems[PRINTITEM_PAGENUMBER] && position >= 0 && position <= 2)
        band.number = PageNumberText(s, page, pageCount);
    // A centred number is joined to the text, since the text is also drawn centred and the two
    // would overlap.
    if (position == 1 && !band.text.isEmpty() && !band.number.isEmpty()) {
        band.text += QLatin1Char(' ') + band.number;
        band.number.clear();
    }
    // When the number lies in the other band, position falls outside 0..2 and takes DT_RIGHT, but
    // the number is empty then.
    band.numberFormat = DT_VCENTER | DT_SINGLELINE | (position == 0 ? DT_LEFT : position == 1 ? DT_CENTER : DT_RIGHT);
    return band;
}

}  // namespace

PrintBandContent HeaderContent(const PrintSettings& s, int page, int pageCount)
{
    return BandContent(s, page, pageCount, true);
}

PrintBandContent FooterContent(const PrintSettings& s, int page, int pageCount)
{
    return BandContent(s, page, pageCount, false);
}

PrintRect HeaderBandRect(const PrintSettings& s, const PrintMargins& m, int widthMM)
{
    // The band runs from the top margin down one table line.
    return {m.left, -m.top, widthMM * 10 - m.right, -m.top - s.tableFont.lfHeight};
}

PrintRect FooterBandRect(const PrintSettings& s, const PrintMargins& m, int widthMM, int heightMM)
{
    const int bottom = -(heightMM * 10) + m.bottom;
    // The band sits on the bottom margin and is one table line tall.
    return {m.left, bottom + s.tableFont.lfHeight, widthMM * 10 - m.right, bottom};
}
