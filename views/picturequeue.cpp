/*
 * Take does all the scheduling on the caller's thread. It tops up m_pending with futures for the
 * pictures after m_taken, up to m_window ahead, rendering each one before handing its encoding to
 * m_pool. It then blocks on the front future. A worker shares only its promise with Take. Any
 * exception sets m_stopped, which ends the queue for good.
 */
#include "picturequeue.h"

#include <QThread>
#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr int kMostWorkers = 4;

}  // namespace

PictureQueue::PictureQueue(int count, Render render, Encode encode, int workers)
    : m_count(count), m_render(std::move(render)), m_encode(std::move(encode))
{
    if (workers <= 0)
        workers = std::clamp(QThread::idealThreadCount(), 1, kMostWorkers);
    m_pool.setMaxThreadCount(workers);
    // With 4 workers, at most 8 pictures are rendered and not yet taken.
    m_window = 2 * workers;
}

PictureQueue::~PictureQueue()
{
    m_pool.waitForDone();
}

QByteArray PictureQueue::Take(int index)
{
    if (m_stopped || index != m_taken || index >= m_count)
        return {};
    try {
        const int end = std::min(m_count, m_taken + m_window);
        // Starts after the last picture already queued. With m_taken 3 and two pending, rendering
        // resumes at 5.
        for (int next = m_taken + static_cast<int>(m_pending.size()); next < end; ++next) {
            auto done = std::make_shared<std::promise<QByteArray>>();
            m_pending.push_back(done->get_future());
            // An exception must not leave a worker: the pool would end the
            // program. It goes to the picture's taker instead.
            m_pool.start([done, image = m_render(next), this] {
                try {
                    done->set_value(m_encode(image));
                } catch (...) {
                    done->set_exception(std::current_exception());
                }
            });
            m_mostHeld = std::max(m_mostHeld, static_cast<int>(m_pending.size()));
        }
        // get rethrows a worker's exception into the catch below.
        QByteArray bytes = m_pending.front().get();
        m_pending.pop_front();
        ++m_taken;
        return bytes;
    } catch (...) {
        m_stopped = true;
        // clear drops encodings not yet begun. waitForDone lets the running ones finish before
        // their futures are dropped.
        m_pool.clear();
        m_pool.waitForDone();
        m_pending.clear();
        return {};
    }
}
