#pragma once
// The report of the ticked members and points as an Excel workbook: per
// member five information rows, a title row and one row per ticked point
// on "Sheet1" from row 1.

#include <string>

#include "records.h"

class QWidget;

// Writes the workbook of a ticked copy of the data (members with only
// their ticked points) to `path`, keeping the writer's scratch files in
// `scratchFolder`; false when the workbook cannot be created or closed.
bool WriteExcelReport(const DataSet& checked, const std::string& path, const std::string& scratchFolder);
