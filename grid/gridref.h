#pragma once
// Addresses of grid cells: one cell, and a rectangular block of cells.

#include <cstdint>

struct CGridCellRef {
    int32_t row = -1;
    int32_t col = -1;

    CGridCellRef() = default;
    CGridCellRef(int32_t r, int32_t c) : row(r), col(c) {}
    bool operator==(const CGridCellRef& o) const { return row == o.row && col == o.col; }
    bool operator!=(const CGridCellRef& o) const { return !(*this == o); }
};

struct CGridCellRange {
    int32_t minRow = -1;
    int32_t minCol = -1;
    int32_t maxRow = -1;
    int32_t maxCol = -1;

    CGridCellRange() = default;
    CGridCellRange(int32_t r0, int32_t c0, int32_t r1, int32_t c1)
        : minRow(r0), minCol(c0), maxRow(r1), maxCol(c1) {}
    bool operator==(const CGridCellRange& o) const
    {
        return minRow == o.minRow && minCol == o.minCol && maxRow == o.maxRow && maxCol == o.maxCol;
    }
    int64_t Count() const { return int64_t(maxRow - minRow + 1) * (maxCol - minCol + 1); }
    CGridCellRef TopLeft() const { return {minRow, minCol}; }
    bool Contains(int row, int col) const
    {
        return row >= minRow && row <= maxRow && col >= minCol && col <= maxCol;
    }
};

// Key of a cell in the selection maps: both indexes whole, so no two cells
// share a key.
inline uint64_t GridCellKey(int row, int col)
{
    return (uint64_t(uint32_t(row)) << 32) | uint32_t(col);
}
