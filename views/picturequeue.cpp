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
    m_window = 2 * workers;
}

PictureQueue::~PictureQueue()
{
    m_pool.waitForDone();
}

QByteArray PictureQueue::Take(int index)
{
    if (index != m_taken || index >= m_count)
        return {};
    const int end = std::min(m_count, m_taken + m_window);
    for (int next = m_taken + static_cast<int>(m_pending.size()); next < end; ++next) {
        auto done = std::make_shared<std::promise<QByteArray>>();
        m_pending.push_back(done->get_future());
        m_pool.start([done, image = m_render(next), this] { done->set_value(m_encode(image)); });
        m_mostHeld = std::max(m_mostHeld, static_cast<int>(m_pending.size()));
    }
    QByteArray bytes = m_pending.front().get();
    m_pending.pop_front();
    ++m_taken;
    return bytes;
}
