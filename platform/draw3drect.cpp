/*
 * The frame lies inside the rectangle. The top and left edges stop one pixel short, so the
 * bottom-right colour owns the top-right and bottom-left corners.
 */
#include "draw3drect.h"

#include <QPainter>

void Draw3dRect(QPainter& painter, const QRect& rect, COLORREF topLeft, COLORREF bottomRight)
{
    if (rect.isEmpty())
        return;
    const QColor tl = QColorFromRef(topLeft);
    const QColor br = QColorFromRef(bottomRight);
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width() - 1, 1), tl);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height() - 1), tl);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), br);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), br);
}
