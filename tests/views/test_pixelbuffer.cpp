/*
 * These tests cover the pixel-buffer helpers. MakePixelBuffer makes a buffer of a given size at 8,
 * 16, 24 or 32 bits per pixel. ScaleGreyImage draws a grey source of IMAGE_WIDTH by IMAGE_HEIGHT
 * into a target ViewRect of the buffer, taking nearest source pixels and filling white outside the
 * rectangle. The tests check GreyToRgb565 words, the white fill at every depth, and
 * CopyPixelBuffer into RGB32. They also check that ForceScreenBitsPerPixel overrides
 * ScreenBitsPerPixel. The Ramp source makes every expected value computable from its position.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pixelbuffer.h"

namespace {

// A 640 x 480 grey image whose pixel (x, y) is (x + y) & 255.
std::vector<uint8_t> Ramp()
{
    std::vector<uint8_t> g(IMAGE_BYTES);
    for (int y = 0; y < IMAGE_HEIGHT; ++y)
        for (int x = 0; x < IMAGE_WIDTH; ++x)
            g[y * IMAGE_WIDTH + x] = static_cast<uint8_t>((x + y) & 255);
    return g;
}

}  // namespace

TEST(PixelBuffer, Rgb565Words)
{
    // 0xFFDF splits into red 31, green 62 and blue 31, so green gets twice the 5-bit value rather
    // than its own 6 bits. For 128, 0x7BCF gives 15, 30 and 15.
    EXPECT_EQ(GreyToRgb565(255), 0xFFDF);  // green 62, not 63
    EXPECT_EQ(GreyToRgb565(128), 0x7BCF);
    EXPECT_EQ(GreyToRgb565(0), 0);
}

TEST(PixelBuffer, ScaledPixelsInEveryDepth)
{
    const std::vector<uint8_t> grey = Ramp();
    // Image 1920 x 1440 at (-100, -50) in a 50 x 40 buffer: pixel (x, y) takes
    // source ((x + 100) / 3, (y + 50) / 3).
    const ViewRect rect{-100, -50, 1820, 1390};
    for (int bits : {8, 16, 24, 32}) {
        QImage buffer = MakePixelBuffer(50, 40, bits);
        ASSERT_FALSE(buffer.isNull());
        ScaleGreyImage(buffer, grey.data(), rect);
        for (int y : {0, 1, 39}) {
            for (int x : {0, 2, 49}) {
                const uint8_t g = grey[((y + 50) / 3) * IMAGE_WIDTH + (x + 100) / 3];
                const uint8_t* p = buffer.constScanLine(y);
                switch (bits) {
                case 8: EXPECT_EQ(p[x], g); break;
                case 16: {
                    // A 16-bit pixel is read as a little-endian word from its two bytes.
                    const uint16_t word = static_cast<uint16_t>(p[2 * x] | (p[2 * x + 1] << 8));
                    EXPECT_EQ(word, GreyToRgb565(g));
                    break;
                }
                case 24: EXPECT_TRUE(p[3 * x] == g && p[3 * x + 1] == g && p[3 * x + 2] == g); break;
                default:
                    // At 32 bits the fourth byte must be 255.
                    EXPECT_TRUE(p[4 * x] == g && p[4 * x + 1] == g && p[4 * x + 2] == g && p[4 * x + 3] == 255);
                }
            }
        }
    }
}

TEST(PixelBuffer, WhiteOutsideTheImageAndWordForGrey255)
{
    std::vector<uint8_t> white(IMAGE_BYTES, 255);
    for (int bits : {8, 16, 24, 32}) {
        QImage buffer = MakePixelBuffer(800, 600, bits);
        // A 640 x 480 image is centred in 800 x 600 at (80, 60), so row 0 lies wholly in the white
        // border.
        ScaleGreyImage(buffer, white.data(), ViewRect{80, 60, 720, 540});
        const uint8_t* top = buffer.constScanLine(0);
        // Every byte is 255, so at 16 bits the border word is 0xFFFF, not the 0xFFDF that image
        // grey 255 gives below.
        for (int i = 0; i < 800 * bits / 8; ++i)
            ASSERT_EQ(top[i], 255) << bits;  // the fill outside the image
        if (bits == 16) {
            // Pixel (100, 100) lies inside the image.
            const uint8_t* p = buffer.constScanLine(100) + 2 * 100;
            EXPECT_EQ(p[0] | (p[1] << 8), 0xFFDF);
        }
        QImage work(800, 600, QImage::Format_RGB32);
        CopyPixelBuffer(buffer, work);
        EXPECT_EQ(work.pixel(0, 0), qRgb(255, 255, 255)) << bits;
    }
    EXPECT_TRUE(MakePixelBuffer(0, 10, 32).isNull());
}

TEST(PixelBuffer, ThumbnailScaleDown)
{
    const std::vector<uint8_t> grey = Ramp();
    QImage buffer = MakePixelBuffer(200, 100, 32);
    // The image is drawn at quarter scale: buffer pixel (x, y) takes source ((x - 20) * 4, (y -
    // 10) * 4). For example (21, 12) takes (4, 8).
    ScaleGreyImage(buffer, grey.data(), ViewRect{20, 10, 180, 130});  // 160 x 120: every 4th pixel
    EXPECT_EQ(qBlue(buffer.pixel(20, 10)), grey[0]);
    EXPECT_EQ(qBlue(buffer.pixel(21, 12)), grey[8 * IMAGE_WIDTH + 4]);
    // (179, 99) is the last pixel inside the rectangle, which takes source (159 * 4, 89 * 4).
    EXPECT_EQ(qBlue(buffer.pixel(179, 99)), grey[(89 * 4) * IMAGE_WIDTH + 159 * 4]);
    // The right edge at 180 is exclusive, and column 19 lies left of the image, so both are white
    // border.
    EXPECT_EQ(buffer.pixel(180, 10), qRgb(255, 255, 255));
    EXPECT_EQ(buffer.pixel(19, 10), qRgb(255, 255, 255));
}

TEST(PixelBuffer, ForcedDepth)
{
    ForceScreenBitsPerPixel(16);
    EXPECT_EQ(ScreenBitsPerPixel(), 16);
    ForceScreenBitsPerPixel(15);  // unknown depths count as 32
    EXPECT_EQ(ScreenBitsPerPixel(), 32);
    // 0 removes the override, leaving one of the four depths the buffers support.
    ForceScreenBitsPerPixel(0);
    EXPECT_TRUE(ScreenBitsPerPixel() == 8 || ScreenBitsPerPixel() == 16 || ScreenBitsPerPixel() == 24 ||
                ScreenBitsPerPixel() == 32);
}
