/*
 * Grey point images reach the screen through these helpers. A buffer is allocated or reused in the
 * format PixelBufferFormat gives for a depth, then whitened wholly or outside the image rectangle.
 * ScaleGreyImage then fills it, and it is copied into a 32-bit working image. Every pixel path
 * writes raw bytes per scanline, with the depth divided into bytes per pixel, so the chosen format
 * decides the byte layout each writer uses. g_forcedBits is the one piece of shared state.
 */
#include "pixelbuffer.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// 0 means nothing is forced; any other value is one of 8, 16, 24 and 32, as NormaliseBits gives.
int g_forcedBits = 0;

int NormaliseBits(int bits)
{
    // Any other depth, such as 30 or 1, counts as 32.
    return (bits == 8 || bits == 16 || bits == 24) ? bits : 32;
}

// One nearest-neighbour pass for a pixel type; `put` writes grey g at a pixel.
template <typename Put>
void ScaleRows(QImage& buffer, const uint8_t* grey, const ViewRect& r, int bytesPerPixel, Put put)
{
    const int x0 = std::max(0, r.left), x1 = std::min(buffer.width(), r.right);
    const int y0 = std::max(0, r.top), y1 = std::min(buffer.height(), r.bottom);
    // The target is clipped to the buffer first. An empty or inverted rectangle writes nothing,
    // which also keeps the divisions by Width and Height below away from zero.
    if (x0 >= x1 || y0 >= y1 || r.Width() <= 0 || r.Height() <= 0)
        return;
    // The source column of each target column is computed once and reused on every row.
    std::vector<int> sourceColumn(x1 - x0);
    for (int x = x0; x < x1; ++x) {
        // A 64-bit product keeps large zooms from overflowing. With r.Width() 1280 and x - left 3,
        // the source column is 3 * 640 / 1280 = 1.
        const int64_t sx = static_cast<int64_t>(x - r.left) * IMAGE_WIDTH / r.Width();
        sourceColumn[x - x0] = static_cast<int>(std::clamp<int64_t>(sx, 0, IMAGE_WIDTH - 1));
    }
    for (int y = y0; y < y1; ++y) {
        const int64_t sy = static_cast<int64_t>(y - r.top) * IMAGE_HEIGHT / r.Height();
        const uint8_t* src = grey + std::clamp<int64_t>(sy, 0, IMAGE_HEIGHT - 1) * IMAGE_WIDTH;
        uint8_t* dst = buffer.scanLine(y) + static_cast<size_t>(x0) * bytesPerPixel;
        for (int i = 0; i < x1 - x0; ++i, dst += bytesPerPixel)
            put(dst, src[sourceColumn[i]]);
    }
}

}  // namespace

int ScreenBitsPerPixel()
{
    if (g_forcedBits)
        return g_forcedBits;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return NormaliseBits(screen ? screen->depth() : 32);
}

void ForceScreenBitsPerPixel(int bits)
{
    // 0 clears the override; other values are normalised as screen depths are.
    g_forcedBits = bits ? NormaliseBits(bits) : 0;
}

QImage::Format PixelBufferFormat(int bits)
{
    switch (bits) {
    case 8: return QImage::Format_Indexed8;
    case 16: return QImage::Format_RGB16;
    case 24: return QImage::Format_BGR888;  // bytes blue, green, red
    default: return QImage::Format_RGB32;   // bytes blue, green, red, 255
    }
}

QImage AllocPixelBuffer(int width, int height, int bits, QImage reuse)
{
    if (width <= 0 || height <= 0)
        return {};
    const QImage::Format format = PixelBufferFormat(bits);
    // Reuse happens only when size and format both match, and the reused pixels are left as they
    // were.
    if (reuse.width() == width && reuse.height() == height && reuse.format() == format)
        return reuse;
    QImage buffer(width, height, format);
    // An indexed 8-bit buffer needs a grey ramp, so that byte g shows as grey g.
    if (bits == 8) {
        QList<QRgb> palette(256);
        for (int g = 0; g < 256; ++g)
            palette[g] = qRgb(g, g, g);
        buffer.setColorTable(palette);
    }
    return buffer;
}

QImage MakePixelBuffer(int width, int height, int bits, QImage reuse)
{
    QImage buffer = AllocPixelBuffer(width, height, bits, std::move(reuse));
    // The fill covers sizeInBytes, padding at row ends included.
    if (!buffer.isNull())
        std::memset(buffer.bits(), 255, static_cast<size_t>(buffer.sizeInBytes()));
    return buffer;
}

void FillPixelBufferOutside(QImage& buffer, const ViewRect& keep)
{
    if (buffer.isNull())
        return;
    const int bytesPerPixel = buffer.depth() / 8;
    // keep is clamped to the buffer, so it may shrink to empty.
    const int x0 = std::clamp(keep.left, 0, buffer.width()), x1 = std::clamp(keep.right, 0, buffer.width());
    const int y0 = std::clamp(keep.top, 0, buffer.height()), y1 = std::clamp(keep.bottom, 0, buffer.height());
    const bool empty = x0 >= x1 || y0 >= y1;
    const size_t rowBytes = static_cast<size_t>(buffer.width()) * bytesPerPixel;
    for (int y = 0; y < buffer.height(); ++y) {
        uint8_t* row = buffer.scanLine(y);
        // Rows outside keep are whitened whole. Rows inside it are whitened only left of x0 and
        // from x1 on.
        if (empty || y < y0 || y >= y1) {
            std::memset(row, 255, rowBytes);
            continue;
        }
        std::memset(row, 255, static_cast<size_t>(x0) * bytesPerPixel);
        std::memset(row + static_cast<size_t>(x1) * bytesPerPixel, 255, static_cast<size_t>(buffer.width() - x1) * bytesPerPixel);
    }
}

uint16_t GreyToRgb565(uint8_t grey)
{
    // Grey 128 gives g5 = 3968 / 255 = 15, so red 15, green 30 and blue 15.
    const unsigned g5 = grey * 31u / 255u;
    return static_cast<uint16_t>((g5 << 11) | (g5 << 6) | g5);
}

void ScaleGreyImage(QImage& buffer, const uint8_t* grey, const ViewRect& imageRect)
{
    if (buffer.isNull() || !grey)
        return;
    switch (buffer.depth()) {
    case 8:
        ScaleRows(buffer, grey, imageRect, 1, [](uint8_t* d, uint8_t g) { *d = g; });
        break;
    case 16: {
        // The table is built once per call, so the work per pixel is a lookup. Each word is
        // written low byte first.
        uint16_t lut[256];
        for (int g = 0; g < 256; ++g)
            lut[g] = GreyToRgb565(static_cast<uint8_t>(g));
        ScaleRows(buffer, grey, imageRect, 2, [&](uint8_t* d, uint8_t g) {
            d[0] = static_cast<uint8_t>(lut[g] & 0xFF);
            d[1] = static_cast<uint8_t>(lut[g] >> 8);
        });
        break;
    }
    case 24:
        ScaleRows(buffer, grey, imageRect, 3, [](uint8_t* d, uint8_t g) { d[0] = d[1] = d[2] = g; });
        break;
    default:
        // Only the three colour bytes are written. The fourth byte of a 32-bit pixel keeps what
        // the buffer held, which is 255 after MakePixelBuffer.
        ScaleRows(buffer, grey, imageRect, 4, [](uint8_t* d, uint8_t g) { d[0] = d[1] = d[2] = g; });
        break;
    }
}

void CopyPixelBuffer(const QImage& buffer, QImage& work)
{
    if (buffer.isNull() || work.isNull())
        return;
    // When format and size match, the rows are copied byte for byte.
    if (buffer.format() == work.format() && buffer.size() == work.size()) {
        const size_t rowBytes = static_cast<size_t>(work.width()) * 4;
        for (int y = 0; y < work.height(); ++y)
            std::memcpy(work.scanLine(y), buffer.constScanLine(y), rowBytes);
        return;
    }
    QPainter painter(&work);
    // Source mode replaces the working pixels instead of blending with them, so every pixel is
    // converted from the buffer's format.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, buffer);
}
