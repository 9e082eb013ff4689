#include "pngencode.h"

#include <bit>
#include <csetjmp>
#include <vector>

#include <png.h>

namespace {

// Up suits photographs (each row against the one above) and with level 2
// the files come out a little smaller than with a search per row at
// level 1, in about half the time.
constexpr int kFilter = PNG_FILTER_UP;
constexpr int kCompressionLevel = 2;

bool IsGrey(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qRed(row[x]) != qBlue(row[x]) || qGreen(row[x]) != qBlue(row[x]))
                return false;
    }
    return true;
}

void Append(png_structp png, png_bytep data, png_size_t size)
{
    // A failure to grow is the library's error: no exception may cross it.
    bool grown = true;
    try {
        static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data),
                                                              static_cast<qsizetype>(size));
    } catch (...) {
        grown = false;
    }
    if (!grown)
        png_error(png, "out of memory");
}

void Flush(png_structp) {}

// Writes the rows into `out`; false on any error of the library. Only
// plain data lives in this frame, so that a long jump out of the library
// leaves nothing behind.
bool Write(png_structp png, png_infop info, const QImage& image, bool grey, uint8_t* greyRow, QByteArray* out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, Append, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
                 grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, kFilter);
    png_set_compression_level(png, kCompressionLevel);
    png_write_info(png, info);
    if (!grey) {
        // The 32-bit pixels as they lie in memory: blue, green, red, unused.
        static_assert(std::endian::native == std::endian::little);
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        if (grey) {
            const auto* pixels = reinterpret_cast<const QRgb*>(row);
            for (int x = 0; x < image.width(); ++x)
                greyRow[x] = static_cast<uint8_t>(qBlue(pixels[x]));
            row = greyRow;
        }
        png_write_row(png, const_cast<png_bytep>(row));
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

QByteArray EncodePicturePng(const QImage& image)
{
    if (image.isNull() || image.format() != QImage::Format_RGB32)
        return {};
    const bool grey = IsGrey(image);
    std::vector<uint8_t> greyRow(static_cast<size_t>(image.width()));
    QByteArray out;
    out.reserve(image.width() * image.height() * (grey ? 1 : 3) / 2);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = info && Write(png, info, image, grey, greyRow.data(), &out);
    png_destroy_write_struct(&png, &info);
    return written ? out : QByteArray();
}
