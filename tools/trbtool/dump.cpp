/*
 * Prints a data set as one line per field, each keyed by a dotted path such as
 * set1.member[0].point[2].width, so two dumps can be compared line by line. Fixed-size text fields
 * show as raw hex plus quoted UTF-8 converted from GBK with iconv. Floats show as decimals with
 * their bit patterns, and images by stored length, held length and FNV-1a hash. DumpDataSet walks
 * the members in order and hands each calibration block and point to the helpers, along with the
 * path built so far.
 */
#include "dump.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <string>

#include <iconv.h>

#include "crevonappcore.h"

namespace {

// Two lower-case digits per byte, high nibble first; 0xB6 gives "b6".
std::string Hex(const void* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    const uint8_t* b = static_cast<const uint8_t*>(data);
    std::string s;
    s.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        s += digits[b[i] >> 4];
        s += digits[b[i] & 15];
    }
    return s;
}

// GBK text up to the first NUL as UTF-8; undecodable bytes (a half
// character at the end among them) show as U+FFFD.
std::string GbkToUtf8(const char* text, size_t size)
{
    // Only the bytes before the first NUL are converted; a field with no NUL is converted in full.
    const size_t length = strnlen(text, size);
    std::string out;
    iconv_t cd = iconv_open("UTF-8", "GBK");
    // If GBK conversion cannot be opened, the raw bytes are returned unconverted.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(text, length);
    char* in = const_cast<char*>(text);
    size_t inLeft = length;
    char buffer[512];
    // Output goes through a 512-byte buffer. E2BIG only means the buffer filled, so the bytes are
    // appended and the loop continues.
    while (inLeft > 0) {
        char* o = buffer;
        size_t oLeft = sizeof buffer;
        const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buffer, static_cast<size_t>(o - buffer));
        // Any other error, such as an invalid sequence or a half character at the end, adds U+FFFD
        // and skips one input byte. The converter's shift state is then reset before converting
        // again.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            out += "\xEF\xBF\xBD";
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

// Prefixes quote and backslash with a backslash, and writes bytes below 0x20 as \xNN (a newline
// becomes \x0a). Bytes of 0x80 and above pass through, so UTF-8 stays readable.
std::string Quote(const std::string& s)
{
    std::string q = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            q += '\\';
        if (static_cast<uint8_t>(c) < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02x", static_cast<uint8_t>(c));
            q += esc;
        } else {
            q += c;
        }
    }
    return q + "\"";
}

// The hex covers all N bytes, NUL padding included, so bytes after the terminator show too.
template <size_t N>
std::string Text(const char (&field)[N])
{
    return "hex=" + Hex(field, N) + " text=" + Quote(GbkToUtf8(field, N));
}

// Nine significant digits are enough to tell any two floats apart. The bit pattern also separates
// values that print alike, such as 0 and -0.
std::string Float(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g (0x%08" PRIx32 ")", static_cast<double>(f), bits);
    return buf;
}

std::string Stamp(const DateTimeStamp& t)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, t.hundredths);
    return buf;
}

// 64-bit FNV-1a with its standard offset basis and prime; zero bytes hash to the offset basis.
uint64_t Fnv1a(const uint8_t* data, size_t size)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

// All eleven thresholds and all eleven factors are printed whatever tableLength holds.
void DumpCalibration(std::FILE* out, const std::string& at, const CalibrationBlock& c)
{
    std::fprintf(out, "%s.calibration.imageWidth %d\n", at.c_str(), c.imageWidth);
    std::fprintf(out, "%s.calibration.imageHeight %d\n", at.c_str(), c.imageHeight);
    std::fprintf(out, "%s.calibration.scale %s\n", at.c_str(), Float(c.scale).c_str());
    std::fprintf(out, "%s.calibration.span %d\n", at.c_str(), c.span);
    std::fprintf(out, "%s.calibration.tableLength %d\n", at.c_str(), c.tableLength);
    for (int i = 0; i < 11; ++i)
        std::fprintf(out, "%s.calibration.thresholds[%d] %s\n", at.c_str(), i, Float(c.thresholds[i]).c_str());
    for (int i = 0; i < 11; ++i)
        std::fprintf(out, "%s.calibration.factors[%d] %s\n", at.c_str(), i, Float(c.factors[i]).c_str());
    std::fprintf(out, "%s.calibration.reserved %s\n", at.c_str(), Hex(c.reserved, sizeof c.reserved).c_str());
}

void DumpPoint(std::FILE* out, const std::string& at, const PointRecord& p)
{
    std::fprintf(out, "%s.number %s\n", at.c_str(), Text(p.number).c_str());
    std::fprintf(out, "%s.remark %s\n", at.c_str(), Text(p.remark).c_str());
    std::fprintf(out, "%s.time %s\n", at.c_str(), Stamp(p.time).c_str());
    std::fprintf(out, "%s.width %s\n", at.c_str(), Float(p.width).c_str());
    std::fprintf(out, "%s.mark %" PRId32 " %" PRId32 " %" PRId32 " %" PRId32 "\n", at.c_str(), p.x1, p.y1, p.x2, p.y2);
    std::fprintf(out, "%s.reserved %u\n", at.c_str(), p.reserved);
    std::fprintf(out, "%s.ticked %u\n", at.c_str(), p.ticked);
    const AutoReadingBlock& a = p.autoReading;
    std::fprintf(out, "%s.autoReading.mark %d %d %d %d\n", at.c_str(), a.x1, a.y1, a.x2, a.y2);
    std::fprintf(out, "%s.autoReading.width %s\n", at.c_str(), Float(a.width).c_str());
    std::fprintf(out, "%s.autoReading.reserved %s\n", at.c_str(), Hex(a.reserved, sizeof a.reserved).c_str());
    // An absent image counts as zero bytes, and with size 0 Fnv1a never reads the pointer.
    // Printing imageLength separately shows any mismatch between the stored length and the held
    // bytes.
    const size_t held = p.image ? p.image->size() : 0;
    std::fprintf(out, "%s.imageLength %" PRId32 "\n", at.c_str(), p.imageLength);
    std::fprintf(out, "%s.image fnv1a64=%016" PRIx64 " bytes=%zu\n", at.c_str(),
                 Fnv1a(p.ImageData(), held), held);
}

} // namespace

// Members and points are walked from their vectors, not from memberCount or pointCount, and the
// counts are printed as stored so any difference shows.
void DumpDataSet(std::FILE* out, const char* label, const DataSet& set)
{
    std::fprintf(out, "%s.magic %s\n", label, Text(set.header.magic).c_str());
    std::fprintf(out, "%s.version %" PRId32 "\n", label, set.header.version);
    std::fprintf(out, "%s.memberCount %" PRId32 "\n", label, set.memberCount);
    for (size_t i = 0; i < set.members.size(); ++i) {
        const MemberRecord& m = set.members[i];
        const std::string at = std::string(label) + ".member[" + std::to_string(i) + "]";
        std::fprintf(out, "%s.name %s\n", at.c_str(), Text(m.name).c_str());
        std::fprintf(out, "%s.remark %s\n", at.c_str(), Text(m.remark).c_str());
        std::fprintf(out, "%s.time %s\n", at.c_str(), Stamp(m.time).c_str());
        std::fprintf(out, "%s.pointCount %" PRId32 "\n", at.c_str(), m.pointCount);
        std::fprintf(out, "%s.kind %u %s\n", at.c_str(), m.kind, CCrevonAppCore::GetKindText(m.kind).c_str());
        std::fprintf(out, "%s.ticked %u\n", at.c_str(), m.ticked);
        std::fprintf(out, "%s.reserved %s\n", at.c_str(), Hex(m.reserved, sizeof m.reserved).c_str());
        DumpCalibration(out, at, m.calibration);
        for (size_t j = 0; j < m.points.size(); ++j)
            DumpPoint(out, at + ".point[" + std::to_string(j) + "]", m.points[j]);
    }
}
