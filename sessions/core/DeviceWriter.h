#pragma once
// A family's device writes, made in the order they were asked for on the family's device
// session, so the window that asks never waits for the device and the writes never run beside
// a job or read of the same family (they share the session's one device thread).
//
// post() and drain() may be called from any thread; drain() on the session's own thread
// returns at once (what was ahead of the caller has run). The destructor waits for what is
// queued.

#include <cstddef>
#include <functional>
#include <memory>

#include "sessions/core/DeviceSession.h"

class DeviceWriter {
public:
    // Writes on a session of its own (tests of a single model).
    DeviceWriter();
    // Writes on the family's session.
    explicit DeviceWriter(sessions::DeviceSession& session);
    ~DeviceWriter();
    DeviceWriter(const DeviceWriter&) = delete;
    DeviceWriter& operator=(const DeviceWriter&) = delete;

    // Queues one write and returns at once.
    void post(std::function<void()> write);
    // Returns when every write posted before the call has run.
    void drain();
    // Requests of the session queued and not yet finished.
    size_t pending() const;
    sessions::DeviceSession& session() const { return *m_session; }

private:
    std::unique_ptr<sessions::DeviceSession> m_own;
    sessions::DeviceSession* m_session;
};
