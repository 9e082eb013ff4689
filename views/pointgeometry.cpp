/*
 * These are pure functions that the view calls for layout, and no state passes between calls. Zoom
 * steps give displayed sizes, which feed the thumbnail grid and the single-image rectangle. Mark
 * directions come from a segment's angle, and mark placement scales a tip pixel by the displayed
 * size. Ruler steps are chosen from a unit in mm per drawn pixel, and ComputeRulerMarks then walks
 * them column by column to place ticks and labels.
 */
#include "pointgeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

ViewSize ThumbImageSize(int zoom)
{
    static constexpr ViewSize sizes[] = {{40, 30}, {80, 60}, {160, 120}, {320, 240}, {640, 480}};
    // An out-of-range step is clamped: -1 gives 40 x 30.
    return sizes[std::clamp(zoom, 0, MAX_THUMB_ZOOM)];
}

ViewSize SingleImageSize(int zoom)
{
    zoom = std::clamp(zoom, 0, MAX_IMAGE_ZOOM);
    if (zoom <= MAX_THUMB_ZOOM)
        return ThumbImageSize(zoom);
    // Step 5 gives 2 x 640 x 480 = 1280 x 960.
    return {(zoom - 3) * IMAGE_WIDTH, (zoom - 3) * IMAGE_HEIGHT};
}

ThumbLayout ComputeThumbLayout(int clientWidth, int thumbZoom, int count)
{
    ThumbLayout layout;
    layout.image = ThumbImageSize(thumbZoom);
    // At zoom 2 the cell is 160 + 40 = 200 wide and 120 + 10 + 30 = 160 high.
    layout.cell = {layout.image.cx + 2 * THUMB_LEFT_MARGIN, layout.image.cy + THUMB_TOP_MARGIN + THUMB_NAME_BAND};
    layout.columns = std::max(1, clientWidth / layout.cell.cx);
    // At zoom 2 with clientWidth 580, two cells take 400. The remaining 180 still holds an image
    // and its left margin (160 + 20), so a third column is added.
    if (clientWidth - layout.columns * layout.cell.cx >= layout.image.cx + THUMB_LEFT_MARGIN)
        ++layout.columns;
    // Ceiling division, giving at least one row even for no thumbnails.
    layout.rows = std::max(1, (std::max(0, count) + layout.columns - 1) / layout.columns);
    layout.total = {layout.columns * layout.cell.cx, layout.rows * layout.cell.cy};
    return layout;
}

ViewRect ThumbImageRect(const ThumbLayout& layout, int index, int scrollX, int scrollY)
{
    // Row-major order. columns is at least 1 from ComputeThumbLayout, so the division and modulo
    // are defined.
    const int column = index % layout.columns;
    const int row = index / layout.columns;
    ViewRect r;
    r.left = layout.cell.cx * column + THUMB_LEFT_MARGIN - scrollX;
    r.top = layout.cell.cy * row + THUMB_TOP_MARGIN - scrollY;
    r.right = r.left + layout.image.cx;
    r.bottom = r.top + layout.image.cy;
    return r;
}

ViewRect SingleImageRect(ViewSize image, int clientWidth, int clientHeight, int scrollX, int scrollY)
{
    // On an axis where the image is larger, it starts at minus the scroll position. A wider client
    // centres it and ignores the scroll: a client 800 wide and an image 640 wide give left 80.
    ViewRect r{-scrollX, -scrollY, 0, 0};
    if (clientWidth > image.cx)
        r.left = (clientWidth - image.cx) / 2;
    if (clientHeight > image.cy)
        r.top = (clientHeight - image.cy) / 2;
    r.right = r.left + image.cx;
    r.bottom = r.top + image.cy;
    return r;
}

float RelativeScroll(int position, int limit, int contentSize, int clientSize)
{
    // Returning 0.5 when the limit is not positive also keeps the division from zero.
    if (contentSize <= clientSize || limit <= 0)
        return 0.5f;
    return static_cast<float>(position) / static_cast<float>(limit);
}

void GetEdgeMarkDirections(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int* direction1, int* direction2)
{
    auto set = [&](int a, int b) {
        *direction1 = a;
        *direction2 = b;
    };
    // A single point gets the first pair of directions.
    if (x1 == x2 && y1 == y2)
        return set(0, 1);
    // A vertical segment has no slope to compute.
    if (x1 == x2)
        return y1 < y2 ? set(2, 3) : set(3, 2);

    constexpr double pi = std::numbers::pi;
    // This is the angle from end 1 to end 2 with y pointing up, hence y1 - y2. x2 < x1 adds pi to
    // cover the left half. Right with y2 >= y1 adds 2 pi, so a level segment to the right gets 2
    // pi, inside the first sector. From (0, 0) to (10, -10) the angle is pi / 4, giving directions
    // 6 and 4.
    double a = std::atan(static_cast<double>(y1 - y2) / static_cast<double>(x2 - x1));
    if (x2 < x1)
        a += pi;
    if (x2 > x1 && y2 >= y1)
        a += 2 * pi;

    auto within = [&](int from, int to) { return a >= from * pi / 8 && a <= to * pi / 8; };
    // There are eight sectors of pi / 4 centred on the axes and diagonals, and the first test
    // wraps around 0. An angle exactly on a boundary goes to the earlier test.
    if (a >= 15 * pi / 8 || a <= pi / 8)
        set(0, 1);
    else if (within(7, 9))
        set(1, 0);
    else if (within(3, 5))
        set(3, 2);
    else if (within(11, 13))
        set(2, 3);
    else if (within(1, 3))
        set(6, 4);
    else if (within(9, 11))
        set(4, 6);
    else if (within(5, 7))
        set(7, 5);
    else
        set(5, 7);
}

MarkTip EdgeMarkTip(int direction)
{
    static constexpr MarkTip tips[8] = {{15, 8}, {0, 8}, {8, 15}, {8, 0}, {1, 14}, {14, 14}, {14, 1}, {1, 1}};
    // A direction out of range is clamped to 0 or 7.
    return tips[std::clamp(direction, 0, 7)];
}

MarkPlacement PlaceEdgeMark(int64_t x, int64_t y, const ViewRect& imageRect, ViewSize displayed, int direction)
{
    // Far beyond any image, yet small enough that the products below stay
    // well inside int after scaling by the largest zoom.
    constexpr int64_t limit = 100000;
    x = std::clamp<int64_t>(x, -limit, limit);
    y = std::clamp<int64_t>(y, -limit, limit);

    const MarkTip tip = EdgeMarkTip(direction);
    const double w = displayed.cx;
    const double h = displayed.cy;
    MarkPlacement p;
    // The mark scales with the displayed width. At 320 wide it is 16 * 320 / 640 = 8 and drawn
    // solid blue. At 1280 it computes 32 and is held to 16 below.
    p.size = static_cast<int>(w * MARK_SIZE / IMAGE_WIDTH);
    // The mark's corner lies tip pixels back from image pixel (x, y), scaled like the image, so
    // the tip lands on that pixel.
    int left = static_cast<int>(static_cast<double>(x - tip.column) * w / IMAGE_WIDTH) + imageRect.left;
    int top = static_cast<int>(static_cast<double>(y - tip.row) * h / IMAGE_HEIGHT) + imageRect.top;
    p.solidBlue = p.size < MARK_SIZE;
    // At 1280 wide each image pixel spans 2 drawn pixels. The corner moves by 2c - c + 1 for tip
    // column c, and the mark keeps its natural 16 pixels.
    if (p.size > MARK_SIZE) {
        // Tip on the centre of the enlarged image pixel.
        left += static_cast<int>(tip.column * w / IMAGE_WIDTH) - tip.column + static_cast<int>(w / IMAGE_WIDTH / 2);
        top += static_cast<int>(tip.row * h / IMAGE_HEIGHT) - tip.row + static_cast<int>(h / IMAGE_HEIGHT / 2);
        p.size = MARK_SIZE;
    }
    p.rect = {left, top, left + p.size, top + p.size};
    return p;
}

RulerSteps ComputeRulerSteps(float defaultScale, int span, int defaultSpan, int imageWidth)
{
    static constexpr float table[17] = {5000.0f, 1000.0f, 500.0f, 100.0f, 50.0f, 10.0f, 1.0f, 0.5f, 0.1f,
                                        0.05f, 0.01f, 0.005f, 0.001f, 0.0005f, 0.0001f, 0.00005f, 0.00001f};
    // Falling back to the default also keeps the division by span below from zero.
    if (span <= 0 || span > 2000)
        span = defaultSpan;
    RulerSteps steps;
    const float mmPerImagePixel = defaultScale / static_cast<float>(span);
    // Millimetres per image pixel, divided by the zoom factor imageWidth / 640.
    steps.unit = mmPerImagePixel / (static_cast<float>(imageWidth) / IMAGE_WIDTH);
    // The search looks for the first step at most five units, starting from index 3 so that i - 3
    // stays in the table. The three steps above it become minor, middle and major. With unit 0.3,
    // 5 * unit is 1.5, table[6] = 1 is found, and the steps come out as 10, 50 and 100.
    int i = 3;
    while (i < 16 && !(table[i] <= 5 * steps.unit))
        ++i;
    steps.minor = table[i - 1];
    steps.middle = table[i - 2];
    steps.major = table[i - 3];
    return steps;
}

RulerMarks ComputeRulerMarks(const RulerSteps& steps, int imageLeft, int imageRight)
{
    RulerMarks marks;
    // v is the mm value at the current column, recomputed as n * unit instead of summed, so float
    // error does not build up. next[k] is the value where tier k ticks next.
    float v = 0;
    float next[3] = {0, 0, 0};
    const float step[3] = {steps.minor, steps.middle, steps.major};
    static constexpr int lengths[3] = {4, 7, 10};
    int count[3] = {0, 0, 0};
    int n = 0;
    for (int x = imageLeft; x < imageRight; ++x) {
        for (int k = 0; k < 3; ++k) {
            // A millionth of slack lets a value that lands on a step within float error still
            // tick.
            if (static_cast<double>(v) - static_cast<double>(next[k]) > -0.000001) {
                marks.ticks.push_back({x, lengths[k]});
                if (k == 2)  // labelled with the tick's own value
                    marks.labels.push_back({x, FormatRulerLabel(next[k])});
                ++count[k];
                // The next target is a multiple of the step, also multiplied rather than summed.
                next[k] = static_cast<float>(count[k]) * step[k];
            }
        }
        ++n;
        v = static_cast<float>(n) * steps.unit;
    }
    return marks;
}

QString FormatRulerLabel(float value)
{
    // Five decimals, then trimmed: 0.5 becomes "0.50000" and then "0.5", and 100 becomes "100".
    QString text = QString::asprintf("%0.5f", static_cast<double>(value));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

int ClientToImageDelta(int delta, int displayedSize, int imageSize)
{
    if (displayedSize <= 0)
        return 0;
    // Proportional and truncated. A move of 5 drawn pixels on an image shown 1280 wide is 5 / 1280
    // * 640 = 2.5, which gives 2 image pixels.
    return static_cast<int>(static_cast<double>(delta) / displayedSize * imageSize);
}
