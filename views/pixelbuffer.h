#pragma once
// The point view's pixel buffer: a client-size image in the screen's pixel
// format (8-bit grey palette, RGB565, 24-bit or 32-bit) into which the grey
// point images are scaled nearest-neighbour. A 32-bit buffer is itself the
// working image on which the overlays are drawn; one of another depth is
// converted into a 32-bit working image.

#include <QImage>
#include <cstdint>

#include "pointgeometry.h"

// Bits per pixel of the screen, one of 8, 16, 24 and 32 (any other depth
// counts as 32). A forced value (tests, benchmarks) wins over the screen.
int ScreenBitsPerPixel();
// 0 returns to the screen's own depth.
void ForceScreenBitsPerPixel(int bits);

// QImage format that holds pixels of the given depth byte for byte.
QImage::Format PixelBufferFormat(int bits);

// A buffer of width x height pixels of the given depth, every byte 255
// (white in every format). An empty size gives a null image. A `reuse`
// buffer of the same size and format is filled and returned instead of a
// new allocation.
QImage MakePixelBuffer(int width, int height, int bits, QImage reuse = QImage());
// The same without the white fill: the caller paints every pixel.
QImage AllocPixelBuffer(int width, int height, int bits, QImage reuse = QImage());

// Sets every pixel byte of the buffer outside `keep` (clipped to the
// buffer) to 255, white in every format; an empty `keep` whitens the whole
// buffer.
void FillPixelBufferOutside(QImage& buffer, const ViewRect& keep);

// RGB565 word of a grey value: red and blue g * 31 / 255, green twice that.
uint16_t GreyToRgb565(uint8_t grey);

// Scales the 640 x 480 grey image into `imageRect` of the buffer, nearest
// neighbour: buffer pixel (x, y) takes source ((x - left) * 640 / width,
// (y - top) * 480 / height). Only pixels inside the buffer are written.
void ScaleGreyImage(QImage& buffer, const uint8_t* grey, const ViewRect& imageRect);

// Copies the buffer into the working image (same size, 32-bit), pixel for
// pixel, converting the format where needed.
void CopyPixelBuffer(const QImage& buffer, QImage& work);
