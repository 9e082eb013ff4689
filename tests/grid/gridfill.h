#pragma once
// A grid filled the way the member and point tables fill theirs: two fixed
// title rows with row 0 merged, one index column, texts with the tables'
// format in every cell. Shared by the grid tests and the grid benchmark.

#include "drawtext.h"
#include "gridctrl.h"

inline void FillLikeTheViews(CGridCtrl& grid, int bodyRows, int cols)
{
    grid.SetNumRows(bodyRows + 2);
    grid.SetNumCols(cols);
    grid.SetNumFixedRows(2);
    grid.SetNumFixedCols(1);
    GridItem item;
    item.mask = GRIDITEM_TEXT | GRIDITEM_FORMAT;
    item.format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    for (int r = 0; r < bodyRows + 2; ++r)
        for (int c = 0; c < cols; ++c) {
            item.row = r;
            item.col = c;
            item.text = QStringLiteral("%1,%2").arg(r).arg(c);
            grid.SetCellFields(&item);
        }
    grid.MergeHeaderBlock(0, 0, 0, cols - 1);
    grid.EnableRedraw(true, true);
}
