#pragma once
// PNG files of rendered pictures for documents, made to be quick: 8-bit
// grey when no pixel has colour, 24-bit RGB otherwise; every row with the
// Up filter (no search for a filter per row) and light compression.
// Callable from any thread.

#include <QByteArray>
#include <QImage>

// The PNG file of a 32-bit image (QImage::Format_RGB32); empty when it
// cannot be made.
QByteArray EncodePicturePng(const QImage& image);
