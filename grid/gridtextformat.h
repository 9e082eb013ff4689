#pragma once
// The plain-text form of grid cells, as copied to the clipboard or dragged,
// and as read back from pasted or dropped text. Pure functions on QtCore
// types only.
//
// Writing: one line per row of a block, cells joined by one tab, rows by
// one line feed, nothing quoted or escaped; a selected cell gives its text
// (one blank when empty), an unselected one nothing.
//
// Reading: the text up to its first NUL. A line ends at a line feed, a
// CR LF or a lone CR. Inside a line, every tab ends a field and nothing else
// separates fields (a comma is part of its field); each field loses blanks,
// VT and FF at both ends. A field left empty (nothing, or only blanks,
// between two tabs or at a line's start or end) keeps its place and reads
// as an empty string: it stands for a cell to leave as it is. An empty line
// reads as no fields, and so does an empty text after the last line end.

#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

// The text of a block of `rows` x `cols` cells. `cell` (row and column
// counted from the block's top-left) answers the text of a selected cell,
// or none for a cell that is not selected.
QString WriteGridText(int rows, int cols, const std::function<const QString*(int row, int col)>& cell);

// The fields of the first `maxLines` lines of `text`, at most `maxFields`
// of each line (the rest are neither split nor returned). Written cells
// read back in their places, empty ones as empty, as long as their texts
// hold no tab or line end and no blanks at their ends.
std::vector<std::vector<QString>> ReadGridText(QStringView text, qsizetype maxLines, qsizetype maxFields);
