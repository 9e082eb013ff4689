// The report layout without a printer: areas, bands, block heights and
// fields, page breaks, over-tall image rows, page-number and band texts,
// and the guards against damaged settings.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "crevonappcore.h"
#include "drawtext.h"
#include "gbk.h"
#include "printlayout.h"
#include "samplegen.h"

namespace {

// Members of the given point counts, all ticked unless `tickPoint` says no.
DataSet Ticked(std::initializer_list<int> pointCounts, bool (*tickPoint)(int) = nullptr)
{
    samplegen::SampleOptions options;
    options.members = static_cast<int>(pointCounts.size());
    options.pointsPerMember = 0;
    options.images = false;
    // Members start empty so each gets exactly the listed count; images are off.
    DataSet data = samplegen::MakeDataSet(options);
    int m = 0;
    for (int count : pointCounts) {
        MemberRecord& member = data.members[size_t(m++)];
        member.ticked = 1;
        member.ClearPoints();
        for (int p = 0; p < count; ++p) {
            PointRecord point;
            // A null tickPoint ticks every point.
            point.ticked = !tickPoint || tickPoint(p) ? 1 : 0;
            CCrevonAppCore::AppendPoint(member, point);
        }
    }
    DataSet checked;
    // Returns only the ticked members and points, which is what the layout receives.
    CCrevonAppCore::GetCheckedDataSet(data, checked);
    return checked;
}

// Keeps the settings as the layout left them, since LayoutPrintReport writes repaired font heights
// back into them. Block uses at(), so a missing page or block fails the test instead of reading
// out of range.
struct Laid {
    PrintSettings settings;
    PrintLayout layout;
    int pages = 0;
    const PrintBlock& Block(int page, int i) const { return layout.pages.at(size_t(page)).blocks.at(size_t(i)); }
};

// The paper size is in millimetres, A4 portrait by default. Results come back in tenths of a
// millimetre, with y growing more negative down the page. The returned page count is kept apart
// from layout.pageCount so both can be checked.
Laid Lay(const DataSet& checked, PrintSettings settings = {}, int w = 210, int h = 297)
{
    Laid laid;
    laid.settings = settings;
    laid.pages = LayoutPrintReport(checked, laid.settings, w, h, laid.layout);
    return laid;
}

// Prints all four edges on failure.
void Expect(const PrintRect& r, int left, int top, int right, int bottom)
{
    EXPECT_EQ(r, (PrintRect{left, top, right, bottom}))
        << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom;
}

}  // namespace

// A4 is 2100 by 2970 units. With 1.5 cm side margins and 2 cm top and bottom margins, the area
// runs 150 .. 1950 across. The header band takes 42 + 35 + 17 = 94 below -200, and the page number
// at the bottom takes 42 + 35 = 77 above -2770, giving -294 and -2693.
TEST(PrintLayout, A4DefaultsOneMemberOfThreePointsFillOnePage)
{
    const Laid laid = Lay(Ticked({3}));
    ASSERT_EQ(laid.pages, 1);
    EXPECT_EQ(laid.layout.pageCount, 1);
    Expect(laid.layout.printArea, 150, -294, 1950, -2693);
    EXPECT_EQ(laid.settings.tableFont.lfHeight, 42);
    EXPECT_EQ(laid.settings.titleFont.lfHeight, 70);

    const PrintPage& page = laid.layout.pages[0];
    // A title, five member lines, a table header with three rows, and two image rows of two
    // columns.
    ASSERT_EQ(page.blockCount, 1 + 5 + 4 + 2);
    ASSERT_EQ(page.blocks.size(), 12u);
    EXPECT_EQ(laid.Block(0, 0).blockType, BLOCK_TITLE);
    Expect(laid.Block(0, 0).blockRect, 150, -294, 1950, -381);
    for (int line = 0; line < 5; ++line) {
        const PrintBlock& b = laid.Block(0, 1 + line);
        EXPECT_EQ(b.blockType, BLOCK_MEMBER_LINE);
        EXPECT_EQ(b.lineOrPoint, line);
        EXPECT_EQ(b.itemCount, 3);
        EXPECT_EQ(b.memberIndex, 0);
        Expect(b.blockRect, 150, -381 - 59 * line, 1950, -381 - 59 * (line + 1));
    }
    EXPECT_EQ(laid.Block(0, 5).blockRect.bottom, -676);
    EXPECT_EQ(laid.Block(0, 6).blockType, BLOCK_TABLE_HEADER);
    for (int k = 0; k < 3; ++k) {
        const PrintBlock& row = laid.Block(0, 7 + k);
        EXPECT_EQ(row.blockType, BLOCK_TABLE_ROW);
        EXPECT_EQ(row.lineOrPoint, k);
        EXPECT_EQ(row.rowNumber, k);
    }
    // The header and three rows add 4 x 59 = 236, ending at -912. Each image row is then 683 high.
    EXPECT_EQ(laid.Block(0, 9).blockRect.bottom, -912);
    const PrintBlock& row1 = laid.Block(0, 10);
    const PrintBlock& row2 = laid.Block(0, 11);
    EXPECT_EQ(row1.blockType, BLOCK_IMAGE_ROW);
    Expect(row1.blockRect, 150, -912, 1950, -1595);
    Expect(row2.blockRect, 150, -1595, 1950, -2278);
    EXPECT_EQ(row1.itemCount, 2);
    EXPECT_EQ(row1.pointIndices[0], 0);
    EXPECT_EQ(row1.pointIndices[1], 1);
    EXPECT_EQ(row2.pointIndices[0], 2);
    // The last row's unused column holds -1.
    EXPECT_EQ(row2.pointIndices[1], -1);
}

TEST(PrintLayout, BlocksCarryTheDocumentsIndicesOfTheTickedMembersAndPoints)
{
    // Member 0 unticked; member 1 with points 1 and 3 ticked.
    samplegen::SampleOptions options;
    options.members = 2;
    options.pointsPerMember = 4;
    options.images = false;
    DataSet data = samplegen::MakeDataSet(options);
    data.members[0].ticked = 0;
    data.members[1].ticked = 1;
    for (int p = 0; p < 4; ++p)
        data.members[1].points[size_t(p)].ticked = p % 2;
    DataSet checked;
    CCrevonAppCore::GetCheckedDataSet(data, checked);
    PrintSettings s;
    // With the title off, blocks 0 .. 4 are member lines, 5 is the table header, 6 and 7 are the
    // two rows and 8 is the image row. Indices name positions in the full data, not the ticked
    // copy. A row's lineOrPoint is the document index, while rowNumber counts printed rows.
    s.printItems[PRINTITEM_TITLE] = 0;
    const Laid laid = Lay(checked, s);
    ASSERT_EQ(laid.pages, 1);
    EXPECT_EQ(laid.Block(0, 0).memberIndex, 1);
    EXPECT_EQ(laid.Block(0, 2).itemCount, 2);
    const PrintBlock& second = laid.Block(0, 7);
    EXPECT_EQ(second.blockType, BLOCK_TABLE_ROW);
    EXPECT_EQ(second.memberIndex, 1);
    EXPECT_EQ(second.lineOrPoint, 3);
    EXPECT_EQ(second.rowNumber, 1);
    const PrintBlock& images = laid.Block(0, 8);
    EXPECT_EQ(images.blockType, BLOCK_IMAGE_ROW);
    EXPECT_EQ(images.memberIndex, 1);
    EXPECT_EQ(images.pointIndices[0], 1);
    EXPECT_EQ(images.pointIndices[1], 3);
}

// A band reserves space only when it has something to print. The header takes 94 when its flag is
// on with text, or when the number sits at the top (positions 1 and 2). The footer takes 77 when
// its flag is on with text, or when the number is at the bottom (position 5). Otherwise the area
// reaches the margins at -200 and -2770.
TEST(PrintLayout, HeaderAndFooterBandsFollowTextsFlagsAndPosition)
{
    struct Case {
        const char* name;
        bool header, footer, number;
        const char* headerText;
        const char* footerText;
        int position;
        int top, bottom;
    };
    const Case cases[] = {
        {"defaults", true, false, true, "H", "", 5, -294, -2693},
        {"header off, number at the bottom", false, false, true, "H", "", 5, -200, -2693},
        {"header off, number at the top", false, false, true, "H", "", 1, -294, -2770},
        {"empty header text, number off", true, false, false, "", "", 0, -200, -2770},
        {"footer text, number off", true, true, false, "H", "F", 5, -294, -2693},
        {"footer flag with empty text", false, true, false, "", "", 5, -200, -2770},
        {"number at the top with header text", true, false, true, "H", "", 2, -294, -2770},
        {"both texts and number at the top", true, true, true, "H", "F", 0, -294, -2693},
        {"all off", false, false, false, "H", "F", 5, -200, -2770},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintSettings s;
        s.printItems[PRINTITEM_HEADER] = c.header;
        s.printItems[PRINTITEM_FOOTER] = c.footer;
        s.printItems[PRINTITEM_PAGENUMBER] = c.number;
        QStringToGbkField(QString::fromUtf8(c.headerText), s.headerText);
        QStringToGbkField(QString::fromUtf8(c.footerText), s.footerText);
        s.pageNumberPosition = c.position;
        const Laid laid = Lay(Ticked({1}), s);
        ASSERT_EQ(laid.pages, 1);
        EXPECT_EQ(laid.layout.printArea.top, c.top);
        EXPECT_EQ(laid.layout.printArea.bottom, c.bottom);
    }
}

// The area width is 1800 units. A cell is 1800 / columns, truncated (1800 / 7 = 257). Every row
// height here equals three quarters of the cell, rounded, plus 8: 900 gives 675 + 8 = 683, and 257
// gives 193 + 8 = 201.
TEST(PrintLayout, ImageColumnsOneToEight)
{
    struct Case {
        int columns, cell, row;
    };
    // AW = 1800 on A4 portrait with the default margins.
    const Case cases[] = {{1, 1800, 1358}, {2, 900, 683}, {3, 600, 458}, {4, 450, 346},
                          {5, 360, 278},   {6, 300, 233}, {7, 257, 201}, {8, 225, 177}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        EXPECT_EQ(ImageCellWidth(1800, c.columns), c.cell);
        EXPECT_EQ(ImageRowHeight(c.cell), c.row);

        PrintSettings s;
        s.imageColumns = c.columns;
        s.printItems[PRINTITEM_TITLE] = s.printItems[PRINTITEM_MEMBER] = s.printItems[PRINTITEM_POINTS] = 0;
        const Laid laid = Lay(Ticked({10}), s);
        ASSERT_GE(laid.pages, 1);
        // Ten ticked points fill ceil(10 / columns) rows, and unused slots in the last row are -1.
        const int rows = (10 + c.columns - 1) / c.columns;
        int seen = 0, next = 0;
        for (const PrintPage& page : laid.layout.pages)
            for (const PrintBlock& b : page.blocks) {
                ASSERT_EQ(b.blockType, BLOCK_IMAGE_ROW);
                // A row taller than the area height of 2399 (-294 down to -2693) is cut to that
                // height.
                EXPECT_EQ(b.blockRect.top - b.blockRect.bottom, std::min(c.row, 2399));
                EXPECT_EQ(b.itemCount, c.columns);
                for (int m = 0; m < c.columns; ++m, ++next)
                    EXPECT_EQ(b.pointIndices[m], next < 10 ? next : -1);
                ++seen;
            }
        EXPECT_EQ(seen, rows);
    }
}

// Margins in centimetres become tenths of a millimetre. The expectations match truncation toward
// zero: 0.7f lies just below 0.7 and gives 69, and -0.7 gives -69. Font heights take the size's
// absolute value, and in these cases equal the size times 3527 / 1000, truncated: 36 gives 126.97,
// so 126.
TEST(PrintLayout, MarginsAndFontHeightsInTenthsOfAMillimetre)
{
    int units = 0;
    ASSERT_TRUE(PrintMarginUnits(0.7f, units));
    EXPECT_EQ(units, 69);
    ASSERT_TRUE(PrintMarginUnits(2.3f, units));
    EXPECT_EQ(units, 229);
    ASSERT_TRUE(PrintMarginUnits(1.5f, units));
    EXPECT_EQ(units, 150);
    ASSERT_TRUE(PrintMarginUnits(-0.7f, units));
    EXPECT_EQ(units, -69);

    EXPECT_EQ(PrintFontHeight(12, 12), 42);
    EXPECT_EQ(PrintFontHeight(20, 20), 70);
    EXPECT_EQ(PrintFontHeight(36, 12), 126);
    EXPECT_EQ(PrintFontHeight(72, 12), 253);
    EXPECT_EQ(PrintFontHeight(-36, 12), 126);
    EXPECT_EQ(PrintFontHeight(10, 12), PRINT_GAP10);
    EXPECT_EQ(PrintFontHeight(5, 12), PRINT_GAP5);

    // A left margin of 0.7 cm moves the area and every block.
    PrintSettings s;
    s.margins[2] = 0.7f;
    s.margins[0] = 2.3f;
    const Laid laid = Lay(Ticked({1}), s);
    EXPECT_EQ(laid.layout.printArea.left, 69);
    // The 2.3 cm top margin gives 229, plus the 94 header band.
    EXPECT_EQ(laid.layout.printArea.top, -229 - 94);
    EXPECT_EQ(laid.Block(0, 0).blockRect.left, 69);
}

// Sizes of 0, or beyond 1000 either way, take the default given as the second argument, turned
// into the same units (12 to 42, 20 to 70). A size of 1000 itself is kept and gives 3527.
TEST(PrintLayout, DamagedFontHeightsTakeTheDefaults)
{
    EXPECT_EQ(PrintFontHeight(INT_MIN, 12), 42);
    EXPECT_EQ(PrintFontHeight(INT_MAX, 20), 70);
    EXPECT_EQ(PrintFontHeight(0, 12), 42);
    EXPECT_EQ(PrintFontHeight(1001, 20), 70);
    EXPECT_EQ(PrintFontHeight(-1001, 12), 42);
    EXPECT_EQ(PrintFontHeight(1000, 12), 3527);

    PrintSettings s;
    s.tableFont.lfHeight = INT_MIN;
    s.titleFont.lfHeight = 0;
    const Laid laid = Lay(Ticked({1}), s);
    // The repaired heights are written back into the settings, and the area is measured with them.
    EXPECT_EQ(laid.settings.tableFont.lfHeight, 42);
    EXPECT_EQ(laid.settings.titleFont.lfHeight, 70);
    EXPECT_EQ(laid.layout.printArea.top, -294);
}

// A table font of 36 gives 126 and a title font of 72 gives 253. The header band grows to 126 + 35
// + 17, the footer band to 126 + 35, the title block to 253 + 17 and a member line to 126 + 17.
// Heights are negative because y falls down the page.
TEST(PrintLayout, LargeFontsGrowTheBandsAndTheBlocks)
{
    PrintSettings s;
    s.tableFont.lfHeight = 36;
    s.titleFont.lfHeight = 72;
    const Laid laid = Lay(Ticked({1}), s);
    EXPECT_EQ(laid.layout.printArea.top, -200 - 126 - 35 - 17);
    EXPECT_EQ(laid.layout.printArea.bottom, -2770 + 126 + 35);
    EXPECT_EQ(laid.Block(0, 0).blockRect.Height(), -(253 + 17));
    EXPECT_EQ(laid.Block(0, 1).blockRect.Height(), -(126 + 17));
}

TEST(PrintLayout, MarginsThatAreNoNumberOrOutOfRangeGiveNoPages)
{
    // On any side, a margin that is NaN, infinite or of magnitude 1000.5 or more makes the layout
    // give no pages and leave its page list empty.
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), 1000.5f, -1000.5f, 1e30f};
    for (int side = 0; side < 4; ++side)
        for (float value : bad) {
            SCOPED_TRACE(testing::Message() << side << " " << value);
            PrintSettings s;
            s.margins[side] = value;
            const Laid laid = Lay(Ticked({1}), s);
            EXPECT_EQ(laid.pages, 0);
            EXPECT_EQ(laid.layout.pageCount, 0);
            EXPECT_TRUE(laid.layout.pages.empty());
        }
    // Margins that leave no width, or bands that take all the height.
    PrintSettings wide;
    // A margin of 10.5 cm on each side uses the whole 21 cm width.
    wide.margins[2] = wide.margins[3] = 10.5f;
    EXPECT_EQ(Lay(Ticked({1}), wide).pages, 0);
    PrintSettings tall;
    tall.margins[0] = 14.0f;
    tall.margins[1] = 14.0f;  // 297 - 280 = 17 mm, less than the two bands
    EXPECT_EQ(Lay(Ticked({1}), tall).pages, 0);
    // Negative margins within range enlarge the area.
    PrintSettings outside;
    outside.margins[2] = -1.0f;
    // A margin of -1 cm gives a left edge of -100, outside the paper.
    EXPECT_EQ(Lay(Ticked({1}), outside).layout.printArea.left, -100);
}

// Landscape is 2970 by 2100 units: the area runs 150 .. 2820 across and -294 .. -1823 down, 1529
// high. One column makes the cell 2670 wide, so the row would be about 2011 high, taller than
// 1529. Each image row therefore gets a page alone, is cut to the area height and narrowed to 4 by
// 3: 1529 x 4 / 3 = 2038 wide, centred from 150 + 316 = 466 to 2504.
TEST(PrintLayout, LandscapeOneColumnImageRowsStandAloneCutTo4By3)
{
    PrintSettings s;
    s.imageColumns = 1;
    const Laid laid = Lay(Ticked({2}), s, 297, 210);
    Expect(laid.layout.printArea, 150, -294, 2820, -1823);
    ASSERT_EQ(laid.pages, 3);
    // A title, five member lines, a table header and two rows; the two image rows follow on pages
    // 2 and 3.
    EXPECT_EQ(laid.layout.pages[0].blockCount, 1 + 5 + 3);
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        ASSERT_EQ(laid.layout.pages[size_t(page)].blockCount, 1);
        const PrintBlock& row = laid.Block(page, 0);
        EXPECT_EQ(row.blockType, BLOCK_IMAGE_ROW);
        EXPECT_EQ(row.pointIndices[0], page - 1);
        Expect(row.blockRect, 466, -294, 2504, -1823);
    }
}

// With only images printed, the first over-tall row is placed on page one, alone.
TEST(PrintLayout, AnOverTallFirstRowStandsOnPageOne)
{
    PrintSettings s;
    s.imageColumns = 1;
    s.printItems[PRINTITEM_TITLE] = s.printItems[PRINTITEM_MEMBER] = s.printItems[PRINTITEM_POINTS] = 0;
    const Laid laid = Lay(Ticked({2}), s, 297, 210);
    ASSERT_EQ(laid.pages, 2);
    EXPECT_EQ(laid.layout.pages[0].blockCount, 1);
    Expect(laid.Block(0, 0).blockRect, 466, -294, 2504, -1823);
}

TEST(PrintLayout, ABlockEndingAtTheBottomStaysAndTheNextBreaksThePage)
{
    // AH = 2399 on A4; title 87 + lines of 59: 2399 - 87 = 2312 = 39 x 59 + 11.
    PrintSettings s;
    s.printItems[PRINTITEM_MEMBER] = s.printItems[PRINTITEM_IMAGES] = 0;
    const Laid laid = Lay(Ticked({60}), s);
    // The table header and 38 rows follow the title on page one, the last ending inside the area.
    // The first block on page two starts at the area top and carries row number 38.
    ASSERT_EQ(laid.pages, 2);
    const PrintPage& first = laid.layout.pages[0];
    EXPECT_EQ(first.blockCount, 1 + 39);
    EXPECT_GE(first.blocks.back().blockRect.bottom, laid.layout.printArea.bottom);
    EXPECT_EQ(laid.Block(1, 0).blockRect.top, -294);
    EXPECT_EQ(laid.Block(1, 0).rowNumber, 38);

    // An area exactly one line taller: the last block ends at the bottom.
    PrintSettings exact = s;
    exact.margins[1] = 1.5201f;  // 48 units more area: 2447 - 87 = 2360 = 40 x 59
    const Laid fit = Lay(Ticked({60}), exact);
    // A bottom margin of 152 plus the 77 page-number band: -2970 + 152 + 77 = -2741.
    EXPECT_EQ(fit.layout.printArea.bottom, -2741);
    EXPECT_EQ(fit.layout.pages[0].blockCount, 1 + 40);
    EXPECT_EQ(fit.layout.pages[0].blocks.back().blockRect.bottom, -2741);
}

// The member lines report 0 items, and the table header is placed with no rows and no image rows
// after it.
TEST(PrintLayout, AMemberWithoutTickedPointsHasLinesAndATableHeaderOnly)
{
    const Laid laid = Lay(Ticked({3}, [](int) { return false; }));
    ASSERT_EQ(laid.pages, 1);
    ASSERT_EQ(laid.layout.pages[0].blockCount, 1 + 5 + 1);
    EXPECT_EQ(laid.Block(0, 1).itemCount, 0);
    EXPECT_EQ(laid.Block(0, 6).blockType, BLOCK_TABLE_HEADER);
}

// Turning off items 0 .. 3 leaves nothing to place, and images alone need at least one ticked
// point.
TEST(PrintLayout, NothingToPlaceGivesNoPages)
{
    PrintSettings off;
    for (int i = 0; i < 4; ++i)
        off.printItems[i] = 0;
    EXPECT_EQ(Lay(Ticked({3}), off).pages, 0);

    PrintSettings imagesOnly = off;
    imagesOnly.printItems[PRINTITEM_IMAGES] = 1;
    EXPECT_EQ(Lay(Ticked({3}, [](int) { return false; }), imagesOnly).pages, 0);
    EXPECT_EQ(Lay(Ticked({3}), imagesOnly).pages, 1);
}

// Column edges fall at 0, 1, 2, 3, 5 and 6 sixths of the width, so the fifth column is twice as
// wide. With a width of 1001, each edge is left + 1001 * k / 6, truncated: 1001 / 6 = 166.8 gives
// 176, and 5005 / 6 = 834.2 gives 844.
TEST(PrintLayout, TableCellsSplitTheWidthInSixths)
{
    int edges[6];
    TableCellEdges(0, 1800, edges);
    EXPECT_EQ(std::vector<int>(edges, edges + 6), (std::vector<int>{0, 300, 600, 900, 1500, 1800}));
    TableCellEdges(150, 1950, edges);
    EXPECT_EQ(std::vector<int>(edges, edges + 6), (std::vector<int>{150, 450, 750, 1050, 1650, 1950}));
    TableCellEdges(10, 1011, edges);  // B = 1001: each edge truncated
    EXPECT_EQ(std::vector<int>(edges, edges + 6), (std::vector<int>{10, 176, 343, 510, 844, 1011}));
}

// The printed number is startPage + page - 1, and the total is startPage + total - 1: startPage 5,
// page 1 of 3 gives 5 of 7. The sums are wider than 32 bits, so INT_MAX + 2 prints 2147483649 and
// INT_MIN stays -2147483648 inside the dashes of format 2.
TEST(PrintLayout, PageNumberTexts)
{
    PrintSettings s;
    const char* expected[] = {"2", ".2.", "--2--", "第2页", "共3页 第2页"};
    for (int format = 0; format <= 4; ++format) {
        s.pageNumberFormat = format;
        EXPECT_EQ(PageNumberText(s, 2, 3), QString::fromUtf8(expected[format]));
    }
    s.startPage = 5;
    EXPECT_EQ(PageNumberText(s, 1, 3), QStringLiteral("共7页 第5页"));
    s.startPage = 0;
    s.pageNumberFormat = 0;
    EXPECT_EQ(PageNumberText(s, 1, 3), QStringLiteral("0"));
    // Near the ends of the 32-bit range the numbers do not wrap.
    s.startPage = INT_MAX;
    s.pageNumberFormat = 4;
    EXPECT_EQ(PageNumberText(s, 3, 3), QStringLiteral("共2147483649页 第2147483649页"));
    s.startPage = INT_MIN;
    s.pageNumberFormat = 2;
    EXPECT_EQ(PageNumberText(s, 1, 1), QStringLiteral("---2147483648--"));
}

// Position 1 puts the number in the header. With header text, the two are joined by a space; with
// empty text, the number stands alone and is centred.
TEST(PrintLayout, BandContentsByPosition)
{
    PrintSettings s;
    s.pageNumberPosition = 1;
    PrintBandContent header = HeaderContent(s, 2, 3);
    EXPECT_TRUE(header.shown);
    EXPECT_EQ(header.text, QStringLiteral("裂缝宽度检测数据报表 2"));
    EXPECT_TRUE(header.number.isEmpty());
    EXPECT_FALSE(FooterContent(s, 2, 3).shown);

    s.headerText[0] = '\0';
    header = HeaderContent(s, 2, 3);
    EXPECT_TRUE(header.text.isEmpty());
    EXPECT_EQ(header.number, QStringLiteral("2"));
    EXPECT_EQ(header.numberFormat & (DT_CENTER | DT_RIGHT), DT_CENTER);

    // Position 3 with the footer off: the number alone, on the left.
    PrintSettings f;
    f.printItems[PRINTITEM_FOOTER] = 0;
    QStringToGbkField(QStringLiteral("脚"), f.footerText);
    f.pageNumberPosition = 3;
    const PrintBandContent footer = FooterContent(f, 1, 1);
    EXPECT_TRUE(footer.shown);
    EXPECT_TRUE(footer.text.isEmpty());
    EXPECT_EQ(footer.number, QStringLiteral("1"));
    EXPECT_EQ(footer.numberFormat & (DT_CENTER | DT_RIGHT), 0u);
    // The header carries no number when the number belongs to the footer.
    EXPECT_EQ(HeaderContent(f, 1, 1).number, QString());

    // Position 4 joins the footer text and the number; 5 keeps them apart.
    f.printItems[PRINTITEM_FOOTER] = 1;
    f.pageNumberPosition = 4;
    EXPECT_EQ(FooterContent(f, 1, 1).text, QStringLiteral("脚 1"));
    f.pageNumberPosition = 5;
    EXPECT_EQ(FooterContent(f, 1, 1).text, QStringLiteral("脚"));
    // Kept apart from the text, the number is right-aligned.
    EXPECT_EQ(FooterContent(f, 1, 1).numberFormat & DT_RIGHT, DT_RIGHT);
}

// Each band is one table-font height (42) tall, lying just inside the top and bottom margins: -200
// .. -242 and -2728 .. -2770.
TEST(PrintLayout, BandRectangles)
{
    PrintSettings s;
    PrintMargins m;
    ASSERT_TRUE(GetPrintMargins(s, m));
    s.tableFont.lfHeight = 42;
    Expect(HeaderBandRect(s, m, 210), 150, -200, 1950, -242);
    Expect(FooterBandRect(s, m, 210, 297), 150, -2728, 1950, -2770);
}
