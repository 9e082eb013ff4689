#pragma once
// Overlays drawn over a point image: the two crack-edge marks, the ruler,
// the point information and the width value, all in blue with a
// transparent text background. They draw on any QPainter target (working
// image, printer, exported picture).

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <vector>

#include "pointgeometry.h"

struct PointRecord;

// Blue of every overlay.
inline const QColor OVERLAY_BLUE(0, 0, 255);

// The view's two overlay fonts. The width font is re-made at other heights
// by the thumbnail pass and the width value; its last height is kept.
struct OverlayFonts {
    OverlayFonts();
    // Re-makes the width font as "宋体" at `height` when it has another height.
    void SetWidthHeight(int height);

    QFont width;
    int widthHeight = 40;
    QFont label;  // "宋体" height 15
};

// The mark image of a direction at `size` x `size` pixels (1..16), scaled
// nearest-neighbour from the 16 x 16 picture; black becomes transparent and,
// with `solidBlue`, cyan becomes blue.
const QImage& EdgeMarkImage(int direction, int size, bool solidBlue);

// One mark with its tip on image pixel (x, y); answers its rectangle.
ViewRect DrawEdgeMark(QPainter& painter, int64_t x, int64_t y, const ViewRect& imageRect, ViewSize displayed,
                      int direction);

// Both marks of a point; their rectangles go to *first and *second.
void DrawEdgeMarks(QPainter& painter, int64_t x1, int64_t y1, int64_t x2, int64_t y2, const ViewRect& imageRect,
                   ViewSize displayed, ViewRect* first, ViewRect* second);

// Base line row of the ruler in a client rectangle.
int RulerBaseLine(const ViewRect& clientRect);

// The ruler along the image's width on the client's middle row.
void DrawRuler(QPainter& painter, const ViewRect& imageRect, const ViewRect& clientRect, const RulerSteps& steps,
               const OverlayFonts& fonts);

// One line of overlay text: where it is drawn and what it says.
struct OverlayText {
    QRect rect;
    int flags = 0;  // Qt alignment flags
    QString text;
};

// The two or three lines of point information ("测点号：", "测试时间：", "备注：").
std::vector<OverlayText> PointInfoLines(const ViewRect& imageRect, const ViewRect& clientRect, const PointRecord& point);
void DrawPointInfo(QPainter& painter, const ViewRect& imageRect, const ViewRect& clientRect, const PointRecord& point,
                   const OverlayFonts& fonts);

// The width value "%0.2fmm": its text and rectangle, and the font height it wants.
struct WidthValueLayout {
    OverlayText text;
    int fontHeight = 0;
};
WidthValueLayout ComputeWidthValue(const ViewRect& imageRect, const ViewRect& clientRect, float width,
                                   int lastFontHeight);
// Draws the width value; re-makes the width font at the height it wants.
void DrawWidthValue(QPainter& painter, const ViewRect& imageRect, const ViewRect& clientRect, const PointRecord& point,
                    OverlayFonts& fonts);

// "%0.2fmm".
QString FormatWidthText(float width);

// The two texts of a thumbnail: the width value (blue, width font of
// `widthFontHeight`) right-aligned in the lower half of the image, and the
// point's number (black, label font) centred in the name band below it.
struct ThumbnailTexts {
    OverlayText width;
    OverlayText number;
};
ThumbnailTexts ComputeThumbnailTexts(const ViewRect& imageRect, const PointRecord& point, int widthFontHeight);

// Conversions between our rectangles and Qt's.
inline QRect ToQRect(const ViewRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
