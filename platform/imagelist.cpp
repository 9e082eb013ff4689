/*
 * Cuts a strip into equal-width slices from left to right and clears every pixel whose RGB matches
 * the mask to fully transparent, whatever its alpha. A 50-pixel strip with imageWidth 16 gives
 * three images and drops the last 2 columns.
 */
#include "imagelist.h"

#include <QImage>

QList<QPixmap> LoadImageList(const QString& path, int imageWidth, const QColor& maskColor)
{
    QList<QPixmap> images;
    const QImage strip = QImage(path).convertToFormat(QImage::Format_ARGB32);
    if (strip.isNull() || imageWidth <= 0)
        return images;
    const QRgb mask = maskColor.rgb();
    for (int x = 0; x + imageWidth <= strip.width(); x += imageWidth) {
        QImage image = strip.copy(x, 0, imageWidth, strip.height());
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int i = 0; i < image.width(); ++i)
                if ((line[i] & 0xFFFFFF) == (mask & 0xFFFFFF))
                    line[i] = 0;
        }
        images.append(QPixmap::fromImage(image));
    }
    return images;
}
