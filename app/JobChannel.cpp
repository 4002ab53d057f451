/*
 * One mutex guards the window pointer and both work queues, so posting threads and the window
 * thread agree on whether the window is attached. Work is queued before its wake message is
 * posted, so the window's take finds it waiting. Once detach clears the pointer, posts return
 * false and new work is not queued.
 */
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

void JobChannel::postSessionWork(std::function<void()> work, unsigned wakeMessage) {
    std::lock_guard lock(m_mutex);
    if (!m_window)
        return;
    m_sessionWork.push_back(std::move(work));
    m_window->PostMessage(wakeMessage, 0, 0);
}

std::function<void()> JobChannel::takeSessionWork() {
    std::lock_guard lock(m_mutex);
    if (m_sessionWork.empty())
        return {};
    std::function<void()> work = std::move(m_sessionWork.front());
    m_sessionWork.pop_front();
    return work;
}

// The queues are swapped into locals declared before the lock, so the dropped functions are
// destroyed after the lock is released and their destructors run unlocked.
void JobChannel::detach() {
    std::deque<std::function<void()>> dropped, droppedSession;
    std::lock_guard lock(m_mutex);
    m_window = nullptr;
    dropped.swap(m_work);
    droppedSession.swap(m_sessionWork);
}
