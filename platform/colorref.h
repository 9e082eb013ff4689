#pragma once
// Colour values as the drawing code stores them: 0x00BBGGRR, with
// CLR_DEFAULT standing for "the owner's own colour".

#include <QColor>
#include <cstdint>

using COLORREF = uint32_t;

constexpr COLORREF CLR_DEFAULT = 0xFF000000u;

constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

inline QColor QColorFromRef(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF RefFromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }
