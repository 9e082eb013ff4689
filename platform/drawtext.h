#pragma once
// Text drawing by the classic DrawText format flags: the flags keep their
// values and map to Qt alignment, single-line/word-wrap and end elision
// with "...".

#include <QFontMetrics>
#include <QRect>
#include <QString>
#include <cstdint>

class QPainter;

constexpr uint32_t DT_TOP = 0x0000;
constexpr uint32_t DT_LEFT = 0x0000;
constexpr uint32_t DT_CENTER = 0x0001;
constexpr uint32_t DT_RIGHT = 0x0002;
constexpr uint32_t DT_VCENTER = 0x0004;
constexpr uint32_t DT_BOTTOM = 0x0008;
constexpr uint32_t DT_WORDBREAK = 0x0010;
constexpr uint32_t DT_SINGLELINE = 0x0020;
constexpr uint32_t DT_NOPREFIX = 0x0800;
constexpr uint32_t DT_END_ELLIPSIS = 0x8000;

// Qt alignment and text flags for a format.
int QtTextFlagsFromFormat(uint32_t format);

// The text as it fits into `width` pixels: with DT_END_ELLIPSIS and a
// single line, cut at the end and followed by "..." when too wide.
QString ElideForFormat(const QString& text, uint32_t format, int width, const QFontMetrics& fm);

// Top-left corner of one line of text `textWidth` pixels wide placed in the
// rectangle by the format's alignment.
QPoint SingleLineTopLeft(const QRect& rect, uint32_t format, int textWidth, const QFontMetrics& fm);

// Draws the text into the rectangle (right and bottom exclusive, as the
// rectangle's width and height say) with the painter's font and pen; fm
// are the metrics of that font.
void DrawTextFormatted(QPainter& painter, const QRect& rect, const QString& text, uint32_t format,
                       const QFontMetrics& fm);
