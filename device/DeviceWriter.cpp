/*
 * Runs posted writes one at a time in posting order, on a thread that post() starts on its first
 * call. Each job runs with the mutex released, while m_busy keeps it counted by pending() and
 * drain(). run() returns only when stop is set and the queue is empty, so the destructor's join
 * waits for every queued write.
 */
#include "device/DeviceWriter.h"

DeviceWriter::~DeviceWriter() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void DeviceWriter::post(std::function<void()> write) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(write));
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_one();
}

void DeviceWriter::drain() {
    std::unique_lock lock(m_mutex);
    m_drained.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

size_t DeviceWriter::pending() const {
    std::lock_guard lock(m_mutex);
    return m_queue.size() + (m_busy ? 1 : 0);
}

void DeviceWriter::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_queue.empty())
            return;  // stopping with nothing left to write
        std::function<void()> write = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        lock.unlock();
        write();
        lock.lock();
        m_busy = false;
        if (m_queue.empty())
            m_drained.notify_all();
    }
}
