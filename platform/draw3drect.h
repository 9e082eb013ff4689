#pragma once
// The classic one-pixel 3-D frame: top and left edges in one colour,
// bottom and right edges in the other.

#include <QRect>

#include "colorref.h"

class QPainter;

void Draw3dRect(QPainter& painter, const QRect& rect, COLORREF topLeft, COLORREF bottomRight);
