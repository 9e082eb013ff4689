#include <gtest/gtest.h>

#include "pointgeometry.h"

TEST(PointGeometry, ImageSizesPerZoomStep)
{
    const struct {
        int zoom;
        ViewSize thumb, single;
    } cases[] = {
        {-3, {40, 30}, {40, 30}},      {0, {40, 30}, {40, 30}},       {1, {80, 60}, {80, 60}},
        {2, {160, 120}, {160, 120}},   {3, {320, 240}, {320, 240}},   {4, {640, 480}, {640, 480}},
        {5, {640, 480}, {1280, 960}},  {6, {640, 480}, {1920, 1440}}, {65, {640, 480}, {39680, 29760}},
        {1000, {640, 480}, {39680, 29760}},  // steps from a settings file are clamped
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ThumbImageSize(c.zoom), c.thumb) << c.zoom;
        EXPECT_EQ(SingleImageSize(c.zoom), c.single) << c.zoom;
    }
}

TEST(PointGeometry, ThumbnailColumnsRowsAndCells)
{
    const struct {
        int clientWidth, zoom, count, columns, rows, totalWidth;
    } cases[] = {
        {700, 2, 10, 3, 4, 600},   // remainder 100 < 180
        {730, 2, 10, 3, 4, 600},   // remainder 130 < 180
        {780, 2, 10, 4, 3, 800},   // remainder 180: a fourth column, wider than the client
        {150, 2, 5, 1, 5, 200},    // narrower than one cell
        {0, 2, 5, 1, 5, 200},
        {600, 2, 7, 3, 3, 600},    // 7 points in 3 columns
        {600, 2, 6, 3, 2, 600},
        {600, 2, 0, 3, 1, 600},
        {1000, 0, 40, 12, 4, 960},  // cells 80 x 70: 12 whole, rest 40 < 60
    };
    for (const auto& c : cases) {
        const ThumbLayout l = ComputeThumbLayout(c.clientWidth, c.zoom, c.count);
        EXPECT_EQ(l.columns, c.columns) << c.clientWidth;
        EXPECT_EQ(l.rows, c.rows) << c.clientWidth;
        EXPECT_EQ(l.total.cx, c.totalWidth) << c.clientWidth;
        EXPECT_EQ(l.total.cy, c.rows * l.cell.cy);
    }
    const ThumbLayout l = ComputeThumbLayout(700, 2, 10);
    EXPECT_EQ(l.cell, (ViewSize{200, 160}));
    EXPECT_EQ(ThumbImageRect(l, 0, 0, 0), (ViewRect{20, 10, 180, 130}));
    EXPECT_EQ(ThumbImageRect(l, 4, 0, 0), (ViewRect{220, 170, 380, 290}));
    EXPECT_EQ(ThumbImageRect(l, 4, 5, 100), (ViewRect{215, 70, 375, 190}));
}

TEST(PointGeometry, SingleImageRectAndRelativeScroll)
{
    EXPECT_EQ(SingleImageRect({640, 480}, 800, 600, 0, 0), (ViewRect{80, 60, 720, 540}));
    EXPECT_EQ(SingleImageRect({1920, 1440}, 800, 600, 560, 420), (ViewRect{-560, -420, 1360, 1020}));
    EXPECT_EQ(SingleImageRect({1920, 480}, 800, 600, 100, 7), (ViewRect{-100, 60, 1820, 540}));

    EXPECT_FLOAT_EQ(RelativeScroll(560, 1120, 1920, 800), 0.5f);
    EXPECT_FLOAT_EQ(RelativeScroll(0, 1120, 1920, 800), 0.0f);
    EXPECT_FLOAT_EQ(RelativeScroll(30, 0, 1920, 800), 0.5f);  // no range: centre, never 0/0
    EXPECT_FLOAT_EQ(RelativeScroll(30, 100, 640, 800), 0.5f);  // content fitted
}

TEST(PointGeometry, MarkDirectionsForEverySectorAndBoundary)
{
    const struct {
        int x1, y1, x2, y2, d1, d2;
    } cases[] = {
        {100, 200, 300, 200, 0, 1},  // straight right (angle 2 pi)
        {300, 200, 100, 200, 1, 0},  // straight left
        {150, 100, 150, 400, 2, 3},  // point 2 below
        {150, 400, 150, 100, 3, 2},  // point 2 above
        {100, 100, 100, 100, 0, 1},  // the same point
        {100, 300, 200, 200, 6, 4},  // up-right, pi / 4
        {200, 300, 100, 200, 7, 5},  // up-left
        {200, 200, 100, 300, 4, 6},  // down-left
        {100, 200, 200, 300, 5, 7},  // down-right
        // Either side of pi / 8 (tan = 0.414214) and 3 pi / 8 (tan = 2.414214).
        {0, 0, 100000, -41421, 0, 1},
        {0, 0, 100000, -41422, 6, 4},
        {0, 0, 100000, -241421, 6, 4},
        {0, 0, 100000, -241422, 3, 2},
        // Either side of 15 pi / 8 and 13 pi / 8 (below the x axis on screen).
        {0, 0, 100000, 41421, 0, 1},
        {0, 0, 100000, 41422, 5, 7},
        {0, 0, 100000, 241421, 5, 7},
        {0, 0, 100000, 241422, 2, 3},
        // Either side of 7 pi / 8, 9 pi / 8, 5 pi / 8 and 11 pi / 8.
        {0, 0, -100000, -41421, 1, 0},
        {0, 0, -100000, -41422, 7, 5},
        {0, 0, -100000, 41421, 1, 0},
        {0, 0, -100000, 41422, 4, 6},
        {0, 0, -100000, -241421, 7, 5},
        {0, 0, -100000, -241422, 3, 2},
        {0, 0, -100000, 241421, 4, 6},
        {0, 0, -100000, 241422, 2, 3},
    };
    for (const auto& c : cases) {
        int d1 = -1, d2 = -1;
        GetEdgeMarkDirections(c.x1, c.y1, c.x2, c.y2, &d1, &d2);
        EXPECT_EQ(d1, c.d1) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_EQ(d2, c.d2) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
    // Coordinates from a damaged file do not overflow.
    int d1 = -1, d2 = -1;
    GetEdgeMarkDirections(INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, &d1, &d2);
    EXPECT_EQ(d1, 6);
    EXPECT_EQ(d2, 4);
}

TEST(PointGeometry, MarkRectanglesAtZoomSteps0To6)
{
    // Mark 1 of a horizontal pair (direction 0, tip (15, 8)) on image pixel (100, 200).
    const struct {
        int zoom, size;
        ViewRect rect;
    } cases[] = {
        {0, 1, {15, 32, 16, 33}},                  // (85 * 40 / 640, 192 * 30 / 480) = (5.3, 12)
        {1, 2, {20, 44, 22, 46}},
        {2, 4, {31, 68, 35, 72}},
        {3, 8, {52, 116, 60, 124}},
        {4, 16, {95, 212, 111, 228}},
        {5, 16, {196, 413, 212, 429}},   // tip on (10 + 2 * 100 + 1, 20 + 2 * 200 + 1)
        {6, 16, {296, 613, 312, 629}},   // tip on (10 + 3 * 100 + 1, 20 + 3 * 200 + 1)
    };
    for (const auto& c : cases) {
        const ViewSize size = SingleImageSize(c.zoom);
        const ViewRect image{10, 20, 10 + size.cx, 20 + size.cy};
        const MarkPlacement p = PlaceEdgeMark(100, 200, image, size, 0);
        EXPECT_EQ(p.size, c.size) << c.zoom;
        EXPECT_EQ(p.rect, c.rect) << c.zoom;
        EXPECT_EQ(p.solidBlue, c.size < 16) << c.zoom;
    }
    // At zoom 6 the tip (15, 8) lands on (left + 3x + 1, top + 3y + 1) for every direction.
    const ViewSize big = SingleImageSize(6);
    for (int d = 0; d < 8; ++d) {
        const MarkPlacement p = PlaceEdgeMark(50, 70, ViewRect{0, 0, big.cx, big.cy}, big, d);
        EXPECT_EQ(p.rect.left + EdgeMarkTip(d).column, 151) << d;
        EXPECT_EQ(p.rect.top + EdgeMarkTip(d).row, 211) << d;
    }
    // Huge coordinates stay finite and far outside.
    const MarkPlacement far = PlaceEdgeMark(INT32_MAX, INT32_MIN, ViewRect{0, 0, big.cx, big.cy}, big, 3);
    EXPECT_GT(far.rect.left, 100000);
    EXPECT_LT(far.rect.top, -100000);
}

TEST(PointGeometry, RulerStepsAndTicks)
{
    const RulerSteps at640 = ComputeRulerSteps(10.0f, 610, 610, 640);
    EXPECT_FLOAT_EQ(at640.minor, 0.1f);
    EXPECT_FLOAT_EQ(at640.middle, 0.5f);
    EXPECT_FLOAT_EQ(at640.major, 1.0f);
    const RulerMarks m = ComputeRulerMarks(at640, 0, 640);
    int counts[11] = {};
    for (const RulerTick& t : m.ticks)
        ++counts[t.length];
    EXPECT_EQ(counts[4], 105);
    EXPECT_EQ(counts[7], 21);
    EXPECT_EQ(counts[10], 11);
    ASSERT_EQ(m.labels.size(), 11u);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(m.labels[i].x, 61 * i);
        EXPECT_EQ(m.labels[i].text, QString::number(i));
    }
    // The first column carries all three ticks.
    ASSERT_GE(m.ticks.size(), 3u);
    EXPECT_EQ(m.ticks[0].x, 0);
    EXPECT_EQ(m.ticks[2].x, 0);
    EXPECT_EQ(m.ticks[2].length, 10);

    // Zoom 6: 1920 wide, u = 0.00546; 5u = 0.027 picks 0.01: ticks of 0.05, 0.1 and 0.5 mm.
    const RulerSteps at6 = ComputeRulerSteps(10.0f, 610, 610, 1920);
    EXPECT_FLOAT_EQ(at6.minor, 0.05f);
    EXPECT_FLOAT_EQ(at6.middle, 0.1f);
    EXPECT_FLOAT_EQ(at6.major, 0.5f);
    const RulerMarks m6 = ComputeRulerMarks(at6, -100, 1820);
    ASSERT_GE(m6.labels.size(), 3u);
    EXPECT_EQ(m6.labels[0].x, -100);
    EXPECT_EQ(m6.labels[1].text, QStringLiteral("0.5"));
    EXPECT_EQ(m6.labels[1].x, -100 + 92);  // 0.5 mm = 91.5 drawn pixels
    EXPECT_EQ(m6.labels[2].text, QStringLiteral("1"));
    EXPECT_EQ(m6.labels[2].x, -100 + 183);
    std::vector<int> minorColumns;
    for (const RulerTick& t : m6.ticks)
        if (t.length == 4 && minorColumns.size() < 5)
            minorColumns.push_back(t.x + 100);
    EXPECT_EQ(minorColumns, (std::vector<int>{0, 10, 19, 28, 37}));

    // Zoom step 4 of the thumbnails equals the single image at 640.
    const RulerSteps at4 = ComputeRulerSteps(10.0f, 610, 610, ThumbImageSize(4).cx);
    EXPECT_FLOAT_EQ(at4.major, 1.0f);

    // A span of 0, below 0 or above 2000 counts as the default.
    for (int span : {0, -5, 2001, 32767}) {
        const RulerSteps s = ComputeRulerSteps(10.0f, span, 610, 640);
        EXPECT_FLOAT_EQ(s.unit, at640.unit) << span;
    }
    EXPECT_EQ(FormatRulerLabel(0.5f), QStringLiteral("0.5"));
    EXPECT_EQ(FormatRulerLabel(0.0f), QStringLiteral("0"));
    EXPECT_EQ(FormatRulerLabel(10.0f), QStringLiteral("10"));
}

TEST(PointGeometry, MouseMovementInImagePixels)
{
    EXPECT_EQ(ClientToImageDelta(100, 1920, 640), 33);
    EXPECT_EQ(ClientToImageDelta(100, 160, 640), 400);
    EXPECT_EQ(ClientToImageDelta(-100, 1920, 640), -33);
    EXPECT_EQ(ClientToImageDelta(5, 0, 640), 0);
}
