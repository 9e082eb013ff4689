/*
 * Draws the blue overlays of a point image with a QPainter and keeps their text layout in separate
 * functions, so the rectangles can be computed without drawing. Edge-mark images are built once
 * per direction, size and colour and cached in a function-local hash. Where to put each mark comes
 * from PlaceEdgeMark, and which way it points comes from GetEdgeMarkDirections. The ruler, point
 * information and width value each save the painter, set a transparent background, the blue pen
 * and a font from OverlayFonts, then restore it. DrawWidthValue is the only one that changes the
 * shared OverlayFonts; the next ComputeWidthValue reads back the height it stored.
 */
#include "pointoverlays.h"

#include <QHash>
#include <algorithm>

#include "fonts.h"
#include "gbk.h"
#include "records.h"

// The header's default widthHeight of 40 matches the width font made here, so SetWidthHeight(40)
// does nothing until another height has been asked for.
OverlayFonts::OverlayFonts()
    : width(MakeWindowsFont(QStringLiteral("宋体"), 40, 400)), label(MakeWindowsFont(QStringLiteral("宋体"), 15, 400))
{
}

void OverlayFonts::SetWidthHeight(int height)
{
    // Skipping an equal height avoids rebuilding the QFont on every paint while the layout keeps
    // asking for the same height.
    if (height == widthHeight)
        return;
    widthHeight = height;
    width = MakeWindowsFont(QStringLiteral("宋体"), height, 400);
}

const QImage& EdgeMarkImage(int direction, int size, bool solidBlue)
{
    // Out-of-range arguments are clamped, not rejected: a size of 0 or less still yields a 1 x 1
    // image, and any direction maps to one of the eight pictures.
    direction = std::clamp(direction, 0, 7);
    size = std::clamp(size, 1, MARK_SIZE);
    static QHash<int, QImage> made;
    // While size stays below 32, every direction, size and colour gets its own key; for example,
    // direction 3, size 10 and solidBlue give (96 + 10) * 2 + 1 = 213. Entries are never removed.
    const int key = (direction * 32 + size) * 2 + (solidBlue ? 1 : 0);
    auto it = made.constFind(key);
    if (it != made.constEnd())
        return *it;

    // If the resource is missing or smaller than MARK_SIZE, the loop below is skipped and a fully
    // transparent mark is cached and returned.
    QImage source = QImage(QStringLiteral(":/images/marks/mark%1.png").arg(direction))
                        .convertToFormat(QImage::Format_ARGB32);
    QImage mark(size, size, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    if (source.width() >= MARK_SIZE && source.height() >= MARK_SIZE) {
        for (int py = 0; py < size; ++py) {
            for (int px = 0; px < size; ++px) {
                // The sampling is nearest-neighbour: with size at half of MARK_SIZE, px 3 reads
                // source column 6. Forcing alpha to 0xFF makes the colour tests below ignore the
                // source's alpha.
                QRgb c = source.pixel(px * MARK_SIZE / size, py * MARK_SIZE / size) | 0xFF000000u;
                if (qRed(c) == 0 && qGreen(c) == 0 && qBlue(c) == 0)
                    continue;  // black is transparent
                // qRgb also carries alpha 255, so this exact comparison matches the opaque cyan
                // produced above.
                if (solidBlue && c == qRgb(0, 255, 255))
                    c = qRgb(0, 0, 255);
                mark.setPixel(px, py, c);
            }
        }
    }
    // Returns a reference to the copy held in the cache, not to the local image.
    return *made.insert(key, mark);
}

ViewRect DrawEdgeMark(QPainter& painter, int64_t x, int64_t y, const ViewRect& imageRect, ViewSize displayed,
                      int direction)
{
    // The placement is computed before the activity check, so a caller can pass an inactive
    // painter just to learn the mark's rectangle.
    const MarkPlacement place = PlaceEdgeMark(x, y, imageRect, displayed, direction);
    if (!painter.isActive())
        return place.rect;
    // A placement size of 0 draws nothing, but its rectangle is still returned.
    if (place.size > 0)
        painter.drawImage(place.rect.left, place.rect.top, EdgeMarkImage(direction, place.size, place.solidBlue));
    return place.rect;
}

void DrawEdgeMarks(QPainter& painter, int64_t x1, int64_t y1, int64_t x2, int64_t y2, const ViewRect& imageRect,
                   ViewSize displayed, ViewRect* first, ViewRect* second)
{
    // These defaults are what the marks use unless GetEdgeMarkDirections writes the two
    // directions.
    int d1 = 0, d2 = 1;
    GetEdgeMarkDirections(x1, y1, x2, y2, &d1, &d2);
    const ViewRect r1 = DrawEdgeMark(painter, x1, y1, imageRect, displayed, d1);
    const ViewRect r2 = DrawEdgeMark(painter, x2, y2, imageRect, displayed, d2);
    // Either output pointer may be null when the caller does not need that rectangle.
    if (first)
        *first = r1;
    if (second)
        *second = r2;
}

int RulerBaseLine(const ViewRect& clientRect)
{
    // This uses integer halving; for example, a top of 0 and a height of 101 give row 50.
    return clientRect.top + clientRect.Height() / 2;
}

void DrawRuler(QPainter& painter, const ViewRect& imageRect, const ViewRect& clientRect, const RulerSteps& steps,
               const OverlayFonts& fonts)
{
    const int y = RulerBaseLine(clientRect);
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setFont(fonts.label);
    painter.setPen(OVERLAY_BLUE);
    if (imageRect.Width() > 0)
        painter.fillRect(QRect(imageRect.left, y, imageRect.Width(), 1), OVERLAY_BLUE);
    const RulerMarks marks = ComputeRulerMarks(steps, imageRect.left, imageRect.right);
    for (const RulerTick& tick : marks.ticks)
        painter.fillRect(QRect(tick.x, y - tick.length + 1, 1, tick.length), OVERLAY_BLUE);
    // Labels far outside the target cannot show; skip their layout. The
    // target's area is taken in the painter's own coordinates, so a scaled
    // painter (a printer, a smaller picture) keeps every label it shows.
    QRectF visible = painter.clipBoundingRect();
    // An empty clip bound means no clip is set. The device's whole area is then mapped back
    // through the inverse transform, and a transform that cannot be inverted leaves it empty.
    if (visible.isEmpty() && painter.device()) {
        bool invertible = false;
        const QTransform toLogical = painter.combinedTransform().inverted(&invertible);
        visible = invertible ? toLogical.mapRect(QRectF(0, 0, painter.device()->width(), painter.device()->height()))
                             : QRectF();
    }
    for (const RulerLabel& label : marks.labels) {
        // Each label gets a 200 x 20 box centred on its x and hanging below the base line.
        const QRect r(label.x - 100, y, 200, 20);
        if (visible.isEmpty() || visible.intersects(r))
            painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, label.text);
    }
    painter.restore();
}

std::vector<OverlayText> PointInfoLines(const ViewRect& imageRect, const ViewRect& clientRect, const PointRecord& point)
{
    ViewRect r = imageRect;
    // Clamping left and bottom to the client keeps the text on screen when the image extends past
    // the client's left or lower edge.
    if (r.left < clientRect.left)
        r.left = clientRect.left;
    if (r.bottom > clientRect.bottom)
        r.bottom = clientRect.bottom;
    r.left += 20;
    // The block is two 20-pixel lines ending at the bottom, indented by 20; a bottom of 600 gives
    // lines at 560 and 580, and a remark moves the top to 540.
    r.top = r.bottom - 40;
    // The remark is read as a zero-terminated string, so it counts as empty when its first byte is
    // 0.
    const bool hasRemark = point.remark[0] != 0;
    if (hasRemark)
        r.top -= 20;

    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    auto line = [&](int index, const QString& text) {
        const int top = r.top + 20 * index;
        return OverlayText{QRect(r.left, top, r.Width(), r.bottom - top), flags, text};
    };
    const DateTimeStamp& t = point.time;
    std::vector<OverlayText> lines;
    lines.push_back(line(0, QStringLiteral("测点号：") + GbkToQString(point.number)));
    // Month, day and hour are not padded, while minutes and seconds are; 9 hours, 5 minutes and 7
    // seconds print as "9:05:07".
    lines.push_back(line(1, QStringLiteral("测试时间：") + QString::asprintf("%d-%d-%d %d:%02d:%02d", t.year, t.month,
                                                                         t.day, t.hour, t.minute, t.second)));
    if (hasRemark)
        lines.push_back(line(2, QStringLiteral("备注：") + GbkToQString(point.remark)));
    return lines;
}

void DrawPointInfo(QPainter& painter, const ViewRect& imageRect, const ViewRect& clientRect, const PointRecord& point,
                   const OverlayFonts& fonts)
{
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setFont(fonts.label);
    painter.setPen(OVERLAY_BLUE);
    // The lines come from PointInfoLines, so drawing uses exactly the rectangles any other caller
    // of it gets.
    for (const OverlayText& line : PointInfoLines(imageRect, clientRect, point))
        painter.drawText(line.rect, line.flags, line.text);
    painter.restore();
}

QString FormatWidthText(float width)
{
    // The float is widened because varargs formatting takes doubles; a width of 1.5 gives
    // "1.50mm".
    return QString::asprintf("%0.2fmm", static_cast<double>(width));
}

ThumbnailTexts ComputeThumbnailTexts(const ViewRect& r, const PointRecord& point, int widthFontHeight)
{
    // The width text fills the lower half of the image (from top + 2 * q down to bottom - 1), with
    // its right edge pulled in by half the font height; a height of 100 gives q = 25, so the box
    // starts 50 below the top.
    const int q = r.Height() / 4;
    ThumbnailTexts texts;
    texts.width = {QRect(QPoint(r.left, r.top + 2 * q), QPoint(r.right - widthFontHeight / 2 - 1, r.bottom - 1)),
                   Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, FormatWidthText(point.width)};
    // The number band lies below the image, starting at r.bottom and THUMB_NAME_BAND tall.
    texts.number = {QRect(r.left, r.bottom, r.Width(), THUMB_NAME_BAND), Qt::AlignCenter | Qt::TextSingleLine,
                    GbkToQString(point.number)};
    return texts;
}

WidthValueLayout ComputeWidthValue(const ViewRect& imageRect, const ViewRect& clientRect, float width,
                                   int lastFontHeight)
{
    const int f = lastFontHeight;
    WidthValueLayout layout;
    ViewRect r;
    // Images shorter than IMAGE_HEIGHT get a font one eighth of their height (240 gives 30) and
    // use the image's lower half. Otherwise the font is 60, and the rectangle is the client
    // trimmed to the image's right and bottom, taking the lower half of the client's height.
    if (imageRect.Height() < IMAGE_HEIGHT) {
        layout.fontHeight = imageRect.Height() / 8;
        r = imageRect;
        r.top = imageRect.top + imageRect.Height() / 2;
    } else {
        layout.fontHeight = 60;
        r = clientRect;
        if (imageRect.right < clientRect.right)
            r.right = imageRect.right;
        if (imageRect.bottom < clientRect.bottom)
            r.bottom = imageRect.bottom;
        r.top = r.bottom - clientRect.Height() / 2;
        // f is the width font's height before this call, not layout.fontHeight. A rectangle
        // shorter than f is grown upward to f above the client's bottom.
        if (r.Height() < f)
            r.top = clientRect.bottom - f;
    }
    r.right -= f / 2;
    layout.text = {ToQRect(r), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, FormatWidthText(width)};
    return layout;
}

void DrawWidthValue(QPainter& painter, const ViewRect& imageRect, const ViewRect& clientRect, const PointRecord& point,
                    OverlayFonts& fonts)
{
    // The layout must read the old height before SetWidthHeight replaces it with the new one.
    const WidthValueLayout layout = ComputeWidthValue(imageRect, clientRect, point.width, fonts.widthHeight);
    fonts.SetWidthHeight(layout.fontHeight);
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setFont(fonts.width);
    painter.setPen(OVERLAY_BLUE);
    painter.drawText(layout.text.rect, layout.text.flags, layout.text.text);
    painter.restore();
}
