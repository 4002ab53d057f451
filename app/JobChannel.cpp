#include "app/JobChannel.h"

bool JobChannel::post(unsigned msg, uintptr_t wParam, intptr_t lParam) {
    // Under the lock, so the window cannot detach (and then go) halfway through a post.
    std::lock_guard lock(m_mutex);
    return m_window && m_window->PostMessage(msg, wParam, lParam);
}

void JobChannel::postWork(std::function<void()> work, unsigned wakeMessage) {
    std::lock_guard lock(m_mutex);
    if (!m_window)
        return;
    m_work.push_back(std::move(work));
    m_window->PostMessage(wakeMessage, 0, 0);
}

std::function<void()> JobChannel::takeWork() {
    std::lock_guard lock(m_mutex);
    if (m_work.empty())
        return {};
    std::function<void()> work = std::move(m_work.front());
    m_work.pop_front();
    return work;
}

void JobChannel::jobThreadStarting() {
    std::lock_guard lock(m_mutex);
    ++m_threads;
}

void JobChannel::jobThreadEnded() {
    {
        std::lock_guard lock(m_mutex);
        --m_threads;
    }
    m_threadEnded.notify_all();
}

void JobChannel::detachAndWait() {
    std::deque<std::function<void()>> dropped;
    std::unique_lock lock(m_mutex);
    m_window = nullptr;
    dropped.swap(m_work);
    m_threadEnded.wait(lock, [&] { return m_threads == 0; });
}
