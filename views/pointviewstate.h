#pragma once
// State records of the point view: its layout and pixels (RenderState with
// one DisplayCell per shown image) and the mouse drag (DragState).

#include <QImage>
#include <utility>
#include <vector>

#include "pointgeometry.h"

// One displayed image; rectangles in client pixels.
struct DisplayCell {
    int visible = 0;        // thumbnails: the image rect meets the client area
    ViewRect imageRect;     // where the image is drawn at its displayed size
    ViewRect firstMarkRect;  // where the marks were last drawn (hit testing)
    ViewRect secondMarkRect;
};

struct RenderState {
    int scrollX = 0, scrollY = 0;  // scroll positions used by the last render
    int viewMode = 0, thumbZoom = 0, imageZoom = 0;  // copies of the display settings
    ViewRect prevButtonRect, nextButtonRect;
    int hoveredCell = -1;
    int bufferWidth = 0, bufferHeight = 0;
    int thumbColumns = 0;
    // bufferWidth x bufferHeight in the screen's pixel format; null after a
    // full render at 32 bits, whose buffer became the working image
    QImage pixels;
    std::vector<DisplayCell> cells;
    QImage spare;   // the last buffer, kept for reuse at the same size

    // Frees the cells and the pixel buffer.
    void Clear()
    {
        cells.clear();
        if (!pixels.isNull())
            spare = std::exchange(pixels, QImage());
        bufferWidth = bufferHeight = 0;
    }
};

// Hit kinds of the single image.
enum HitKind : int {
    HIT_NONE = 0,
    HIT_IMAGE = 1,   // panning
    HIT_FIRST_MARK = 2,
    HIT_SECOND_MARK = 3,
};

struct DragState {
    int hitKind = HIT_NONE;
    int buttonDown = 0;
    int downX = 0, downY = 0;
    int startX = -1, startY = -1;  // -1, -1 until the first move after the press
    bool startSet = false;         // the start value has been taken
    // The dragged point, its values at the press and the values the drag
    // last wrote into it.
    int member = -1, point = -1;
    float savedWidth = 0;
    int savedX1 = 0, savedY1 = 0, savedX2 = 0, savedY2 = 0;
    bool markArmed = false;  // a mark drag whose point may hold moved values
    float movedWidth = 0;
    int movedX1 = 0, movedY1 = 0, movedX2 = 0, movedY2 = 0;
};
