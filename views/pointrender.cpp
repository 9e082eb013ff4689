// The point view's renders: layout and scaling of the single image and the
// thumbnails into the pixel buffer, the working image with the overlays
// (at 32 bits the pixel buffer itself), and the drawing of one point for
// printing and export.

#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <utility>
#include <vector>

#include "crevonappcore.h"
#include "datalistview.h"
#include "document.h"
#include "gbk.h"
#include "pixelbuffer.h"

bool CDataListView::CanRender() const
{
    const int mode = m_renderState.viewMode;
    return (mode == VIEW_THUMBNAILS || mode == VIEW_IMAGE) && CurrentMember() >= 0;
}

// With full set, the pixel buffer is laid out and painted anew by RenderSingleImage or
// RenderThumbnails before the overlays. Without it, the existing pixels or working image are
// reused and only the overlays are drawn again on top.
void CDataListView::RenderPoints(bool full)
{
    if (!CanRender()) {
        m_renderState.Clear();
        ReleaseMemoryDC();
        return;
    }
    // The counter lets the relayout at the end run only when the outermost call finishes, not from
    // inside a nested render.
    ++m_rendering;
    bool drawn = true;
    if (full) {
        if (m_renderState.viewMode == VIEW_IMAGE)
            RenderSingleImage();
        else
            RenderThumbnails();
        // No cells means there was no current point, or the thumbnail buffer could not be
        // allocated; a full render then draws nothing, and the render functions have already
        // released the working image.
        drawn = !m_renderState.cells.empty();
    }
    if (drawn || !full) {
        RenderState& rs = m_renderState;
        // After this exchange rs.pixels is null, so a later partial render takes the next branch:
        // the images are scaled again from the cache into the working image, because the old
        // overlays are baked into it.
        if (full && rs.pixels.format() == QImage::Format_RGB32 && m_memImage.isNull()) {
            // A 32-bit buffer is the working image: the overlays go straight
            // onto it, without a copy of the frame.
            m_memImage = std::exchange(rs.pixels, QImage());
        } else if (rs.pixels.isNull() && !m_memImage.isNull()) {
            // The working image holds the last overlays over the pixels:
            // scale the images from the cache again.
            PaintImages(m_memImage);
        } else {
            if (m_memImage.isNull())  // white unless the copy below covers it
                CreateMemoryDC(rs.bufferWidth != ClientRect().Width() || rs.bufferHeight != ClientRect().Height());
            // The product is zero when the single-image buffer failed to allocate, so the copy is
            // skipped and the working image keeps what CreateMemoryDC gave it.
            if (rs.bufferWidth * rs.bufferHeight > 0)
                CopyPixelBuffer(rs.pixels, m_memImage);
        }
        QPainter dc(&m_memImage);
        const int m = CurrentMember();
        // The overlays are painted in order ruler, point info, edge marks and width value, so each
        // later one lies over the earlier ones.
        if (m_renderState.viewMode == VIEW_IMAGE && !m_renderState.cells.empty()) {
            const int p = CurrentPoint();
            if (p >= 0) {
                const PointRecord& point = std::as_const(m_pDocument->m_current).members[m].points[p];
                DisplayCell& cell = m_renderState.cells[0];
                const ViewRect client = ClientRect();
                DrawRuler(dc, cell.imageRect, client);
                DrawPointInfo(dc, cell.imageRect, client, point);
                // The cell is passed so that the rectangles of both marks are kept in it after
                // drawing.
                DrawEdgeMarks(dc, point.x1, point.y1, point.x2, point.y2, cell.imageRect, m_renderState.imageZoom,
                              &cell);
                DrawWidthValue(dc, cell.imageRect, client, point);
            }
        } else if (m_renderState.viewMode == VIEW_THUMBNAILS && !m_renderState.cells.empty()) {
            DrawThumbnailPass(dc);
        }
    }
    --m_rendering;
    if (m_rendering == 0 && m_resizedWhileRendering) {
        // The scroll bars came or went while laying out: lay out again for
        // the new client size (twice at most, as the bars settle).
        m_resizedWhileRendering = false;
        // m_relayoutDepth stops OnSize from nesting more than two levels deep when each relayout
        // changes the bars again.
        if (m_relayoutDepth < 2) {
            ++m_relayoutDepth;
            OnSize();
            --m_relayoutDepth;
        }
    }
}

// The old scroll position is turned into a fraction of the scroll range before the zoom changes
// the image size. The fraction is then applied to the new range, so the same part of the image
// stays in view.
void CDataListView::RenderSingleImage()
{
    RenderState& rs = m_renderState;
    rs.Clear();
    ReleaseMemoryDC();
    if (CurrentPoint() < 0)
        return;
    rs.cells.resize(1);

    ViewRect client = ClientRect();
    const ViewSize oldTotal = m_totalSize;
    const int storedX = horizontalScrollBar()->value();
    const int storedY = verticalScrollBar()->value();
    rs.scrollX = storedX;
    rs.scrollY = storedY;
    // Until the user scrolls, the image is centred for the client as it is
    // now (the bars coming or going, the window coming up to its size).
    const bool centre = m_centreImage;
    const float relX =
        centre ? 0.5f : RelativeScroll(rs.scrollX, ScrollLimit(Qt::Horizontal), oldTotal.cx, client.Width());
    const float relY =
        centre ? 0.5f : RelativeScroll(rs.scrollY, ScrollLimit(Qt::Vertical), oldTotal.cy, client.Height());

    const ViewSize size = GetImageSize(rs.imageZoom);
    // The stored bar positions are kept as they are unless the image is being centred or its size
    // changed.
    if (centre || !(size == oldTotal)) {
        if (!(size == oldTotal))
            SetScrollSizes(size);
        // Read again because SetScrollSizes can bring or remove the bars, which changes the client
        // size.
        client = ClientRect();
        if (size.cx > client.Width())
            rs.scrollX = static_cast<int>(static_cast<float>(ScrollLimit(Qt::Horizontal)) * relX);
        if (size.cy > client.Height())
            rs.scrollY = static_cast<int>(static_cast<float>(ScrollLimit(Qt::Vertical)) * relY);
    }
    // The upper bound here is the image size, not the scroll limit.
    rs.scrollX = std::clamp(rs.scrollX, 0, size.cx);
    rs.scrollY = std::clamp(rs.scrollY, 0, size.cy);
    if (rs.scrollY != storedY)
        SetScrollPosition(Qt::Vertical, rs.scrollY);
    if (rs.scrollX != storedX)
        SetScrollPosition(Qt::Horizontal, rs.scrollX);

    client = ClientRect();
    rs.pixels = AllocPixelBuffer(client.Width(), client.Height(), ScreenBitsPerPixel(), TakeSpareBuffer());
    // A zero size after a failed allocation tells RenderPoints to skip the copy into the working
    // image.
    rs.bufferWidth = rs.pixels.isNull() ? 0 : client.Width();
    rs.bufferHeight = rs.pixels.isNull() ? 0 : client.Height();
    // The values are read back from the bars so the image rectangle uses exactly the positions the
    // bars show.
    rs.scrollX = horizontalScrollBar()->value();
    rs.scrollY = verticalScrollBar()->value();

    DisplayCell& cell = rs.cells[0];
    cell.imageRect = SingleImageRect(size, client.Width(), client.Height(), rs.scrollX, rs.scrollY);
    PaintImages(rs.pixels);
}

QImage CDataListView::TakeSpareBuffer()
{
    // The last pixel buffer, or the last working image when that was the
    // pixel buffer.
    QImage& spare = m_renderState.spare.isNull() ? m_spareMem : m_renderState.spare;
    // A buffer in another format, for example after the screen depth changed, is left where it is
    // and not reused. A matching one is moved out, so the same buffer is never handed out twice.
    if (spare.format() != PixelBufferFormat(ScreenBitsPerPixel()))
        return {};
    return std::exchange(spare, QImage());
}

// Paints into either a fresh pixel buffer or the working image. Only the area outside the images
// is filled, so the scaled images are not painted over.
void CDataListView::PaintImages(QImage& buffer)
{
    const RenderState& rs = m_renderState;
    const int m = CurrentMember();
    if (rs.viewMode == VIEW_IMAGE && !rs.cells.empty()) {
        const ViewRect& r = rs.cells[0].imageRect;
        const uint8_t* grey = GetPointImage(m, CurrentPoint());
        // The image rectangle is spared from the fill only when there is a decoded image to scale
        // into it.
        FillPixelBufferOutside(buffer, grey ? r : ViewRect());
        if (grey)
            ScaleGreyImage(buffer, grey, r);
        return;
    }
    FillPixelBufferOutside(buffer, ViewRect());
    for (int i = 0; i < static_cast<int>(rs.cells.size()); ++i) {
        if (!rs.cells[i].visible)
            continue;
        // The cell index is also the point index, because the cells are laid out one per point of
        // the current member.
        if (const uint8_t* grey = GetPointImage(m, i))
            ScaleGreyImage(buffer, grey, rs.cells[i].imageRect);
    }
}

void CDataListView::RenderThumbnails()
{
    RenderState& rs = m_renderState;
    rs.Clear();
    ReleaseMemoryDC();
    const int m = CurrentMember();
    // m comes from CurrentMember, which CanRender has checked is not negative.
    const int count = static_cast<int>(m_pDocument->m_current.members[m].points.size());
    if (count == 0)
        return;
    rs.cells.resize(count);
    // The zoom is clamped to 0..MAX_THUMB_ZOOM before the layout uses it.
    rs.thumbZoom = std::clamp(rs.thumbZoom, 0, MAX_THUMB_ZOOM);

    ViewRect client = ClientRect();
    rs.pixels = AllocPixelBuffer(client.Width(), client.Height(), ScreenBitsPerPixel(), TakeSpareBuffer());
    // Clearing the cells makes RenderPoints treat the pass as drawing nothing.
    if (rs.pixels.isNull()) {
        rs.cells.clear();
        return;
    }
    rs.bufferWidth = client.Width();
    rs.bufferHeight = client.Height();

    const ThumbLayout layout = ComputeThumbLayout(client.Width(), rs.thumbZoom, count);
    rs.thumbColumns = layout.columns;
    const int storedX = horizontalScrollBar()->value();
    const int storedY = verticalScrollBar()->value();
    rs.scrollX = storedX;
    rs.scrollY = storedY;
    if (!(layout.total == m_totalSize))
        SetScrollSizes(layout.total);
    rs.scrollX = std::clamp(rs.scrollX, 0, layout.total.cx);
    rs.scrollY = std::clamp(rs.scrollY, 0, layout.total.cy);
    if (rs.scrollY != storedY)
        SetScrollPosition(Qt::Vertical, rs.scrollY);
    if (rs.scrollX != storedX)
        SetScrollPosition(Qt::Horizontal, rs.scrollX);
    // The bars hold the positions the picture uses.
    rs.scrollX = horizontalScrollBar()->value();
    rs.scrollY = verticalScrollBar()->value();
    viewport()->update();

    for (int i = 0; i < count; ++i) {
        DisplayCell& cell = rs.cells[i];
        cell.imageRect = ThumbImageRect(layout, i, rs.scrollX, rs.scrollY);
        // Cells that do not intersect the client are marked invisible, and both image painting and
        // overlay drawing skip them.
        cell.visible = cell.imageRect.Intersects(client) ? 1 : 0;
    }
    PaintImages(rs.pixels);
}

void CDataListView::DrawThumbnailPass(QPainter& dc)
{
    RenderState& rs = m_renderState;
    const int m = CurrentMember();
    const MemberRecord& member = m_pDocument->m_current.members[m];
    // The font size follows the thumbnail height; a cell 120 pixels high gives 120 / 8 = 15.
    m_fonts.SetWidthHeight(rs.cells[0].imageRect.Height() / 8);

    const QColor hoverColour(0, 255, 255), selectedColour(0, 64, 128), bothColour(0, 128, 255);
    const int selected = m_pDocument->m_selection.pointIndex;
    dc.setBackgroundMode(Qt::TransparentMode);
    // The smaller of the two counts is used, so a member with fewer points than laid-out cells is
    // never indexed past its end.
    const int count = std::min(static_cast<int>(rs.cells.size()), static_cast<int>(member.points.size()));
    for (int i = 0; i < count; ++i) {
        DisplayCell& cell = rs.cells[i];
        if (!cell.visible)
            continue;
        const PointRecord& point = member.points[i];
        const ViewRect& r = cell.imageRect;
        DrawEdgeMarks(dc, point.x1, point.y1, point.x2, point.y2, r, rs.thumbZoom, &cell);

        const ThumbnailTexts texts = ComputeThumbnailTexts(r, point, m_fonts.widthHeight);
        dc.setFont(m_fonts.width);
        dc.setPen(OVERLAY_BLUE);
        dc.drawText(texts.width.rect, texts.width.flags, texts.width.text);
        dc.setFont(m_fonts.label);
        dc.setPen(Qt::black);
        dc.drawText(texts.number.rect, texts.number.flags, texts.number.text);

        const bool isSelected = i == selected;
        const bool isHovered = i == rs.hoveredCell;
        if (isSelected || isHovered) {
            // Selected and hovered together gives mid blue, hovered alone gives cyan, and selected
            // alone gives dark blue.
            const QColor colour = isSelected && isHovered ? bothColour : isHovered ? hoverColour : selectedColour;
            dc.setPen(QPen(colour, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            dc.setBrush(Qt::NoBrush);
            // The frame sits 2 pixels outside the left and top edges and 1 pixel outside the right
            // and bottom edges, around the image rectangle.
            const QPoint corners[4] = {{r.left - 2, r.top - 2},
                                       {r.right + 1, r.top - 2},
                                       {r.right + 1, r.bottom + 1},
                                       {r.left - 2, r.bottom + 1}};
            dc.drawPolygon(corners, 4);
        }
    }
    // Transparent mode was set only for this pass; opaque mode is restored for later drawing.
    dc.setBackgroundMode(Qt::OpaqueMode);
}

void CDataListView::DrawEdgeMarks(QPainter& dc, int x1, int y1, int x2, int y2, const ViewRect& imageRect, int zoom,
                                  DisplayCell* cell)
{
    ViewRect first, second;
    ::DrawEdgeMarks(dc, x1, y1, x2, y2, imageRect, GetImageSize(zoom), &first, &second);
    if (cell) {
        cell->firstMarkRect = first;
        cell->secondMarkRect = second;
    }
}

void CDataListView::DrawRuler(QPainter& dc, const ViewRect& imageRect, const ViewRect& clientRect)
{
    // The current member's span, whichever member the image belongs to.
    const CalibrationBlock defaults;
    // The default span is used when there is no current member. The ruler steps come from the
    // default scale, this span, the default span and the image width.
    int span = defaults.span;
    const int m = CurrentMember();
    if (m >= 0)
        span = m_pDocument->m_current.members[m].calibration.span;
    ::DrawRuler(dc, imageRect, clientRect, ComputeRulerSteps(defaults.scale, span, defaults.span, imageRect.Width()),
                m_fonts);
}

void CDataListView::DrawPointInfo(QPainter& dc, const ViewRect& imageRect, const ViewRect& clientRect,
                                  const PointRecord& point)
{
    ::DrawPointInfo(dc, imageRect, clientRect, point, m_fonts);
}

void CDataListView::DrawWidthValue(QPainter& dc, const ViewRect& imageRect, const ViewRect& clientRect,
                                   const PointRecord& point)
{
    ::DrawWidthValue(dc, imageRect, clientRect, point, m_fonts);
}

const PointRecord* CDataListView::DocumentPoint(int member, int point) const
{
    if (!m_pDocument)
        return nullptr;
    const DataSet& data = m_pDocument->m_current;
    // Returns null when there is no document or either index is outside its range.
    if (member < 0 || member >= static_cast<int>(data.members.size()) || point < 0 ||
        point >= static_cast<int>(data.members[member].points.size()))
        return nullptr;
    return &data.members[member].points[point];
}

// Returns false for a missing or inactive painter, an invalid point, or a failed decode. The flags
// choose the ruler (0), edge marks (1), width value (2) and point info (3).
bool CDataListView::RenderPointToDC(QPainter* dc, int member, int point, const int flags[4])
{
    if (!dc || !dc->isActive())
        return false;
    const PointRecord* p = DocumentPoint(member, point);
    if (!p)
        return false;
    // Decoded for this drawing alone: a print of many points holds one
    // image at a time, and the view's cache keeps the shown member's.
    std::vector<uint8_t> grey(IMAGE_BYTES);
    if (!DecodePointImage(*p, grey.data()))
        return false;
    DrawPointImage(*dc, grey.data(), *p, flags);
    return true;
}

bool CDataListView::DecodePointImage(const PointRecord& p, uint8_t* grey)
{
    // Decoding is tried only for a positive length whose bytes are all present in the stored
    // image.
    return p.imageLength > 0 && p.image && static_cast<int64_t>(p.image->size()) >= p.imageLength &&
           CCrevonAppCore::DecodeJpeg(p.ImageData(), grey, p.imageLength);
}

void CDataListView::DrawPointImage(QPainter& dc, const uint8_t* grey, const PointRecord& p, const int flags[4])
{
    // A QImage built over an existing buffer does not copy it, so grey must outlive the drawing
    // here.
    const QImage image(grey, IMAGE_WIDTH, IMAGE_HEIGHT, IMAGE_WIDTH, QImage::Format_Grayscale8);
    dc.drawImage(0, 0, image);
    // The whole image serves as both the image rectangle and the client rectangle, so the overlays
    // are placed against the image alone.
    const ViewRect all{0, 0, IMAGE_WIDTH, IMAGE_HEIGHT};
    if (flags[0])
        DrawRuler(dc, all, all);
    if (flags[1]) {
        DisplayCell scratch;
        // The scratch cell takes the mark rectangles, which a one-off drawing does not need.
        DrawEdgeMarks(dc, p.x1, p.y1, p.x2, p.y2, all, MAX_THUMB_ZOOM, &scratch);
    }
    // Point info is drawn before the width value, whatever order the flags are listed in.
    if (flags[3])
        DrawPointInfo(dc, all, all, p);
    if (flags[2])
        DrawWidthValue(dc, all, all, p);
}
