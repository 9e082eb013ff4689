#pragma once
// Bitmap files of rendered point images: the file header, a 40-byte
// BITMAPINFOHEADER and bottom-up BI_RGB rows at the screen's depth, and
// their writing into new files only.

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

// The whole file of a 32-bit image at 8, 16, 24 or 32 bits per pixel
// (other depths count as 32):
//   8: a 256-entry grey table (the point view's palette), each pixel the
//      nearest grey; pixels at 1078.
//  16: 5-5-5, each component c * 31 / 255; pixels at 54.
//  24: blue, green, red; 32: blue, green, red, 0; pixels at 54.
std::vector<uint8_t> PackBitmapFile(const QImage& image, int bits);
// The same into `file`, reusing its storage.
void PackBitmapFile(const QImage& image, int bits, std::vector<uint8_t>& file);

// The grey of the table nearest to a colour.
uint8_t NearestGrey(QRgb colour);

// Creates `path` as a new file (never through a link, never over an
// existing file) and writes the bytes. 0 on success; otherwise the errno
// of the failure, and a file it created is removed again. EEXIST: the
// name is taken.
int WriteNewFile(const std::string& path, const void* bytes, size_t size);

