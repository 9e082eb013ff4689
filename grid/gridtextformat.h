#pragma once
// The plain-text form of grid cells, as copied to the clipboard or dragged,
// and as read back from pasted or dropped text. Pure functions on QtCore
// types only.
//
// Writing: one line per row of a block, cells joined by one tab, rows by
// one line feed, nothing quoted or escaped; a selected cell gives its text
// (one blank when empty), an unselected one nothing.
//
// Reading: the text up to its first NUL. Lines end at a line feed. Inside a
// line, fields are separated by any run of tabs, commas and line feeds (so
// no field is empty) and lose blanks, CR, VT and FF at both ends. An empty
// line followed by a line feed reads as one blank (a field that clears its
// cell); an empty text after the last line feed reads as nothing.

#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

// The text of a block of `rows` x `cols` cells. `cell` (row and column
// counted from the block's top-left) answers the text of a selected cell,
// or none for a cell that is not selected.
QString WriteGridText(int rows, int cols, const std::function<const QString*(int row, int col)>& cell);

// The fields of the first `maxLines` lines of `text`, at most `maxFields`
// of each line (the rest are neither split nor returned).
std::vector<std::vector<QString>> ReadGridText(QStringView text, qsizetype maxLines, qsizetype maxFields);
