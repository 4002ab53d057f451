#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "ui/WindowHost.h"

// What the main window shares with its job threads and with library threads. Job threads
// hold it (not the window) so that it outlives the window: once the window detaches it,
// nothing is posted any more, and the window waits here for the job threads to end before
// its pages go away.
//
// It also carries work for the window thread (device events from library callbacks): the
// window runs that work only while no job holds the pages' stores.
class JobChannel {
public:
    explicit JobChannel(ui::IWindowHost* window) : m_window(window) {}

    // Any thread: posts to the window while it is attached; false afterwards.
    bool post(unsigned msg, uintptr_t wParam, intptr_t lParam);

    // Any thread: queues work for the window thread and wakes it with `wakeMessage`.
    void postWork(std::function<void()> work, unsigned wakeMessage);
    // Window thread: the oldest queued work, or an empty function.
    std::function<void()> takeWork();

    // The window thread counts a job thread in before starting it; the thread counts itself
    // out after its last post.
    void jobThreadStarting();
    void jobThreadEnded();

    // Window thread, as the window goes: posts stop, queued work is dropped, and this returns
    // once every job thread has ended (jobs never wait for the window, so this ends).
    void detachAndWait();

private:
    std::mutex m_mutex;
    std::condition_variable m_threadEnded;
    ui::IWindowHost* m_window;
    int m_threads = 0;
    std::deque<std::function<void()>> m_work;
};
