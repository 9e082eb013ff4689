#pragma once
// The grid's coordinate model for one client size and scroll position:
// top-left body cell, visible ranges, cell rectangles, hit tests and divider
// zones. All in client pixels; a cell rectangle's right() and bottom() are
// inclusive (left + width - 1, top + height - 1), as QRect's are.

#include "gridaxis.h"
#include "gridref.h"

#include <QPoint>
#include <QRect>
#include <QSize>

class GridLayout {
public:
    GridLayout(const GridAxis& rows, const GridAxis& cols, QSize client, int hPos, int vPos)
        : m_rows(rows), m_cols(cols), m_client(client), m_hPos(hPos), m_vPos(vPos) {}

    bool IsValidCell(int row, int col) const
    {
        return row >= 0 && row < m_rows.Count() && col >= 0 && col < m_cols.Count();
    }

    CGridCellRef TopLeftBodyCell() const;
    // Body cells at least partly visible; extent (when given) is
    // QRect(0, 0, right, bottom) with right and bottom where the last
    // visible column and row end, cut at the client edge.
    CGridCellRange VisibleBodyRange(QRect* extent = nullptr) const;
    // Body cells wholly visible.
    CGridCellRange WholeVisibleBodyRange() const;

    bool CellTopLeft(int row, int col, QPoint* pt) const;
    bool CellBounds(int row, int col, QRect* rect) const;
    bool BlockBounds(const CGridCellRange& block, QRect* rect) const;
    // The cell's top-left pixel lies inside the client area.
    bool IsCellOnScreen(int row, int col) const;

    CGridCellRef HitTestCell(QPoint pt, bool includeFixed) const;
    // Divider zones lie at the real column (row) edges; merged title blocks
    // do not widen them.
    bool IsOnColumnDivider(QPoint pt, int dividerRange) const;
    bool IsOnRowDivider(QPoint pt, int dividerRange) const;

private:
    const GridAxis& m_rows;
    const GridAxis& m_cols;
    QSize m_client;
    int m_hPos;
    int m_vPos;
};

// A 64-bit pixel sum as a 32-bit client coordinate.
int ClampToInt(int64_t v);
