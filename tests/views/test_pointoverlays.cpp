#include <gtest/gtest.h>

#include <QPainter>
#include <cstring>

#include "gbk.h"
#include "pointoverlays.h"
#include "records.h"

namespace {

QImage White(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

const QRgb BLUE = qRgb(0, 0, 255);
const QRgb CYAN = qRgb(0, 255, 255);
const QRgb WHITE = qRgb(255, 255, 255);

int CountColour(const QImage& image, const ViewRect& r, QRgb colour)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

}  // namespace

TEST(PointOverlays, MarkPixelsTipsStripesAndTransparency)
{
    for (int d = 0; d < 8; ++d) {
        const QImage& full = EdgeMarkImage(d, 16, false);
        ASSERT_EQ(full.size(), QSize(16, 16));
        const MarkTip tip = EdgeMarkTip(d);
        EXPECT_EQ(full.pixel(tip.column, tip.row), BLUE) << d;
        int cyan = 0, clear = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                cyan += full.pixel(x, y) == CYAN;
                clear += qAlpha(full.pixel(x, y)) == 0;
            }
        EXPECT_GT(cyan, 0) << d;
        EXPECT_GT(clear, 0) << d;
    }

    // At 640 pixels: a 16 x 16 mark with its tip on the end point, cyan inside.
    QImage image = White(640, 480);
    ViewRect first, second;
    {
        QPainter p(&image);
        DrawEdgeMarks(p, 100, 200, 300, 200, ViewRect{0, 0, 640, 480}, {640, 480}, &first, &second);
    }
    EXPECT_EQ(first, (ViewRect{85, 192, 101, 208}));   // direction 0, tip (15, 8)
    EXPECT_EQ(second, (ViewRect{300, 192, 316, 208}));  // direction 1, tip (0, 8)
    EXPECT_EQ(image.pixel(100, 200), BLUE);
    EXPECT_EQ(image.pixel(300, 200), BLUE);
    EXPECT_GT(CountColour(image, first, CYAN), 0);
    EXPECT_GT(CountColour(image, first, WHITE), 0);  // black left the target alone
    EXPECT_EQ(CountColour(image, ViewRect{101, 0, 300, 480}, WHITE), 199 * 480);

    // A thumbnail 160 wide: 4 x 4 marks, solid blue.
    QImage small = White(200, 150);
    {
        QPainter p(&small);
        DrawEdgeMarks(p, 100, 200, 300, 200, ViewRect{10, 10, 170, 130}, {160, 120}, &first, &second);
    }
    EXPECT_EQ(first.Width(), 4);
    EXPECT_EQ(CountColour(small, first, CYAN), 0);
    EXPECT_GT(CountColour(small, first, BLUE), 0);
}

TEST(PointOverlays, RulerLineAndTicks)
{
    QImage image = White(640, 480);
    OverlayFonts fonts;
    {
        QPainter p(&image);
        DrawRuler(p, ViewRect{0, 0, 640, 480}, ViewRect{0, 0, 640, 480}, ComputeRulerSteps(10.0f, 610, 610, 640),
                  fonts);
    }
    const int y = 240;
    for (int x = 0; x < 640; ++x)
        ASSERT_EQ(image.pixel(x, y), BLUE) << x;
    auto tickHeight = [&](int x) {
        int h = 0;
        while (h < 30 && image.pixel(x, y - h) == BLUE)
            ++h;
        return h;
    };
    EXPECT_EQ(tickHeight(0), 10);    // all three ticks at the left edge
    EXPECT_EQ(tickHeight(1), 1);     // only the base line
    EXPECT_EQ(tickHeight(7), 4);     // 0.1 mm
    EXPECT_EQ(tickHeight(31), 7);    // 0.5 mm
    EXPECT_EQ(tickHeight(61), 10);   // 1 mm
    EXPECT_EQ(tickHeight(610), 10);  // 10 mm
    // Labels are written below the line (blue, smoothed at the edges).
    EXPECT_LT(CountColour(image, ViewRect{50, 241, 72, 261}, WHITE), 22 * 20);
    EXPECT_EQ(CountColour(image, ViewRect{0, 0, 640, 229}, BLUE), 0);

    // Through a painter that halves everything: the labels far right still show.
    QImage half = White(320, 240);
    {
        QPainter p(&half);
        p.scale(0.5, 0.5);
        DrawRuler(p, ViewRect{0, 0, 640, 480}, ViewRect{0, 0, 640, 480}, ComputeRulerSteps(10.0f, 610, 610, 640),
                  fonts);
    }
    EXPECT_LT(CountColour(half, ViewRect{295, 121, 316, 131}, WHITE), 21 * 10);  // "10" under column 610

    // A zoomed image scrolled left of the client: the ruler follows the image.
    QImage wide = White(300, 200);
    {
        QPainter p(&wide);
        DrawRuler(p, ViewRect{-100, -50, 1820, 1390}, ViewRect{0, 0, 300, 200},
                  ComputeRulerSteps(10.0f, 610, 610, 1920), fonts);
    }
    auto wideTick = [&](int x) {
        int h = 0;
        while (h < 30 && wide.pixel(x, 100 - h) == BLUE)
            ++h;
        return h;
    };
    // Image column 100 is 0.546 mm: ticks at 0.55 (column 101), 0.6 (110), 0.65 (119), 1 mm (183).
    EXPECT_EQ(wideTick(0), 1);
    EXPECT_EQ(wideTick(1), 4);
    EXPECT_EQ(wideTick(10), 7);
    EXPECT_EQ(wideTick(19), 4);
    EXPECT_EQ(wideTick(83), 10);
}

TEST(PointOverlays, ThumbnailTextPlaces)
{
    PointRecord point;
    QStringToGbkField(QStringLiteral("测点7"), point.number);
    point.width = 0.125f;
    const ThumbnailTexts t = ComputeThumbnailTexts(ViewRect{20, 10, 180, 130}, point, 15);
    EXPECT_EQ(t.width.text, QStringLiteral("0.13mm"));  // halves round away from zero
    EXPECT_EQ(t.width.rect, QRect(QPoint(20, 70), QPoint(172, 129)));  // lower half, right - 15 / 2
    EXPECT_EQ(t.width.flags & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(t.number.text, QStringLiteral("测点7"));
    EXPECT_EQ(t.number.rect, QRect(20, 130, 160, 30));
    EXPECT_EQ(t.number.flags & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST(PointOverlays, PointInfoLinesAndWidthValue)
{
    PointRecord point;
    QStringToGbkField(QStringLiteral("A-07"), point.number);
    point.time = {2010, 3, 4, 5, 6, 7, 0};
    point.width = 0.5f;

    const ViewRect all{0, 0, 640, 480};
    auto lines = PointInfoLines(all, all, point);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, QStringLiteral("测点号：A-07"));
    EXPECT_EQ(lines[0].rect.topLeft(), QPoint(20, 440));
    EXPECT_EQ(lines[1].text, QStringLiteral("测试时间：2010-3-4 5:06:07"));
    EXPECT_EQ(lines[1].rect.topLeft(), QPoint(20, 460));

    QStringToGbkField(QStringLiteral("裂缝"), point.remark);
    lines = PointInfoLines(all, all, point);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rect.top(), 420);
    EXPECT_EQ(lines[2].text, QStringLiteral("备注：裂缝"));
    EXPECT_EQ(lines[2].rect.top(), 460);

    // A zoomed image larger than the client: the block follows the visible part.
    lines = PointInfoLines(ViewRect{-300, -200, 1620, 1240}, ViewRect{0, 0, 800, 600}, point);
    EXPECT_EQ(lines[2].rect.topLeft(), QPoint(20, 580));

    // The width value at 640 x 480: lower half, right-aligned, 60 pixels high.
    WidthValueLayout w = ComputeWidthValue(all, all, 0.5f, 40);
    EXPECT_EQ(w.fontHeight, 60);
    EXPECT_EQ(w.text.text, QStringLiteral("0.50mm"));
    EXPECT_EQ(w.text.rect, QRect(QPoint(0, 240), QPoint(619, 479)));
    EXPECT_TRUE(w.text.flags & Qt::AlignRight);
    w = ComputeWidthValue(ViewRect{20, 10, 180, 130}, all, -1.0f, 60);  // a 160 x 120 image
    EXPECT_EQ(w.fontHeight, 15);
    EXPECT_EQ(w.text.text, QStringLiteral("-1.00mm"));
    EXPECT_EQ(w.text.rect, QRect(QPoint(20, 70), QPoint(149, 129)));

    // Drawing it re-makes the width font at the wanted height, in blue.
    OverlayFonts fonts;
    QImage image = White(640, 480);
    {
        QPainter p(&image);
        DrawWidthValue(p, all, all, point, fonts);
    }
    EXPECT_EQ(fonts.widthHeight, 60);
    EXPECT_GT(CountColour(image, ViewRect{400, 330, 640, 400}, BLUE), 0);
    EXPECT_EQ(CountColour(image, ViewRect{0, 0, 640, 240}, BLUE), 0);
}
