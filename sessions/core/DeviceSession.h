#pragma once
// The one owner of a device family's work: a single device thread through which every call of
// that family's library goes (reads, jobs, direct writes, macro operations, profile switches,
// the removal probe's reopen), and a queue of requests in front of it.
//
// - A request made while the session is busy waits behind what is ahead of it; nothing is
//   dropped. Two queued (not yet started) requests with the same key keep only the later one:
//   it runs in the earlier one's place in the queue.
// - Every request ends on the window thread: its `ended` runs through the poster once its work
//   ran, or was replaced by a later request of the same key.
// - Library callbacks arrive on the library's own thread; `deliver` hands the event to the
//   session, which passes it on to the window thread after the work ahead of it.
// - Closing waits a bounded time for the queue to empty. A device call that does not return
//   by then is abandoned: the thread is detached and keeps what it touches alive through the
//   shared state it owns (work items own their objects the same way), and the session can be
//   used again with a fresh thread.
//
// Each family has its own session, so families never wait for each other.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace sessions {

// Runs work on the window thread, from any thread. Empty: nothing is posted (no window).
using WindowPoster = std::function<void(std::function<void()>)>;

// What ended a request, told to its `ended` on the window thread.
enum class RequestEnd {
    Ran,       // its work ran on the device thread
    Replaced,  // a later request of the same key took its place before it started
    Refused,   // the session was closed before it started
};

struct Request {
    // Requests of one setting share a key ("lighting", "key 1/3"); empty: never replaced.
    std::string key;
    // The device work, on the session's device thread. It captures by value (or by shared
    // ownership) everything it touches: an abandoned thread may run it after its caller left.
    std::function<void()> work;
    // On the window thread, after the work (or instead of it).
    std::function<void(RequestEnd)> ended;
};

class DeviceSession {
public:
    static constexpr std::chrono::milliseconds kDefaultDrainLimit{2000};

    explicit DeviceSession(std::string name, WindowPoster poster = {});
    ~DeviceSession();  // closes with the default limit
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    const std::string& name() const { return m_name; }
    // Where ended requests and events go; any thread. An empty poster drops them.
    void setPoster(WindowPoster poster);

    // Any thread: queues the request behind the work ahead of it (or in the place of a queued
    // request of the same key) and returns at once.
    void submit(Request request);
    // Shorthand for keyless work with no end to tell.
    void post(std::function<void()> work) { submit({{}, std::move(work), {}}); }
    // Runs `work` on the device thread after what is ahead of it and returns when it ran (at
    // once on the device thread). For the few callers that need a device answer before they
    // can go on (the macro screens' placing of a macro); false when the session was closed.
    bool runAndWait(std::function<void()> work);
    // Library thread (or any): the event runs on the window thread after the work queued so far.
    void deliver(std::function<void()> onWindowThread);

    // Requests queued or running.
    size_t pending() const;
    bool busy() const { return pending() > 0; }
    // True on this session's device thread.
    bool onDeviceThread() const;
    // Returns when everything submitted before the call has run. On the device thread it
    // returns at once: what was ahead of the caller has run already.
    void drain();

    // Stops taking requests, waits up to `limit` for the queue to empty, and ends the thread.
    // True when it drained; false when a call did not return and the thread was abandoned.
    // Requests that never started end as Refused. The session takes requests again afterwards
    // (with a new thread).
    bool close(std::chrono::milliseconds limit = kDefaultDrainLimit);
    // Threads this session abandoned so far.
    int abandonedThreads() const;

private:
    struct State;
    std::shared_ptr<State> currentState() const;

    const std::string m_name;
    mutable std::mutex m_stateMutex;
    std::shared_ptr<State> m_state;  // replaced after an abandon
    int m_abandoned = 0;
};

}  // namespace sessions
