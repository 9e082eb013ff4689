// The grid's cell store: counts, cells, fields, marks and merges.

#include <gtest/gtest.h>

#include "drawtext.h"
#include "gridtestsupport.h"

#include <climits>

namespace {

// Compares the seven fields listed one by one; any other field of the structure, such as the day
// of the week, plays no part.
bool SameTime(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
           a.wMinute == b.wMinute && a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds;
}

}  // namespace

// Checks that row, column and fixed-row counts stay consistent with each other and with the focus
// cell when any of them changes.
TEST(GridStore, CountsGrowAndShrinkWithFixedCountsAndFocus)
{
    CGridCtrl grid(3, 4, 0, 0);
    EXPECT_EQ(grid.GetNumRows(), 3);
    EXPECT_EQ(grid.GetNumCols(), 4);

    // Fixed rows beyond the row count grow the grid.
    EXPECT_TRUE(grid.SetNumFixedRows(5));
    EXPECT_EQ(grid.GetNumRows(), 5);
    EXPECT_EQ(grid.GetNumFixedRows(), 5);

    // Shrinking below the fixed count lowers it.
    EXPECT_TRUE(grid.SetNumRows(2));
    EXPECT_EQ(grid.GetNumFixedRows(), 2);

    // Here row 1 is a body row. Setting two fixed rows makes it a fixed row, so the focus there is
    // dropped along with the cell's focused bit. Row 2 is the first body row under two fixed rows,
    // so a focus there survives.
    grid.SetNumRows(10);
    grid.SetNumFixedRows(0);
    grid.SetCurrentCell(1, 1);
    EXPECT_TRUE(grid.SetNumFixedRows(2));  // focus in row 1 is cleared
    EXPECT_EQ(grid.GetCurrentCell(), CGridCellRef(-1, -1));
    EXPECT_EQ(grid.GetCellState(1, 1) & GRIDSTATE_FOCUSED, 0u);
    grid.SetCurrentCell(2, 1);
    EXPECT_TRUE(grid.SetNumFixedRows(2));  // focus in row 2 stays
    EXPECT_EQ(grid.GetCurrentCell(), CGridCellRef(2, 1));

    // The same count changes nothing; removing the focus row clears it.
    EXPECT_TRUE(grid.SetNumRows(10));
    EXPECT_EQ(grid.GetCurrentCell(), CGridCellRef(2, 1));
    // A focus at row 8 survives 9 rows, whose indices run 0..8, but not 8 rows. The same holds for
    // column 3 when the grid shrinks to 3 columns.
    grid.SetCurrentCell(8, 3);
    grid.SetNumRows(9);
    EXPECT_EQ(grid.GetCurrentCell(), CGridCellRef(8, 3));
    grid.SetNumRows(8);
    EXPECT_EQ(grid.GetCurrentCell(), CGridCellRef(-1, -1));
    grid.SetCurrentCell(5, 3);
    grid.SetNumCols(3);
    EXPECT_EQ(grid.GetCurrentCell(), CGridCellRef(-1, -1));

    // Negative counts are refused and change nothing.
    EXPECT_FALSE(grid.SetNumRows(-1));
    EXPECT_FALSE(grid.SetNumCols(-2));
    EXPECT_FALSE(grid.SetNumFixedRows(-1));
    EXPECT_FALSE(grid.SetNumFixedCols(-1));
    // The counts are still those from the last accepted calls: 8 rows, 3 columns and 2 fixed rows.
    EXPECT_EQ(grid.GetNumRows(), 8);
    EXPECT_EQ(grid.GetNumCols(), 3);
    EXPECT_EQ(grid.GetNumFixedRows(), 2);
}

// Growing the grid keeps existing cells. A new cell copies the format of the cell directly above
// it in the same column; other fields start at defaults.
TEST(GridStore, RowsThatStayKeepTheirCellsAndNewCellsTakeTheFormatAbove)
{
    CGridCtrl grid(2, 2, 0, 0);
    GridItem item;
    item.mask = GRIDITEM_TEXT | GRIDITEM_FORMAT;
    item.format = 0x8025;
    for (int c = 0; c < 2; ++c) {
        item.row = 1;
        item.col = c;
        item.text = "kept";
        ASSERT_TRUE(grid.SetCellFields(&item));
    }
    grid.SetCellState(1, 0, GRIDSTATE_READONLY);
    grid.SetNumRows(4);
    grid.SetNumCols(3);
    EXPECT_EQ(grid.GetCellText(1, 0), "kept");
    EXPECT_EQ(grid.GetCellState(1, 0), GRIDSTATE_READONLY);
    // Both columns of row 1 hold the format, so rows 2 and 3 inherit it in columns 0 and 1. Column
    // 2 is new in every row, and row 0 has nothing above it, so that column stays 0 all the way
    // down.
    EXPECT_EQ(grid.GetCellFormat(2, 0), 0x8025u);
    EXPECT_EQ(grid.GetCellFormat(3, 1), 0x8025u);
    EXPECT_EQ(grid.GetCellFormat(0, 2), 0u);  // new cells of row 0
    EXPECT_EQ(grid.GetCellFormat(3, 2), 0u);  // the column above had 0
    EXPECT_EQ(grid.CellAt(3, 2)->image, -1);
    EXPECT_EQ(grid.CellAt(3, 2)->bkColor, CLR_DEFAULT);
    EXPECT_EQ(*grid.GetCellFont(3, 2), grid.GetGridLogFont());
    // A new cell's time is filled in rather than left zero; only its year is checked.
    EXPECT_GE(grid.CellAt(3, 2)->time.wYear, 2020);
}

// Covers the four ways an address can miss a 3 x 3 grid: a row or column of -1, or one equal to
// the count.
TEST(GridStore, AddressesOutOfRangeAnswerNothing)
{
    CGridCtrl grid(3, 3, 1, 1);
    GridItem item;
    item.mask = GRIDITEM_TEXT;
    item.text = "x";
    item.row = 3;
    item.col = 0;
    struct Address {
        int row, col;
    };
    for (Address a : {Address{-1, 0}, Address{0, -1}, Address{3, 0}, Address{0, 3}}) {
        SCOPED_TRACE(testing::Message() << a.row << "," << a.col);
        // Getters answer with neutral values: empty text, zero data, state and format, image -1,
        // and the grid's own font in place of a cell font. Setters report failure.
        EXPECT_EQ(grid.CellAt(a.row, a.col), nullptr);
        EXPECT_EQ(grid.GetCellText(a.row, a.col), "");
        EXPECT_EQ(grid.GetCellData(a.row, a.col), 0);
        EXPECT_EQ(grid.GetCellState(a.row, a.col), 0u);
        EXPECT_EQ(grid.GetCellFormat(a.row, a.col), 0u);
        EXPECT_EQ(grid.GetCellImage(a.row, a.col), -1);
        EXPECT_EQ(grid.GetCellFont(a.row, a.col), &grid.GetGridLogFont());
        EXPECT_FALSE(grid.SetCellText(a.row, a.col, "x"));
        EXPECT_FALSE(grid.SetCellData(a.row, a.col, 1));
        EXPECT_FALSE(grid.SetCellState(a.row, a.col, GRIDSTATE_SELECTED));
        EXPECT_FALSE(grid.SetCellFont(a.row, a.col, &grid.GetGridLogFont()));
        EXPECT_FALSE(grid.CanEditCell(a.row, a.col));
        // Options and times of a missing cell: nothing stored, a zero time.
        EXPECT_FALSE(grid.SetCellOptions(a.row, a.col, QStringList{"a"}));
        EXPECT_FALSE(grid.SetCellTime(a.row, a.col, MakeTime(2009, 12, 4, 9, 41, 30)));
        EXPECT_TRUE(SameTime(grid.GetCellTime(a.row, a.col), SYSTEMTIME()));
    }
    // Row heights and column widths answer -1 for a missing index.
    EXPECT_EQ(grid.RowHeightAt(-1), -1);
    EXPECT_EQ(grid.RowHeightAt(3), -1);
    EXPECT_EQ(grid.ColWidthAt(3), -1);
    EXPECT_FALSE(grid.SetCellFields(nullptr));
    EXPECT_FALSE(grid.SetCellFields(&item));  // row == row count
    EXPECT_FALSE(grid.GetCellFields(&item));
    EXPECT_EQ(grid.GetSelectedCount(), 0u);
    // A negative height or width is refused, as is an index equal to the count.
    EXPECT_FALSE(grid.ResizeRow(0, -1));
    EXPECT_FALSE(grid.ResizeRow(3, 5));
    EXPECT_FALSE(grid.SetColWidth(3, 5, 0));
    EXPECT_FALSE(grid.SetColWidth(0, -5, 0));
    EXPECT_TRUE(grid.SetColWidth(1, 77, 2));  // stored without the re-layout
    EXPECT_EQ(grid.ColWidthAt(1), 77);
    // A height of zero is accepted; only negative heights are refused.
    EXPECT_TRUE(grid.ResizeRow(2, 0));
    EXPECT_EQ(grid.RowHeightAt(2), 0);
    const QString two[] = {"a", "b"};
    // The array form of SetCellOptions refuses a negative count.
    EXPECT_FALSE(grid.SetCellOptions(1, 1, -1, two));
}

// SetCellFields copies only the fields named in the mask. GetCellFields writes only the masked
// fields back into the item.
TEST(GridStore, FieldsThroughItemsAndAccessors)
{
    CGridCtrl grid(3, 3, 1, 1);
    GridItem in;
    in.row = 1;
    in.col = 2;
    in.mask = GRIDITEM_TEXT | GRIDITEM_DATA | GRIDITEM_IMAGE | GRIDITEM_STATE | GRIDITEM_FORMAT |
              GRIDITEM_BKCOLOR | GRIDITEM_FGCOLOR | GRIDITEM_FONT;
    in.text = "abc";
    in.data = 42;
    in.image = 3;
    in.state = GRIDSTATE_SELECTED | GRIDSTATE_READONLY;
    in.format = DT_RIGHT;
    in.bkColor = RGB(1, 2, 3);
    in.fgColor = RGB(4, 5, 6);
    in.font.lfHeight = -20;
    ASSERT_TRUE(grid.SetCellFields(&in));
    // The state is stored as given: the selected-cell map does not list it.
    EXPECT_EQ(grid.GetCellState(1, 2), GRIDSTATE_SELECTED | GRIDSTATE_READONLY);
    EXPECT_EQ(grid.GetSelectedCount(), 0u);

    GridItem out;
    out.row = 1;
    out.col = 2;
    out.mask = GRIDITEM_TEXT | GRIDITEM_DATA;  // only these two are written
    ASSERT_TRUE(grid.GetCellFields(&out));
    EXPECT_EQ(out.text, "abc");
    EXPECT_EQ(out.data, 42);
    // Fields left out of the mask keep the item's initial values, here -1 and CLR_DEFAULT.
    EXPECT_EQ(out.image, -1);
    EXPECT_EQ(out.bkColor, CLR_DEFAULT);
    out.mask = 0xFF;
    ASSERT_TRUE(grid.GetCellFields(&out));
    EXPECT_EQ(out.image, 3);
    EXPECT_EQ(out.format, DT_RIGHT);
    EXPECT_EQ(out.bkColor, RGB(1, 2, 3));
    EXPECT_EQ(out.fgColor, RGB(4, 5, 6));
    EXPECT_EQ(out.font.lfHeight, -20);

    // Selection bit through SetCellState keeps the map in step.
    grid.SetCellState(2, 2, GRIDSTATE_SELECTED);
    // Setting the selected bit a second time does not add a second entry, so the count stays 1.
    grid.SetCellState(2, 2, GRIDSTATE_SELECTED | GRIDSTATE_MODIFIED);
    EXPECT_EQ(grid.GetSelectedCount(), 1u);
    EXPECT_EQ(grid.GetSelectedRange(), CGridCellRange(2, 2, 2, 2));
    grid.SetCellState(2, 2, 0);
    EXPECT_EQ(grid.GetSelectedCount(), 0u);
    // With nothing selected the range comes back inverted: it starts at the row and column counts
    // (3, 3) and ends at -1, -1.
    EXPECT_EQ(grid.GetSelectedRange(), CGridCellRange(3, 3, -1, -1));

    // Options, time and data survive ClearCell; text and state do not.
    grid.SetCellOptions(2, 1, QStringList{"检测", "监测"});
    grid.SetCellData(2, 1, 1);
    grid.SetCellTime(2, 1, MakeTime(2009, 12, 4, 9, 41, 30));
    grid.SetCellText(2, 1, "监测");
    grid.SetCellState(2, 1, GRIDSTATE_LISTEDIT | GRIDSTATE_SELECTED);
    // ClearCell is given the record and its address. Besides emptying the text and state, it also
    // takes the cell out of the selected-cell map.
    grid.ClearCell(grid.CellAt(2, 1), 2, 1);
    EXPECT_EQ(grid.GetCellText(2, 1), "");
    EXPECT_EQ(grid.GetCellState(2, 1), 0u);
    EXPECT_EQ(grid.GetSelectedCount(), 0u);
    EXPECT_EQ(grid.CellAt(2, 1)->options, (QStringList{"检测", "监测"}));
    EXPECT_EQ(grid.GetCellData(2, 1), 1);
    EXPECT_TRUE(SameTime(grid.GetCellTime(2, 1), MakeTime(2009, 12, 4, 9, 41, 30)));
}

// 65537 rows make row 65536 exist, so the two keys can be compared.
TEST(GridStore, SelectedCellsLeaveTheMapWithTheirRowsAndKeysNeverCollide)
{
    // (0, 0) and (65536, 0) would share a 16-bit packed key.
    CGridCtrl grid(65537, 2, 0, 0);
    grid.SetCellState(0, 0, GRIDSTATE_SELECTED);
    grid.SetCellState(65536, 0, GRIDSTATE_SELECTED);
    grid.SetCellState(1, 0, GRIDSTATE_SELECTED);
    EXPECT_EQ(grid.GetSelectedCount(), 3u);
    EXPECT_TRUE(grid.IsCellSelected(65536, 0));
    // Cutting to 2 rows drops every selected cell from row 2 up, taking the count from 3 to 2.
    grid.SetNumRows(2);
    EXPECT_EQ(grid.GetSelectedCount(), 2u);
    EXPECT_FALSE(grid.IsCellSelected(65536, 0));
    grid.SetCellState(1, 1, GRIDSTATE_SELECTED);
    // Dropping column 1 removes (1, 1) again. That leaves (0, 0) and (1, 0), whose bounding range
    // is rows 0..1 of column 0.
    grid.SetNumCols(1);
    EXPECT_EQ(grid.GetSelectedCount(), 2u);
    EXPECT_EQ(grid.GetSelectedRange(), CGridCellRange(0, 0, 1, 0));
}

TEST(GridStore, EditPermissionAndModificationMarks)
{
    CGridCtrl grid(4, 4, 1, 1);
    EXPECT_TRUE(grid.CanEditCell(2, 2));
    EXPECT_TRUE(grid.CanEditCell(0, 0));  // fixed cells are kept out elsewhere
    // The record's locked field blocks editing on its own, without any state bit.
    grid.CellAt(2, 2)->locked = 1;
    EXPECT_FALSE(grid.CanEditCell(2, 2));
    grid.SetCellState(2, 3, GRIDSTATE_READONLY);
    EXPECT_FALSE(grid.CanEditCell(CGridCellRef(2, 3)));
    // Switching editing off refuses every cell, even one with no marks.
    grid.AllowEditing(false);
    EXPECT_FALSE(grid.CanEditCell(1, 1));
    grid.AllowEditing(true);

    // Marks at (0, 3) and (0, 0) act only on the grid-wide flag. Those at (1, 1) and (3, 2) set or
    // clear a cell's modified bit.
    grid.MarkModified(true, 0, 3);  // only the grid's flag
    EXPECT_TRUE(grid.IsGridModified());
    EXPECT_EQ(grid.GetCellState(0, 3), 0u);
    grid.MarkModified(true, 1, 1);
    grid.MarkModified(true, 3, 2);
    EXPECT_EQ(grid.GetCellState(1, 1), GRIDSTATE_MODIFIED);
    grid.MarkModified(false, 1, 1);  // the cell only; the flag stays
    EXPECT_EQ(grid.GetCellState(1, 1), 0u);
    EXPECT_EQ(grid.GetCellState(3, 2), GRIDSTATE_MODIFIED);
    EXPECT_TRUE(grid.IsGridModified());
    grid.MarkModified(false, 0, 0);  // clears the flag and every mark
    EXPECT_FALSE(grid.IsGridModified());
    EXPECT_EQ(grid.GetCellState(3, 2), 0u);
    // Clearing the marks removes only the modified bit, so the read-only bit set earlier stays.
    EXPECT_EQ(grid.GetCellState(2, 3), GRIDSTATE_READONLY);
}

// The owner cell records how many extra rows and columns it spans. Each covered cell is flagged
// and points back to its owner.
TEST(GridStore, MergeHeaderBlocks)
{
    struct Case {
        int row, col, nRows, nCols;
        bool merged;
    };
    auto fresh = [] {
        auto g = std::make_unique<CGridCtrl>(5, 10, 2, 1);
        return g;
    };
    // A block in the title rows, also with a negative span.
    for (int sign : {1, -1}) {
        auto g = fresh();
        // A span of -9 is stored as 9, so the block still runs right from column 0 to column 9.
        g->MergeHeaderBlock(0, 0, 0, 9 * sign);
        EXPECT_EQ(g->CellAt(0, 0)->extraCols, 9);
        EXPECT_EQ(g->CellAt(0, 0)->extraRows, 0);
        for (int c = 1; c < 10; ++c) {
            EXPECT_EQ(g->CellAt(0, c)->covered, 1);
            EXPECT_EQ(g->CellAt(0, c)->ownerRow, 0);
            EXPECT_EQ(g->CellAt(0, c)->ownerCol, 0);
        }
        EXPECT_EQ(g->CellAt(1, 0)->covered, 0);
        // Merged again, or overlapping: refused.
        g->MergeHeaderBlock(0, 0, 0, 9);
        g->MergeHeaderBlock(0, 5, 1, 0);
        EXPECT_EQ(g->CellAt(0, 0)->extraCols, 9);
        EXPECT_EQ(g->CellAt(0, 5)->extraRows, 0);
        EXPECT_EQ(g->CellAt(1, 5)->covered, 0);
        EXPECT_EQ(g->CellAt(0, 1)->joinRight, 0);
        EXPECT_EQ(g->CellAt(0, 1)->locked, 0);
    }
    // Refused: beyond the last column (also by spans that would wrap round);
    // far corner in the body.
    for (Case c : {Case{0, 0, 0, 10, false}, Case{0, 5, 0, INT_MAX, false}, Case{0, 0, 0, INT_MIN, false},
                   Case{2, 1, 0, 3, false}, Case{0, 0, 1, 0, true}}) {
        auto g = fresh();
        g->MergeHeaderBlock(c.row, c.col, c.nRows, c.nCols);
        const CGridCellRecord* owner = g->CellAt(c.row, c.col);
        EXPECT_EQ(owner->extraRows != 0 || owner->extraCols != 0, c.merged)
            << c.row << "," << c.col << "," << c.nRows << "," << c.nCols;
        if (c.merged) {
            EXPECT_EQ(owner->extraRows, 1);
            EXPECT_EQ(g->CellAt(1, 0)->covered, 1);
        }
    }
}

// Deleting all cells resets every count to zero, clears the focus and the selection, and leaves no
// height.
TEST(GridStore, DeleteAllCellsEmptiesTheGrid)
{
    CGridCtrl grid(5, 5, 1, 1);
    grid.SetCurrentCell(2, 2);
    grid.SetCellState(3, 3, GRIDSTATE_SELECTED);
    EXPECT_TRUE(grid.DeleteAllCells());
    EXPECT_EQ(grid.GetNumRows(), 0);
    EXPECT_EQ(grid.GetNumCols(), 0);
    EXPECT_EQ(grid.GetNumFixedRows(), 0);
    EXPECT_EQ(grid.GetNumFixedCols(), 0);
    EXPECT_EQ(grid.GetCurrentCell(), CGridCellRef(-1, -1));
    EXPECT_EQ(grid.GetSelectedCount(), 0u);
    EXPECT_EQ(grid.GetTotalHeight(), 0);
}
