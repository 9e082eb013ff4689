// CGridCtrl: painting through the back buffer.

#include "gridctrl.h"

#include "drawtext.h"
#include "syscolor.h"

#include <QPaintEvent>
#include <QtMath>
#include <QPainter>
#include <algorithm>

namespace {

// Fills the rectangle (left, top) .. (right, bottom) with right and bottom
// excluded.
void FillSpan(QPainter& p, int left, int top, int right, int bottom, COLORREF color)
{
    // Spans whose right or bottom does not pass the left or top paint nothing, so callers can pass
    // computed edges without checking them first; for example (2, 3, 5, 3) has zero height and is
    // skipped.
    if (right > left && bottom > top)
        p.fillRect(QRect(left, top, right - left, bottom - top), QColorFromRef(color));
}

// Outline of the rectangle (left, top) .. (right, bottom), right and bottom
// excluded, one pixel wide.
void FrameSpan(QPainter& p, int left, int top, int right, int bottom, COLORREF color)
{
    // Four one-pixel strips along the top row, the bottom row (bottom - 1), the left column and
    // the right column (right - 1); the corners get the same colour twice, so (0, 0, 10, 5)
    // outlines columns 0..9 and rows 0..4.
    FillSpan(p, left, top, right, top + 1, color);
    FillSpan(p, left, bottom - 1, right, bottom, color);
    FillSpan(p, left, top, left + 1, bottom, color);
    FillSpan(p, right - 1, top, right, bottom, color);
}

// The text area of a painter's rectangle: its right and bottom edges bound
// the text and are excluded.
QRect TextArea(const QRect& r)
{
    // QRect::right() is left + width - 1, so the width here is one less than r.width(): a
    // rectangle at x 10 with width 20 has right 29 and gives a text width of 19.
    return QRect(r.left(), r.top(), r.right() - r.left(), r.bottom() - r.top());
}

// The width of a laid-out line of text as the painters place it.
int LineWidth(const QStaticText& text)
{
    return qCeil(text.size().width());
}

// A merged block as the painters see it.
struct BlockOf {
    // When false, the cell is painted alone and the other fields are ignored; otherwise owner is
    // the block's top-left cell and last is its bottom-right cell, both inclusive.
    bool isBlock = false;
    int ownerRow = 0, ownerCol = 0, lastRow = 0, lastCol = 0;
};

}  // namespace

// The buffer is reallocated whenever the client size or the device pixel ratio changes, and its
// new contents are undefined, so the whole client is marked dirty; the size is kept at least 1x1
// so an empty viewport still has a valid image. Example: a 200x100 client at ratio 1.5 needs a
// 300x150 pixel image.
void CGridCtrl::EnsureBackBuffer()
{
    // The buffer has the screen's pixels; painting uses client pixels.
    const QSize size = ClientSize().expandedTo(QSize(1, 1));
    const qreal dpr = viewport()->devicePixelRatioF();
    if (m_backBuffer.deviceIndependentSize().toSize() != size || m_backBuffer.devicePixelRatio() != dpr) {
        m_backBuffer = QImage((QSizeF(size) * dpr).toSize(), QImage::Format_RGB32);
        m_backBuffer.setDevicePixelRatio(dpr);
        m_dirty = QRegion(QRect(QPoint(0, 0), size));
    }
}

void CGridCtrl::Invalidate()
{
    m_dirty = QRegion(viewport()->rect());
    viewport()->update();
}

void CGridCtrl::InvalidateRect(const QRect& r)
{
    m_dirty += r;
    viewport()->update(r);
}

bool CGridCtrl::InvalidateCell(const CGridCellRef& c)
{
    QRect rect;
    if (!IsWindow() || !m_bAllowDraw || !IsCellOnScreen(c) || !GetCellBounds(c, &rect))
        return false;
    // Widened by one pixel to the right and bottom, so the pixel column and row just past the
    // reported bounds are repainted too.
    InvalidateRect(rect.adjusted(0, 0, 1, 1));
    return true;
}

// Painting runs in two steps: the dirty box is redrawn into the back buffer, then the event's
// rectangle is copied to the screen. The dirty region is emptied before drawing, so anything
// invalidated while DrawGrid runs waits for the next paint. The sizing line is drawn on the
// viewport only and never enters the buffer.
void CGridCtrl::paintEvent(QPaintEvent* e)
{
    EnsureBackBuffer();
    // Only the bounding box of the dirty region is redrawn, so two small invalidated rectangles
    // far apart repaint everything between them; dirty parts outside the client are dropped.
    const QRect box = m_dirty.boundingRect() & QRect(QPoint(0, 0), ClientSize());
    m_dirty = QRegion();
    if (!box.isEmpty()) {
        QPainter p(&m_backBuffer);
        p.setClipRect(box);
        DrawGrid(p, box);
    }
    QPainter w(viewport());
    const qreal dpr = m_backBuffer.devicePixelRatio();
    // The source is in image pixels: an event rectangle (10, 20, 30, 40) at ratio 2 reads (20, 40,
    // 60, 80) from the buffer.
    const QRectF source(QPointF(e->rect().topLeft()) * dpr, QSizeF(e->rect().size()) * dpr);
    w.drawImage(QRectF(e->rect()), m_backBuffer, source);
    if (!m_sizingLine.isEmpty()) {
        // The sizing guide line inverts what lies under it.
        w.setCompositionMode(QPainter::RasterOp_NotDestination);
        w.fillRect(m_sizingLine, Qt::black);
    }
}

void CGridCtrl::SetSizingLine(const QRect& r)
{
    if (r == m_sizingLine)
        return;
    // The line lives only on the screen, so repainting its old area copies the buffer back over it
    // and removes it.
    viewport()->update(m_sizingLine);
    m_sizingLine = r;
    viewport()->update(r);
}

// W and H are the fixed columns' width and fixed rows' height, and the extent's width and height
// serve as the right and bottom edges of the cells. Example with W 50, H 20, extent 300x200, clip
// (0, 0, 400, 250): header colour over 0..50 x 0..200 and 49..300 x 0..20, body colour over
// 50..300 x 20..200, grid background over 300..400 x 0..250 and 0..300 x 200..250.
void CGridCtrl::FillBackground(QPainter& p, const QRect& clip)
{
    QRect extent;
    GetVisibleBodyRange(&extent);
    const int W = GetFixedColsWidth(), H = GetFixedRowsHeight();
    const int er = extent.width(), eb = extent.height();
    const int cl = clip.left(), ct = clip.top();
    const int cr = clip.left() + clip.width(), cb = clip.top() + clip.height();
    if (cl < W && ct < eb)
        FillSpan(p, cl, ct, W, eb, m_headerBkColor);
    if (ct < H && cr > W && cl < er)
        FillSpan(p, W - 1, ct, er, H, m_headerBkColor);
    FillSpan(p, std::max({cl, 0, W}), std::max({ct, 0, H}), std::min(cr, er), std::min(cb, eb), m_bodyBkColor);
    if (er < cr)
        FillSpan(p, er, ct, cr, cb, m_gridBkColor);
    if (eb < cb && cl < er)
        FillSpan(p, cl, eb, er, cb, m_gridBkColor);
}

// Cells are drawn without erase because the background fill already covered the clip box. Grid
// lines come last because they invert what is already painted.
void CGridCtrl::DrawGrid(QPainter& p, const QRect& clip)
{
    if (clip.isEmpty())
        return;
    FillBackground(p, clip);
    const int fixedRows = GetNumFixedRows(), fixedCols = GetNumFixedCols();
    const int W = GetFixedColsWidth(), H = GetFixedRowsHeight();
    QRect extent;
    const CGridCellRange vis = GetVisibleBodyRange(&extent);
    const int clipBottom = clip.top() + clip.height(), clipRight = clip.left() + clip.width();

    // Corner.
    int y = 0;
    for (int row = 0; row < fixedRows; ++row) {
        const int h = RowHeightAt(row);
        int x = 0;
        for (int col = 0; col < fixedCols; ++col) {
            const int w = ColWidthAt(col);
            DrawHeaderCell(p, row, col, QRect(x, y, w, h), false);
            x += w;
        }
        y += h;
    }

    // Paints cells of rows r0..r1 starting at top y0 and columns c0..c1
    // starting at left x0, skipping those outside the clip box.
    auto paintBlock = [&](int r0, int r1, int y0, int c0, int c1, int x0, bool header) {
        int top = y0;
        for (int row = r0; row <= r1; ++row) {
            const int h = RowHeightAt(row);
            // A row starting exactly at the exclusive bottom edge is still drawn; the painter's
            // clip hides it.
            if (top > clipBottom)
                break;
            // A row is skipped when its last pixel row lies above the clip: top 100 with height 20
            // ends at 119 and is skipped for a clip starting at 120.
            if (top + h - 1 < clip.top()) {
                top += h;
                continue;
            }
            int left = x0;
            for (int col = c0; col <= c1; ++col) {
                const int w = ColWidthAt(col);
                if (left > clipRight)
                    break;
                if (left + w - 1 >= clip.left()) {
                    const QRect rect(left, top, w, h);
                    if (header)
                        DrawHeaderCell(p, row, col, rect, false);
                    else
                        DrawDataCell(p, row, col, rect, false);
                }
                left += w;
            }
            top += h;
        }
    };
    // The fixed columns beside the visible body rows, starting below the fixed rows at x 0.
    paintBlock(vis.minRow, vis.maxRow, H, 0, fixedCols - 1, 0, true);
    // The fixed rows above the visible body columns, starting right of the fixed columns at y 0.
    paintBlock(0, fixedRows - 1, 0, vis.minCol, vis.maxCol, W, true);
    paintBlock(vis.minRow, vis.maxRow, H, vis.minCol, vis.maxCol, W, false);

    DrawGridLines(p, vis, extent, clip);
}

// Each stroke inverts the pixels it covers, so a segment stroked twice returns to its earlier
// colour: for a cell whose joinRight or joinDown is 1, the second stroke over its part of the
// divider cancels the first and no line shows there. The line colour is the inverse of what lies
// beneath.
void CGridCtrl::DrawGridLines(QPainter& p, const CGridCellRange& vis, const QRect& extent, const QRect& clip)
{
    if (m_gridLines == GRIDLINES_NONE)
        return;
    const int W = GetFixedColsWidth(), H = GetFixedRowsHeight();
    const int er = extent.width(), eb = extent.height();
    // Each line inverts the pixels under it; a second stroke restores them.
    // Straight into a plain 32-bit image when painting on one, else by the
    // painter's raster operation.
    QImage* image = p.device()->devType() == QInternal::Image ? static_cast<QImage*>(p.device()) : nullptr;
    // The direct path needs device coordinates to equal image pixels (identity transform, ratio 1)
    // and one 32-bit word per pixel; XOR with the mask flips the three colour bytes and keeps the
    // top byte.
    const bool direct = image && p.worldTransform().isIdentity() && image->devicePixelRatio() == 1.0 &&
                        (image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32);
    // Direct writes stay inside both the clip box and the image, since scanLine access bypasses
    // the painter's clip.
    const QRect bounds = direct ? clip & image->rect() : QRect();
    // Saved and restored so the inverting composition mode does not stay on the painter after this
    // returns.
    p.save();
    if (!direct)
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
    auto stroke = [&](int left, int top, int right, int bottom) {
        if (right <= left || bottom <= top)
            return;
        const QRect r(left, top, right - left, bottom - top);
        if (!direct) {
            p.fillRect(r, Qt::black);
            return;
        }
        const QRect s = r & bounds;
        for (int y = s.top(); y <= s.bottom(); ++y) {
            auto* line = reinterpret_cast<uint32_t*>(image->scanLine(y));
            for (int x = s.left(); x <= s.right(); ++x)
                line[x] ^= 0x00FFFFFFu;
        }
    };
    if (m_gridLines & GRIDLINES_VERT) {
        int x = W;
        for (int col = vis.minCol; col <= vis.maxCol; ++col) {
            x += ColWidthAt(col);
            // Each vertical line sits in the last pixel column of its column and runs from below
            // the fixed rows to the extent's bottom; with W 50 and widths 80 and 60 the lines are
            // at x 129 and 189.
            stroke(x - 1, H, x, eb);
            for (int row = vis.minRow; row <= vis.maxRow; ++row) {
                const CGridCellRecord* cell = CellAt(row, col);
                QRect r;
                if (cell && cell->joinRight == 1 && GetCellBounds(row, col, &r))
                    stroke(x - 1, r.top(), x, r.bottom() + 1);
            }
        }
    }
    if (m_gridLines & GRIDLINES_HORZ) {
        int y = H;
        for (int row = vis.minRow; row <= vis.maxRow; ++row) {
            y += RowHeightAt(row);
            // Horizontal lines run only across the body columns, from W to the extent's right
            // edge.
            stroke(W, y - 1, er, y);
            for (int col = vis.minCol; col <= vis.maxCol; ++col) {
                const CGridCellRecord* cell = CellAt(row, col);
                QRect r;
                if (cell && cell->joinDown == 1 && GetCellBounds(row, col, &r))
                    stroke(r.left() - 1, y - 1, r.right(), y);
            }
        }
    }
    p.restore();
}

// For a covered cell or a block owner, the rectangle is stretched to the block's last cell and its
// top-left is moved to where the block's shown part begins; row and col are rewritten to the owner
// so the caller paints the owner's record. A plain cell, or a covered cell whose owner has no
// record, comes back unchanged. The record at (row, col) is dereferenced, so callers check CellAt
// first.
QRect CGridCtrl::BlockDrawRect(int& row, int& col, QRect rect, bool header) const
{
    const CGridCellRecord* cell = CellAt(row, col);
    BlockOf b;
    if (cell->covered) {
        const CGridCellRecord* owner = CellAt(cell->ownerRow, cell->ownerCol);
        if (owner) {
            b = {true, cell->ownerRow, cell->ownerCol, cell->ownerRow + owner->extraRows,
                 cell->ownerCol + owner->extraCols};
        }
    } else if (cell->OwnsBlock()) {
        // An owner at (2, 3) with extraRows 1 and extraCols 2 has its last cell at (3, 5).
        b = {true, row, col, row + cell->extraRows, col + cell->extraCols};
    }
    if (!b.isBlock)
        return rect;
    QRect last;
    // When the last cell has no bounds, the rectangle stays as given but row and col still move to
    // the owner.
    if (GetCellBounds(b.lastRow, b.lastCol, &last)) {
        rect.setRight(last.right());
        rect.setBottom(last.bottom());
        const CGridCellRef tl = GetTopLeftBodyCell();
        CGridCellRef start(b.ownerRow, b.ownerCol);
        // A body block scrolled partly out of view starts at the first visible body row and
        // column, so its text is drawn in the shown part; header blocks reaching past the fixed
        // columns clamp only the column, and those reaching past the fixed rows only the row.
        if (!header)
            start = {std::max(b.ownerRow, tl.row), std::max(b.ownerCol, tl.col)};
        else if (b.lastCol > GetNumFixedCols())
            start = {b.ownerRow, std::max(b.ownerCol, tl.col)};
        else if (b.lastRow > GetNumFixedRows())
            start = {std::max(b.ownerRow, tl.row), b.ownerCol};
        QPoint pt;
        if (GetCellTopLeft(start, &pt)) {
            rect.setLeft(pt.x());
            rect.setTop(pt.y());
        }
    }
    row = b.ownerRow;
    col = b.ownerCol;
    return rect;
}

// Here r's right and bottom are inclusive: light along the top and left, dark down the last column
// and along the last row.
void CGridCtrl::DrawRaisedFace(QPainter& p, const QRect& r)
{
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    const int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
    FillSpan(p, l + 1, t, rt + 1, t + 1, light);  // (right, top) to (left, top)
    FillSpan(p, l, t, l + 1, b, light);           // on to (left, bottom)
    FillSpan(p, rt, t, rt + 1, b, dark);          // (right, top) to (right, bottom)
    FillSpan(p, l + 1, b, rt + 1, b + 1, dark);   // on to (left, bottom)
}

void CGridCtrl::DrawSunkenFace(QPainter& p, const QRect& r)
{
    // Inner sunken edge: dark top and left, light bottom and right.
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF light = GetSysColor(COLOR_3DLIGHT);
    // r holds the widened cell: its right and bottom are excluded here.
    const int l = r.left(), t = r.top(), rr = r.right(), bb = r.bottom();
    FillSpan(p, l, t, rr - 1, t + 1, dark);
    FillSpan(p, l, t, l + 1, bb - 1, dark);
    FillSpan(p, l, bb - 1, rr, bb, light);
    FillSpan(p, rr - 1, t, rr, bb, light);
}

// Example with rect (0, 0, 100, 20), no focus line and margin 4: the inset gives 1..98 x 1..18,
// the margins give 5..94, and TextArea returns (5, 1, 89, 17).
QRect CGridCtrl::HeaderTextArea(QRect rect, bool focusLine) const
{
    // Inside the sunken face (drawn on the rectangle widened by one pixel)
    // or the raised one, less the margins.
    rect.adjust(1, 1, focusLine ? 0 : -1, focusLine ? 0 : -1);
    return TextArea(rect.adjusted(m_margin, 0, -m_margin, 0));
}

// A focused cell loses the one-pixel frame drawn around it.
QRect CGridCtrl::DataTextArea(QRect rect, uint32_t state) const
{
    // Inside the focus frame, less the margins.
    if (state & GRIDSTATE_FOCUSED)
        rect.adjust(1, 1, -1, -1);
    return TextArea(rect.adjusted(m_margin, 0, -m_margin, 0));
}

bool CGridCtrl::IsFocusLine(int row, int col) const
{
    // Header cells in the focus cell's row or column are drawn bold and sunken; with no valid
    // focus cell, none are.
    return IsValidCell(m_focusCell) && (row == m_focusCell.row || col == m_focusCell.col);
}

// Multi-line text is measured with the same flags it is drawn with and is cut if the wrapped box
// is wider or taller than the area; a single line is compared by width only. Empty text is never
// cut.
bool CGridCtrl::IsTextCut(const CGridCellRecord& cell, const LOGFONT& font, const QRect& area)
{
    if (cell.text.isEmpty())
        return false;
    const GridFontCache::Entry& f = m_fonts.Get(font);
    if (!(cell.format & DT_SINGLELINE)) {
        const QRect needed = f.metrics.boundingRect(area, QtTextFlagsFromFormat(cell.format), cell.text);
        return needed.width() > area.width() || needed.height() > area.height();
    }
    return LineWidth(m_fonts.Text(f, cell.text)) > area.width();
}

// Follows the same block, font and text-area choices as DrawHeaderCell and DrawDataCell, so the
// answer matches what is painted; paintedFont is left untouched when the cell has no record or
// bounds.
bool CGridCtrl::IsCellTextCut(int row, int col, LOGFONT* paintedFont)
{
    QRect rect;
    if (!CellAt(row, col) || !GetCellBounds(row, col, &rect))
        return false;
    const bool header = IsHeaderCell(row, col);
    rect = BlockDrawRect(row, col, rect, header);
    const CGridCellRecord* cell = CellAt(row, col);
    if (!cell)
        return false;
    LOGFONT font = cell->font;
    QRect area;
    if (header) {
        const bool focusLine = IsFocusLine(row, col);
        if (focusLine)
            font.lfWeight = FW_SEMIBOLD;
        area = HeaderTextArea(rect, focusLine);
    } else {
        area = DataTextArea(rect, cell->state);
    }
    if (paintedFont)
        *paintedFont = font;
    return IsTextCut(*cell, font, area);
}

// Multi-line text goes through DrawTextFormatted each time, while a single line uses a laid-out
// text cached per text and font. With DT_END_ELLIPSIS, a line too wide is replaced by an elided
// string that is also cached. A clip is set only when the line or the font height exceeds the
// rectangle, so most cells skip save and restore.
void CGridCtrl::DrawCellText(QPainter& p, const CGridCellRecord& cell, const LOGFONT& font, QRect rect,
                             COLORREF color)
{
    if (cell.text.isEmpty())
        return;
    const GridFontCache::Entry& f = m_fonts.Get(font);
    p.setFont(f.font);
    p.setPen(QColorFromRef(color));
    if (!(cell.format & DT_SINGLELINE)) {
        DrawTextFormatted(p, rect, cell.text, cell.format, f.metrics);
        return;
    }
    // One line: laid out once per text and font, placed by the format.
    const QStaticText* st = &m_fonts.Text(f, cell.text);
    int width = LineWidth(*st);
    if ((cell.format & DT_END_ELLIPSIS) && width > rect.width()) {
        st = &m_fonts.Text(f, ElideForFormat(cell.text, cell.format, rect.width(), f.metrics));
        width = LineWidth(*st);
    }
    const QPoint at = SingleLineTopLeft(rect, cell.format, width, f.metrics);
    const bool fits = width <= rect.width() && f.metrics.height() <= rect.height();
    if (!fits) {
        p.save();
        p.setClipRect(rect, Qt::IntersectClip);
    }
    p.drawStaticText(at, *st);
    if (!fits)
        p.restore();
}

// Returns false when drawing is off or the cell has no record.
bool CGridCtrl::DrawHeaderCell(QPainter& p, int row, int col, QRect rect, bool erase)
{
    if (!m_bAllowDraw || !CellAt(row, col))
        return false;
    const int origRow = row, origCol = col;
    rect = BlockDrawRect(row, col, rect, true);
    const CGridCellRecord* cell = CellAt(row, col);
    if (!cell)
        return false;
    // A merged header block whose owner row plus extraRows does not pass the fixed-row count is
    // always erased first, since its stretched rectangle covers neighbours' faces.
    if (origRow != row || origCol != col || cell->OwnsBlock()) {
        if (row + cell->extraRows <= GetNumFixedRows())
            erase = true;
    }
    if (erase) {
        const COLORREF bk = cell->bkColor == CLR_DEFAULT ? m_headerBkColor : cell->bkColor;
        // Right and bottom act as exclusive here, so the fill leaves the last column and row to
        // the face drawn next.
        FillSpan(p, rect.left(), rect.top(), rect.right(), rect.bottom(), bk);
    }
    const COLORREF fg = cell->fgColor == CLR_DEFAULT ? m_headerTextColor : cell->fgColor;
    LOGFONT font = cell->font;
    const bool focusLine = IsFocusLine(row, col);
    if (focusLine) {
        font.lfWeight = FW_SEMIBOLD;
        DrawSunkenFace(p, rect.adjusted(0, 0, 1, 1));
    } else {
        DrawRaisedFace(p, rect);
    }
    DrawCellText(p, *cell, font, HeaderTextArea(rect, focusLine), fg);
    return true;
}

// The cell is always filled, whatever erase says. Focus wins over selection: a focused cell keeps
// its own background with a black frame, and a selected cell takes the system highlight colours.
bool CGridCtrl::DrawDataCell(QPainter& p, int row, int col, QRect rect, bool erase)
{
    if (!m_bAllowDraw || !CellAt(row, col))
        return false;
    rect = BlockDrawRect(row, col, rect, false);
    const CGridCellRecord* cell = CellAt(row, col);
    if (!cell)
        return false;
    const COLORREF bk = cell->bkColor == CLR_DEFAULT ? m_bodyBkColor : cell->bkColor;
    COLORREF fg = cell->fgColor == CLR_DEFAULT ? m_bodyTextColor : cell->fgColor;
    // The rectangle widened by one pixel to the right and bottom is the
    // cell's whole area.
    if (cell->state & GRIDSTATE_FOCUSED) {
        p.fillRect(rect, QColorFromRef(bk));
        FrameSpan(p, rect.left(), rect.top(), rect.right(), rect.bottom(), RGB(0, 0, 0));
    } else if (cell->state & GRIDSTATE_SELECTED) {
        p.fillRect(rect, QColorFromRef(GetSysColor(COLOR_HIGHLIGHT)));
        fg = GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else {
        p.fillRect(rect, QColorFromRef(bk));
    }
    if (cell->state & GRIDSTATE_DROPHILITED)
        FrameSpan(p, rect.left(), rect.top(), rect.right(), rect.bottom(), RGB(0, 0, 0));
    DrawCellText(p, *cell, cell->font, DataTextArea(rect, cell->state), fg);
    return true;
}

// Paints one cell straight into the back buffer outside a paint event, then asks for an update so
// the buffer is copied to the screen; the dirty region is left alone, so that paint only copies
// unless other parts are dirty. A covered header cell is redrawn from its owner's bounds.
bool CGridCtrl::RepaintCell(int row, int col)
{
    QRect rect;
    if (!m_bAllowDraw || !IsCellOnScreen(row, col) || !GetCellBounds(row, col, &rect))
        return false;
    EnsureBackBuffer();
    bool result;
    {
        QPainter p(&m_backBuffer);
        if (IsHeaderCell(row, col)) {
            const CGridCellRecord* cell = CellAt(row, col);
            if (cell->covered) {
                QRect ownerRect;
                row = cell->ownerRow;
                col = cell->ownerCol;
                if (GetCellBounds(row, col, &ownerRect))
                    rect = ownerRect;
            }
            result = DrawHeaderCell(p, row, col, rect, true);
        } else {
            result = DrawDataCell(p, row, col, rect, true);
            const QColor line = QColorFromRef(m_gridLineColor);
            // Unlike DrawGridLines, these lines are solid in the grid-line colour, along the
            // cell's last row and column.
            if (m_gridLines & GRIDLINES_HORZ)
                p.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), line);
            if (m_gridLines & GRIDLINES_VERT)
                p.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), line);
        }
    }
    viewport()->update();
    return result;
}
