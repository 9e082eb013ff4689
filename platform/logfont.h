#pragma once
// Conversion of the stored 60-byte font description (logfontrecord.h) to
// and from QFont.

#include <QFont>
#include <cstdint>

#include "logfontrecord.h"

// Byte-wise equality (the face name's bytes after its NUL included).
bool operator==(const LOGFONT& a, const LOGFONT& b);
inline bool operator!=(const LOGFONT& a, const LOGFONT& b) { return !(a == b); }

// Hash over the 60 bytes, for font caches.
size_t HashLogFont(const LOGFONT& lf);

// A screen font for the description: pixel size from the height (0 keeps the
// application font's size), weight, italic, underline, strike-out and face.
QFont QFontFromLogFont(const LOGFONT& lf);

// The description of a font; the height is negative pixels (point sizes are
// taken at 96 pixels per inch).
LOGFONT LogFontFromQFont(const QFont& font);
