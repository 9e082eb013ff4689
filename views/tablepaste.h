#pragma once
// What both table views share when a paste has written cells of their
// grid: the pasted texts read as the cells' editors would read them, and
// the written cells grouped by row.

#include <map>
#include <vector>

#include "gridref.h"

class CGridCtrl;

// List cells take the index of the option their text names; date and time
// cells take the date or the time their picker reads from the text in its
// display format (the date and time cells of the row take that part too,
// as they show one stamp). A text that names no option or reads as no date
// or time leaves the cell's value as it was.
void TakePastedValues(CGridCtrl& grid, const std::vector<CGridCellRef>& cells);

// The written columns of each row, rows ascending.
std::map<int, std::vector<int>> PastedCellsByRow(const std::vector<CGridCellRef>& cells);
