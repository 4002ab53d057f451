#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "ui/WindowHost.h"

// What the main window shares with the device sessions and library threads. They hold it
// (not the window) so that it outlives the window: once the window detaches it, nothing is
// posted any more.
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

    // Any thread: work the window runs as soon as it takes `wakeMessage` (the device
    // sessions' ended requests and events); and the window thread's side.
    void postSessionWork(std::function<void()> work, unsigned wakeMessage);
    std::function<void()> takeSessionWork();

    // Window thread, as the window goes: posts stop and queued work is dropped.
    void detach();

private:
    std::mutex m_mutex;
    ui::IWindowHost* m_window;
    std::deque<std::function<void()>> m_work;
    std::deque<std::function<void()>> m_sessionWork;
};
