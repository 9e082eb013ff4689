/*
 * These tests cover EncodePicturePng and PictureQueue. For the encoder, an all-grey RGB32 picture
 * must be stored as PNG colour type 0, and a single non-grey pixel must switch it to type 2. In
 * both cases decoding must give back every pixel. PictureQueue takes a picture count, a render
 * callback, an encode callback and a worker count. Take(i) hands out the encoded bytes in index
 * order. Rendering must stay on the calling thread, no more than twice the worker count ahead of
 * the last Take. An exception thrown while encoding stops the queue, and one thrown while
 * rendering empties the pictures it reaches.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QThread>
#include <atomic>
#include <new>

#include "picturequeue.h"
#include "pngencode.h"

namespace {

// A noisy grey picture, as a photograph is.
QImage GreyPicture(int seed)
{
    QImage image(640, 480, QImage::Format_RGB32);
    // The seed is mixed into the starting state, so each seed gives a different but repeatable
    // picture.
    uint32_t state = static_cast<uint32_t>(seed) * 2654435761u + 1;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            // The ramp (x + y) / 5 reaches at most (639 + 479) / 5 = 223, and the top four bits of
            // the state add at most 15. So g stays within 0..238 and never needs clipping.
            const int g = (x + y) / 5 + static_cast<int>(state >> 28);
            row[x] = qRgb(g, g, g);
        }
    }
    return image;
}

// The colour type of a PNG file's header: 0 grey, 2 RGB.
int ColourType(const QByteArray& png)
{
    // Byte 25 is the colour type: 8 bytes of signature, then the IHDR chunk's length, type, width
    // and height (4 bytes each) and its bit depth (1 byte). Anything shorter gives -1.
    return png.size() > 25 ? static_cast<uint8_t>(png[25]) : -1;
}

}  // namespace

TEST(PicturePng, GreyPicturesAreStoredGreyAndColouredOnesInColourWithEveryPixelKept)
{
    QImage marked = GreyPicture(1);
    // The odd pixel sits last, so the encoder has to scan the whole picture before it can choose
    // grey.
    marked.setPixel(639, 479, qRgb(0, 0, 255));  // one blue pixel, the last one
    QImage nearlyGrey = GreyPicture(2);
    // This pixel is off grey by one unit of blue, so an almost-grey pixel must still force colour.
    nearlyGrey.setPixel(0, 0, qRgb(10, 10, 11));
    const struct {
        const char* name;
        QImage image;
        int colourType;
    } cases[] = {{"grey", GreyPicture(0), 0}, {"one blue pixel", marked, 2}, {"one tinted pixel", nearlyGrey, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray png = EncodePicturePng(c.image);
        ASSERT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
        EXPECT_EQ(ColourType(png), c.colourType);
        const QImage back = QImage::fromData(png, "PNG");
        // The decoded picture is converted back to RGB32 first, because a grey PNG may decode into
        // another format.
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), c.image);
    }
    EXPECT_TRUE(EncodePicturePng(QImage()).isEmpty());
    // Grayscale8 input also gives empty bytes, just like a null image.
    EXPECT_TRUE(EncodePicturePng(GreyPicture(0).convertToFormat(QImage::Format_Grayscale8)).isEmpty());
}

TEST(PictureQueue, PicturesComeInOrderWithFewHeldAndRenderedOnTheCallingThread)
{
    const int count = 40;
    std::atomic<int> encoded{0};
    int rendered = 0;
    QThread* const caller = QThread::currentThread();
    bool renderedElsewhere = false;
    PictureQueue queue(
        count,
        [&](int i) {
            // Index order is checked here, and a plain int is enough because rendering must stay
            // on the calling thread. Encoding is counted in an atomic instead.
            EXPECT_EQ(i, rendered++);
            renderedElsewhere = renderedElsewhere || QThread::currentThread() != caller;
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(qRgb(i, i, i));
            return image;
        },
        [&](const QImage& image) {
            ++encoded;
            // The grey level is returned as the single byte, so Take(i) can check it got picture
            // i.
            return QByteArray(1, static_cast<char>(qRed(image.pixel(0, 0))));
        },
        3);
    for (int i = 0; i < count; ++i) {
        const QByteArray bytes = queue.Take(i);
        ASSERT_EQ(bytes.size(), 1);
        EXPECT_EQ(static_cast<uint8_t>(bytes[0]), i);
        // With 3 workers, rendering may run at most 6 pictures ahead of the one just taken.
        EXPECT_LE(rendered, i + 6);  // twice the workers ahead at most
    }
    EXPECT_EQ(rendered, count);
    EXPECT_EQ(encoded, count);
    EXPECT_FALSE(renderedElsewhere);
    EXPECT_EQ(queue.MostHeld(), 6);
    // A Take past the count returns empty bytes.
    EXPECT_TRUE(queue.Take(count).isEmpty());
}

TEST(PictureQueue, PictureTakenOutOfOrderIsEmpty)
{
    PictureQueue queue(
        3, [](int) { return QImage(1, 1, QImage::Format_RGB32); }, [](const QImage&) { return QByteArray("x"); }, 1);
    // A Take out of order gives empty bytes but uses nothing up: picture 0 is still there
    // afterwards. A second Take(0) is empty, and then picture 1 comes normally.
    EXPECT_TRUE(queue.Take(1).isEmpty());
    EXPECT_EQ(queue.Take(0), "x");
    EXPECT_TRUE(queue.Take(0).isEmpty());
    EXPECT_EQ(queue.Take(1), "x");
}

TEST(PictureQueue, EncodingThatThrowsStopsTheQueueAndLeavesEveryLaterPictureEmpty)
{
    const int count = 40;
    std::atomic<int> begun{0};
    PictureQueue queue(
        count, [](int i) { return QImage(1, 1 + i, QImage::Format_RGB32); },
        [&](const QImage& image) {
            ++begun;
            if (image.height() == 1 + 5)
                throw std::bad_alloc();
            return QByteArray("x");
        },
        3);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(queue.Take(i), "x") << i;
    EXPECT_TRUE(queue.Take(5).isEmpty());
    // Nothing runs on once the failure is known.
    const int atStop = begun;
    // At most the 5 good pictures and 6 more held ahead can have begun encoding, 11 in all.
    EXPECT_LE(atStop, 5 + 6);
    for (int i = 6; i < count; ++i)
        EXPECT_TRUE(queue.Take(i).isEmpty()) << i;
    // The later Takes start no new encodings.
    EXPECT_EQ(begun, atStop);
}

TEST(PictureQueue, RenderThatThrowsGivesAnEmptyPicture)
{
    PictureQueue queue(
        3,
        [](int i) {
            if (i == 1)
                throw std::bad_alloc();
            return QImage(1, 1, QImage::Format_RGB32);
        },
        [](const QImage&) { return QByteArray("x"); }, 1);
    // With one worker, picture 1 is rendered during Take(0), and its throw leaves picture 0 empty
    // as well.
    EXPECT_TRUE(queue.Take(0).isEmpty());  // picture 1 is rendered ahead, with picture 0
    EXPECT_TRUE(queue.Take(1).isEmpty());
}
