/*
 * Turns a QImage into the bytes of a bitmap file, then writes such bytes into a file this call
 * creates. The image is first brought to 32-bit RGB, and the row stride and the pixel offset are
 * derived from the width and depth. The headers and, at 8 bits, a grey colour table are written
 * next. PackRows then fills the rows bottom-up, using a per-depth pixel writer chosen by a switch.
 * The vector overload reuses the caller's buffer and reallocates only when the total size changes,
 * and WriteNewFile removes its file again when a write or the close fails.
 */
#include "bmpfile.h"


#include <bit>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "archive.h"

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;

// Any depth other than 8, 16 or 24 becomes 32, so 0, 1 or 4 all give 32 and the switch below only
// needs a default for it.
int NormaliseBits(int bits)
{
    return (bits == 8 || bits == 16 || bits == 24) ? bits : 32;
}

// Buffer row y is filled from image scanline height - 1 - y, so the first stored row is the
// image's bottom line, as a positive header height requires. The image must be Format_RGB32 so
// that each scanline reads as an array of QRgb.
template <typename Pixel>
void PackRows(const QImage& image, uint8_t* out, size_t stride, Pixel pixel)
{
    const int width = image.width();
    const int height = image.height();
    for (int y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(height - 1 - y));
        // The row offset is computed in size_t, so y * stride is not multiplied in int.
        uint8_t* row = out + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x)
            pixel(row, x, src[x]);
    }
}

}  // namespace

// Rounding example: (0, 0, 2) gives (0 + 0 + 2 + 1) / 3 = 1, the nearest grey to a mean of 0.67,
// and (10, 20, 31) gives 62 / 3 = 20.
uint8_t NearestGrey(QRgb colour)
{
    // The grey g nearest to (r, g, b) minimises the squared distances: the
    // mean of the three components, rounded.
    return static_cast<uint8_t>((qRed(colour) + qGreen(colour) + qBlue(colour) + 1) / 3);
}

std::vector<uint8_t> PackBitmapFile(const QImage& image, int bits)
{
    std::vector<uint8_t> file;
    PackBitmapFile(image, bits, file);
    return file;
}

namespace {

// The file and info headers and the colour table; the pixel offset is
// their size.
void WriteHeaders(uint8_t* p, int width, int height, int bits, size_t offset, size_t imageSize)
{
    // Zeroing the whole header region leaves the reserved fields, the resolution fields and the
    // colour counts at zero, and also the fourth byte of every table entry.
    std::memset(p, 0, offset);
    p[0] = 'B';
    p[1] = 'M';
    // Worked size: a 2×2 image at 24 bits has a stride of 8 and 16 pixel bytes, an offset of 54,
    // and so a file size of 70.
    StoreLE(p + 2, static_cast<uint32_t>(offset + imageSize));
    StoreLE(p + 10, static_cast<uint32_t>(offset));
    uint8_t* info = p + kFileHeaderSize;
    StoreLE(info + 0, static_cast<uint32_t>(kInfoHeaderSize));
    StoreLE(info + 4, static_cast<int32_t>(width));
    StoreLE(info + 8, static_cast<int32_t>(height));  // positive: bottom-up
    StoreLE(info + 12, static_cast<uint16_t>(1));
    StoreLE(info + 14, static_cast<uint16_t>(bits));
    StoreLE(info + 16, static_cast<uint32_t>(0));     // BI_RGB
    StoreLE(info + 20, static_cast<uint32_t>(imageSize));
    // The table size comes from the offset alone: (1078 - 54) / 4 = 256 entries at 8 bits, and 0
    // at other depths, so the loop writes nothing then. Entry g holds blue, green and red all
    // equal to g.
    const size_t colours = (offset - kFileHeaderSize - kInfoHeaderSize) / 4;
    for (size_t g = 0; g < colours; ++g) {
        uint8_t* entry = info + kInfoHeaderSize + 4 * g;
        entry[0] = entry[1] = entry[2] = static_cast<uint8_t>(g);
    }
}

// Each row's bits are rounded up to a multiple of 32. For example, width 3 at 24 bits gives (72 +
// 31) / 32 * 4 = 12 bytes, and width 5 at 8 bits gives 8 bytes, 3 of them padding.
size_t Stride(int width, int bits)
{
    return (static_cast<size_t>(width) * bits + 31) / 32 * 4;
}

}  // namespace

void PackBitmapFile(const QImage& source, int bits, std::vector<uint8_t>& file)
{
    bits = NormaliseBits(bits);
    // An image already in RGB32 is used as it is, and anything else is converted once, so the
    // packers can read QRgb words.
    const QImage image = source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();
    const size_t stride = Stride(width, bits);
    const size_t imageSize = stride * static_cast<size_t>(height);
    // The offset is 54, or 1078 when the 256-entry grey table is present.
    const size_t offset = kFileHeaderSize + kInfoHeaderSize + (bits == 8 ? 4 * 256 : 0);
    // Every byte is written below but the rows' padding, which stays zero
    // while the size stays the same.
    if (file.size() != offset + imageSize)
        file.assign(offset + imageSize, 0);
    // The headers are rewritten on every call, because a reused buffer of equal size may have held
    // another width, height or depth.
    WriteHeaders(file.data(), width, height, bits, offset, imageSize);

    uint8_t* pixels = file.data() + offset;
    switch (bits) {
    case 8:
        PackRows(image, pixels, stride, [](uint8_t* row, int x, QRgb c) { row[x] = NearestGrey(c); });
        break;
    case 16:
        PackRows(image, pixels, stride, [](uint8_t* row, int x, QRgb c) {
            // Each component is scaled to 0..31 by truncation: 255 gives 31, and 128 gives 3968 /
            // 255 = 15. Red fills bits 10 to 14, green 5 to 9 and blue 0 to 4, the top bit stays
            // zero, and the word is stored low byte first.
            const unsigned word = (qRed(c) * 31u / 255u) << 10 | (qGreen(c) * 31u / 255u) << 5 | qBlue(c) * 31u / 255u;
            row[2 * x] = static_cast<uint8_t>(word & 0xFF);
            row[2 * x + 1] = static_cast<uint8_t>(word >> 8);
        });
        break;
    case 24:
        PackRows(image, pixels, stride, [](uint8_t* row, int x, QRgb c) {
            row[3 * x] = static_cast<uint8_t>(qBlue(c));
            row[3 * x + 1] = static_cast<uint8_t>(qGreen(c));
            row[3 * x + 2] = static_cast<uint8_t>(qRed(c));
        });
        break;
    default:
        // On a little-endian host an RGB32 word 0xAARRGGBB lies in memory as blue, green, red,
        // alpha. Masking off the alpha therefore leaves the file's blue, green, red, 0 for a
        // straight copy, in the same bottom-up row order PackRows uses.
        if constexpr (std::endian::native == std::endian::little) {
            // Words as they are in memory (blue, green, red, alpha), alpha cleared.
            for (int y = 0; y < height; ++y) {
                const auto* src = reinterpret_cast<const uint32_t*>(image.constScanLine(height - 1 - y));
                uint8_t* row = pixels + static_cast<size_t>(y) * stride;
                for (int x = 0; x < width; ++x) {
                    const uint32_t bgr0 = src[x] & 0x00FFFFFFu;
                    std::memcpy(row + 4 * x, &bgr0, 4);
                }
            }
        } else {
            PackRows(image, pixels, stride, [](uint8_t* row, int x, QRgb c) {
                StoreLE(row + 4 * x, static_cast<uint32_t>(c & 0x00FFFFFFu));
            });
        }
        break;
    }
}

int WriteNewFile(const std::string& path, const void* bytes, size_t size)
{
    // O_CREAT with O_EXCL fails with EEXIST when the name exists, and O_NOFOLLOW refuses a final
    // symbolic link. The 0666 mode is further reduced by the process umask.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno != 0 ? errno : EIO;
    int error = 0;
    const auto* p = static_cast<const uint8_t*>(bytes);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, p + done, size - done);
        // A write interrupted by a signal is retried from the same position.
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 with bytes still left is reported as ENOSPC, so the loop cannot
        // spin forever.
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // A close failure is reported only when no write failed, so the first error is the one
    // returned.
    if (::close(fd) != 0 && error == 0)
        error = errno != 0 ? errno : EIO;
    // The file is unlinked only on error, and O_EXCL ensures it is the file this call created.
    if (error != 0)
        ::unlink(path.c_str());
    return error;
}
