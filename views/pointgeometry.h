#pragma once
// Layout arithmetic of the point view, free of widgets: displayed image
// sizes per zoom step, the thumbnail grid, crack-edge mark directions and
// rectangles, the ruler's steps and ticks, and the conversion of mouse
// movements into image pixels.
//
// Rectangles have an exclusive right and bottom edge (right = left + width).

#include <QString>
#include <cstdint>
#include <vector>

#include "displaysettings.h"
#include "jpegdecode.h"

struct ViewRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool Intersects(const ViewRect& o) const
    {
        return !IsEmpty() && !o.IsEmpty() && left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    bool operator==(const ViewRect&) const = default;
};

struct ViewSize {
    int cx = 0, cy = 0;
    bool operator==(const ViewSize&) const = default;
};

// Size of a decoded point image.
constexpr int IMAGE_WIDTH = JPEG_IMAGE_WIDTH;
constexpr int IMAGE_HEIGHT = JPEG_IMAGE_HEIGHT;
constexpr int IMAGE_BYTES = static_cast<int>(JPEG_IMAGE_BYTES);

// Zoom steps of the single image run 0..MAX_IMAGE_ZOOM, of thumbnails 0..MAX_THUMB_ZOOM.
constexpr int MAX_IMAGE_ZOOM = IMAGEZOOM_MAX;
constexpr int MAX_THUMB_ZOOM = THUMBZOOM_MAX;

// Displayed image size of a thumbnail step (clamped to 0..4): 40 x 30 up to 640 x 480.
ViewSize ThumbImageSize(int zoom);
// Displayed image size of a single-image step (clamped to 0..65); steps of 5
// and more give (n - 3) times 640 x 480.
ViewSize SingleImageSize(int zoom);

// Thumbnail cell geometry: margins around each image and the name band below it.
constexpr int THUMB_LEFT_MARGIN = 20;
constexpr int THUMB_TOP_MARGIN = 10;
constexpr int THUMB_NAME_BAND = 30;

struct ThumbLayout {
    ViewSize image;       // displayed image size
    ViewSize cell;        // image plus margins and name band
    int columns = 1;
    int rows = 1;
    ViewSize total;       // columns x cell width, rows x cell height
};

// Columns and rows for `count` thumbnails of a zoom step in a client area
// `clientWidth` wide: as many whole cells as fit (at least one), and one more
// when the rest still holds an image with its left margin.
ThumbLayout ComputeThumbLayout(int clientWidth, int thumbZoom, int count);

// Image rectangle of thumbnail `index` at the given scroll position.
ViewRect ThumbImageRect(const ThumbLayout& layout, int index, int scrollX, int scrollY);

// Single image: centred on an axis where the client is larger, else placed
// at minus the scroll position.
ViewRect SingleImageRect(ViewSize image, int clientWidth, int clientHeight, int scrollX, int scrollY);

// Relative scroll position kept across a zoom change: the centre (0.5) when
// the content fitted or the bar cannot move, else position / limit.
float RelativeScroll(int position, int limit, int contentSize, int clientSize);

// Directions (0..7) of the two crack-edge marks; each arrow lies outside the
// segment and points along it toward the other end.
void GetEdgeMarkDirections(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int* direction1, int* direction2);

// Tip pixel of each mark image, by direction.
struct MarkTip {
    int column, row;
};
MarkTip EdgeMarkTip(int direction);

// Side of the mark images in pixels.
constexpr int MARK_SIZE = 16;

// Placement of one mark: its rectangle on the target (size `size` x `size`).
struct MarkPlacement {
    ViewRect rect;
    int size = 0;
    bool solidBlue = false;  // small marks lose their cyan stripes
};

// Where the mark with its tip on image pixel (x, y) goes for an image shown
// in `imageRect` at `displayed` size. Coordinates are clamped, so values
// from damaged files cannot overflow.
MarkPlacement PlaceEdgeMark(int64_t x, int64_t y, const ViewRect& imageRect, ViewSize displayed, int direction);

// The ruler's steps for an image `imageWidth` pixels wide and a calibration
// span in image pixels. A span of 0 or less, or above 2000, counts as
// `defaultSpan`, as in the width calculation.
struct RulerSteps {
    float minor = 0, middle = 0, major = 0;
    float unit = 0;  // mm per drawn pixel
};
RulerSteps ComputeRulerSteps(float defaultScale, int span, int defaultSpan, int imageWidth);

struct RulerTick {
    int x;        // column
    int length;   // 4, 7 or 10 pixels upward from the base line
};
struct RulerLabel {
    int x;
    QString text;
};
struct RulerMarks {
    std::vector<RulerTick> ticks;   // in column order, shortest first at a column
    std::vector<RulerLabel> labels;
};
// Ticks and labels for the columns imageLeft..imageRight-1.
RulerMarks ComputeRulerMarks(const RulerSteps& steps, int imageLeft, int imageRight);

// "%0.5f" with trailing zeros and a trailing point removed.
QString FormatRulerLabel(float value);

// A mouse movement in client pixels as image pixels for an image shown at
// `displayed` size: truncated toward zero, 0 for an empty size.
int ClientToImageDelta(int delta, int displayedSize, int imageSize);
