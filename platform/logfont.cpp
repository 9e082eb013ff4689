/*
 * Converts between the stored font record and QFont, decoding and encoding the face name as GBK.
 * It also gives records byte equality and a hash, so they can key font caches.
 */
#include "logfont.h"

#include "gbk.h"

#include <QApplication>
#include <cmath>
#include <cstring>

bool operator==(const LOGFONT& a, const LOGFONT& b)
{
    // Bytes after the face name's NUL count too, so two records naming the same face can still
    // compare unequal.
    return std::memcmp(&a, &b, sizeof(LOGFONT)) == 0;
}

size_t HashLogFont(const LOGFONT& lf)
{
    // FNV-1a over the record's bytes.
    const auto* p = reinterpret_cast<const unsigned char*>(&lf);
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < sizeof(LOGFONT); ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return static_cast<size_t>(h);
}

QFont QFontFromLogFont(const LOGFONT& lf)
{
    // Starting from the application font lets anything the record does not set keep the
    // application's values.
    QFont font = QApplication::font();
    const QString face = GbkToQString(lf.lfFaceName);
    if (!face.isEmpty())
        font.setFamilies({face});
    // The sign is dropped: both -16 and 16 give a 16-pixel font.
    if (lf.lfHeight != 0)
        font.setPixelSize(std::abs(lf.lfHeight));
    // A weight of 0 or below reads as FW_NORMAL, and a weight above 1000 is capped at 1000.
    const int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::min(lf.lfWeight, 1000);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    return font;
}

LOGFONT LogFontFromQFont(const QFont& font)
{
    LOGFONT lf;
    if (font.pixelSize() > 0)
        lf.lfHeight = -font.pixelSize();
    else
        lf.lfHeight = -static_cast<int32_t>(std::lround(font.pointSizeF() * 96.0 / 72.0));
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    QStringToGbkField(font.family(), lf.lfFaceName);
    return lf;
}
