/*
 * Maps the classic format flags onto Qt. Multi-line text goes through QPainter's flag-based
 * drawing. Single-line text is elided, placed by hand from the font's height and advance, and
 * clipped only when it overflows.
 */
#include "drawtext.h"

#include <QPainter>

int QtTextFlagsFromFormat(uint32_t format)
{
    int flags = 0;
    // Centre is tested before right, so centre wins when both flags are set.
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        if (format & DT_VCENTER)
            flags |= Qt::AlignVCenter;
        else if (format & DT_BOTTOM)
            flags |= Qt::AlignBottom;
        else
            flags |= Qt::AlignTop;
    } else {
        // Without DT_SINGLELINE the vertical flags are ignored, and the text starts at the top.
        flags |= Qt::AlignTop;
        if (format & DT_WORDBREAK)
            flags |= Qt::TextWordWrap;
    }
    return flags;
}

QString ElideForFormat(const QString& text, uint32_t format, int width, const QFontMetrics& fm)
{
    if (!(format & DT_END_ELLIPSIS) || !(format & DT_SINGLELINE) || text.isEmpty())
        return text;
    if (fm.horizontalAdvance(text) <= width)
        return text;
    static const QString dots = QStringLiteral("...");
    // Longest prefix that still fits with the dots; at least the dots.
    int lo = 0, hi = static_cast<int>(text.size()) - 1;
    while (lo < hi) {
        // Rounding mid up makes lo = mid always advance, so the loop ends; lo of 0 means only the
        // dots fit.
        const int mid = (lo + hi + 1) / 2;
        if (fm.horizontalAdvance(text.left(mid) + dots) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    int n = lo;
    // A cut inside a surrogate pair drops the lone high half.
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n) + dots;
}

QPoint SingleLineTopLeft(const QRect& rect, uint32_t format, int textWidth, const QFontMetrics& fm)
{
    int x = rect.left();
    // The offsets truncate and may be negative: a 120-pixel text in a 100-pixel rectangle,
    // centred, starts 10 pixels left of it.
    if (format & DT_CENTER)
        x += (rect.width() - textWidth) / 2;
    else if (format & DT_RIGHT)
        x += rect.width() - textWidth;
    int y = rect.top();
    if (format & DT_VCENTER)
        y += (rect.height() - fm.height()) / 2;
    else if (format & DT_BOTTOM)
        y = rect.top() + rect.height() - fm.height();
    return {x, y};
}

void DrawTextFormatted(QPainter& painter, const QRect& rect, const QString& text, uint32_t format,
                       const QFontMetrics& fm)
{
    if (text.isEmpty())
        return;
    const QString shown = ElideForFormat(text, format, rect.width(), fm);
    if (!(format & DT_SINGLELINE)) {
        painter.drawText(rect, QtTextFlagsFromFormat(format), shown);
        return;
    }
    // One line: placed by its advance and the font's height, clipped only
    // when it does not fit.
    const int width = fm.horizontalAdvance(shown);
    const QPoint at = SingleLineTopLeft(rect, format, width, fm);
    const bool fits = width <= rect.width() && fm.height() <= rect.height();
    // The painter state is saved and restored around the clip, so the caller's clip is unchanged
    // afterwards.
    if (!fits) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    // drawText at a point takes the baseline, so the ascent is added to the top.
    painter.drawText(QPoint(at.x(), at.y() + fm.ascent()), shown);
    if (!fits)
        painter.restore();
}
