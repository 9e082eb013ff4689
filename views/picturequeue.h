#pragma once
// Pictures of a document made a few ahead of their use: each is rendered
// on the calling thread, in order, and encoded on worker threads while the
// next ones are rendered; they are taken in order. Only the pictures
// rendered and not yet taken are held (twice the number of workers at
// most), however many the document has.

#include <QByteArray>
#include <QImage>
#include <QThreadPool>
#include <deque>
#include <functional>
#include <future>

class PictureQueue {
public:
    using Render = std::function<QImage(int index)>;
    using Encode = std::function<QByteArray(const QImage& image)>;

    // `count` pictures; `workers` encoding threads (0: as many as the
    // machine has cores, at most 4).
    PictureQueue(int count, Render render, Encode encode, int workers = 0);
    // Waits for the encodings under way.
    ~PictureQueue();
    PictureQueue(const PictureQueue&) = delete;
    PictureQueue& operator=(const PictureQueue&) = delete;

    // Picture `index` encoded, rendering the next ones as far as the queue
    // holds. Pictures are taken once each, in order: any other index, or
    // one past the count, gives empty bytes. A render or an encoding that
    // throws gives empty bytes too and stops the queue: the encodings not
    // begun are dropped, those under way are waited for, and every later
    // picture is empty.
    QByteArray Take(int index);

    // The most pictures that were rendered and not yet taken at a time.
    int MostHeld() const { return m_mostHeld; }

private:
    const int m_count;
    const Render m_render;
    const Encode m_encode;
    QThreadPool m_pool;
    int m_window = 0;  // the most pictures held
    std::deque<std::future<QByteArray>> m_pending;  // pictures m_taken, m_taken + 1, ...
    int m_taken = 0;
    int m_mostHeld = 0;
    bool m_stopped = false;
};
