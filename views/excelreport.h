#pragma once
// The report of the ticked members and points as an Excel workbook: per
// member five information rows, a title row and one row per ticked point
// on "Sheet1" from row 1.

#include <cstdint>
#include <string>

#include "records.h"

class QWidget;

// The rows of a sheet.
constexpr int64_t EXCEL_SHEET_ROWS = 1048576;

// Writes the workbook of a ticked copy of the data (members with only
// their ticked points) to `path`, keeping the writer's scratch files in
// `scratchFolder`; false when the data need more than `sheetRows` rows (at
// most a sheet's), or when creating, writing or closing the workbook fails.
bool WriteExcelReport(const DataSet& checked, const std::string& path, const std::string& scratchFolder,
                      int64_t sheetRows = EXCEL_SHEET_ROWS);
