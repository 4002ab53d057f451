#pragma once
// One background thread that makes a family's device writes in the order they were asked
// for, so the window that asks never waits for the device. A job of the same family first
// drains the writer, so a read-all or a commit never interleaves with a queued write.
//
// post() and drain() may be called from any thread; writes run one at a time on the
// writer's own thread. The destructor runs what is queued, then stops the thread.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class DeviceWriter {
public:
    DeviceWriter() = default;
    ~DeviceWriter();
    DeviceWriter(const DeviceWriter&) = delete;
    DeviceWriter& operator=(const DeviceWriter&) = delete;

    // Queues one write and returns at once.
    void post(std::function<void()> write);
    // Returns when every write posted before the call has run.
    void drain();
    // Writes posted and not yet finished.
    size_t pending() const;

private:
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_drained;
    std::deque<std::function<void()>> m_queue;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;  // started by the first post
};
