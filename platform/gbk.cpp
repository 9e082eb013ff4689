#include "gbk.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <vector>

namespace {

// Runs iconv over the whole input; on an invalid or incomplete sequence the
// offending byte (or character) is skipped, or replaced when `replacement`
// is given.
QByteArray Convert(const char* to, const char* from, const char* in, size_t len, const char* replacement)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    std::vector<char> out(len * 4 + 16);
    char* src = const_cast<char*>(in);
    size_t srcLeft = len;
    char* dst = out.data();
    size_t dstLeft = out.size();
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
            break;  // cannot happen with the margin above
        if (errno == EINVAL) {  // incomplete sequence at the end: nothing
            srcLeft = 0;
            break;
        }
        // EILSEQ: skip one input unit (a UTF-8 character when encoding).
        size_t skip = 1;
        if (!std::strcmp(from, "UTF-8")) {
            const unsigned char c = static_cast<unsigned char>(*src);
            skip = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            if (skip > srcLeft)
                skip = srcLeft;
        }
        src += skip;
        srcLeft -= skip;
        if (replacement && dstLeft > std::strlen(replacement)) {
            const size_t n = std::strlen(replacement);
            std::memcpy(dst, replacement, n);
            dst += n;
            dstLeft -= n;
        }
    }
    iconv_close(cd);
    return QByteArray(out.data(), static_cast<qsizetype>(dst - out.data()));
}

} // namespace

QString GbkToQString(const char* text, size_t size)
{
    const size_t len = strnlen(text, size);
    // Plain ASCII reads the same in GBK: no converter needed.
    bool ascii = true;
    for (size_t i = 0; i < len && ascii; ++i)
        ascii = static_cast<unsigned char>(text[i]) < 0x80;
    if (ascii)
        return QString::fromLatin1(text, static_cast<qsizetype>(len));
    return QString::fromUtf8(Convert("UTF-8", "GBK", text, len, nullptr));
}

QByteArray QStringToGbk(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return Convert("GBK", "UTF-8", utf8.constData(), static_cast<size_t>(utf8.size()), "?");
}

void QStringToGbkField(const QString& text, char* field, size_t size)
{
    std::memset(field, 0, size);
    if (size == 0)
        return;
    const QByteArray gbk = QStringToGbk(text);
    // Walk whole characters so a double-byte one is never split.
    size_t used = 0;
    while (used < static_cast<size_t>(gbk.size())) {
        const size_t step = static_cast<unsigned char>(gbk[used]) >= 0x81 ? 2 : 1;
        if (used + step > size - 1)
            break;
        used += step;
    }
    std::memcpy(field, gbk.constData(), used);
}
