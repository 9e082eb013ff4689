#pragma once
// Image lists made from a strip: equal-width images side by side, one
// colour standing for transparent.

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>

// The strip at `path` cut into images `imageWidth` pixels wide (a last
// partial image is dropped), pixels of `maskColor` made transparent.
QList<QPixmap> LoadImageList(const QString& path, int imageWidth, const QColor& maskColor);
