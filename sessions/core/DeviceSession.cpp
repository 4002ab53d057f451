#include "sessions/core/DeviceSession.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace sessions {

// Everything the device thread touches. The thread holds it by shared ownership, so an
// abandoned thread never outlives it.
struct DeviceSession::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Request> queue;
    WindowPoster poster;
    bool running = false;   // a request's work is on the device thread
    bool stopping = false;  // the thread ends once the queue is empty
    bool refusing = false;  // close() is under way: nothing new is taken
    bool hasThread = false;
    std::thread::id threadId;
    uint64_t submitted = 0;  // requests taken so far
    uint64_t finished = 0;   // requests done (ran or replaced) so far

    void tell(const Request& request, RequestEnd end) {
        // Under the lock: the poster may be replaced meanwhile.
        if (request.ended && poster)
            poster([ended = request.ended, end] { ended(end); });
    }

    static void run(const std::shared_ptr<State>& self) {
        std::unique_lock lock(self->mutex);
        for (;;) {
            self->wake.wait(lock, [&] { return self->stopping || !self->queue.empty(); });
            if (self->queue.empty())
                break;
            Request request = std::move(self->queue.front());
            self->queue.pop_front();
            self->running = true;
            lock.unlock();
            if (request.work)
                request.work();
            lock.lock();
            self->running = false;
            ++self->finished;
            self->tell(request, RequestEnd::Ran);
            self->idle.notify_all();
        }
        self->hasThread = false;
        self->idle.notify_all();
    }
};

DeviceSession::DeviceSession(std::string name, WindowPoster poster)
    : m_name(std::move(name)), m_state(std::make_shared<State>()) {
    m_state->poster = std::move(poster);
}

DeviceSession::~DeviceSession() {
    close();
}

std::shared_ptr<DeviceSession::State> DeviceSession::currentState() const {
    std::lock_guard lock(m_stateMutex);
    return m_state;
}

void DeviceSession::setPoster(WindowPoster poster) {
    std::shared_ptr<State> state = currentState();
    std::lock_guard lock(state->mutex);
    state->poster = std::move(poster);
}

void DeviceSession::submit(Request request) {
    std::shared_ptr<State> state = currentState();
    std::lock_guard lock(state->mutex);
    if (state->refusing) {
        state->tell(request, RequestEnd::Refused);
        return;
    }
    ++state->submitted;
    if (!request.key.empty()) {
        for (Request& queued : state->queue) {
            if (queued.key != request.key)
                continue;
            // The later value takes the earlier one's place; the earlier one ends here.
            std::swap(queued, request);
            ++state->finished;
            state->tell(request, RequestEnd::Replaced);
            state->idle.notify_all();
            return;
        }
    }
    state->queue.push_back(std::move(request));
    if (!state->hasThread) {
        state->hasThread = true;
        state->stopping = false;
        std::thread thread([state] { State::run(state); });
        state->threadId = thread.get_id();
        thread.detach();  // it owns `state`; close() waits for it through `idle`
    }
    state->wake.notify_one();
}

void DeviceSession::deliver(std::function<void()> onWindowThread) {
    // As a request of its own, so it reaches the window after the work queued before it.
    submit({{}, {}, [event = std::move(onWindowThread)](RequestEnd end) {
                if (end == RequestEnd::Ran)
                    event();
            }});
}

bool DeviceSession::runAndWait(std::function<void()> work) {
    if (onDeviceThread()) {
        work();
        return true;
    }
    struct Done {
        std::mutex mutex;
        std::condition_variable changed;
        bool ran = false;
        bool ended = false;
    };
    auto done = std::make_shared<Done>();
    std::shared_ptr<State> state = currentState();
    {
        std::lock_guard lock(state->mutex);
        if (state->refusing)
            return false;
    }
    // The end is told from the device thread itself, not through the window.
    submit({{},
            [done, work = std::move(work)] {
                work();
                std::lock_guard lock(done->mutex);
                done->ran = done->ended = true;
                done->changed.notify_all();
            },
            {}});
    std::unique_lock lock(done->mutex);
    done->changed.wait(lock, [&] { return done->ended; });
    return done->ran;
}

size_t DeviceSession::pending() const {
    std::shared_ptr<State> state = currentState();
    std::lock_guard lock(state->mutex);
    return state->queue.size() + (state->running ? 1 : 0);
}

bool DeviceSession::onDeviceThread() const {
    std::shared_ptr<State> state = currentState();
    std::lock_guard lock(state->mutex);
    return state->hasThread && state->threadId == std::this_thread::get_id();
}

void DeviceSession::drain() {
    if (onDeviceThread())
        return;
    std::shared_ptr<State> state = currentState();
    std::unique_lock lock(state->mutex);
    const uint64_t target = state->submitted;
    state->idle.wait(lock, [&] { return state->finished >= target; });
}

bool DeviceSession::close(std::chrono::milliseconds limit) {
    std::shared_ptr<State> state = currentState();
    std::unique_lock lock(state->mutex);
    state->refusing = true;
    state->stopping = true;
    state->wake.notify_all();
    const bool drained = state->idle.wait_for(lock, limit, [&] { return !state->hasThread; });
    if (drained) {
        state->refusing = false;
        return true;
    }
    // A call that does not return: what never started is refused, and the thread is left to
    // its call with the old state. The session goes on with a fresh one.
    std::deque<Request> refused;
    refused.swap(state->queue);
    for (const Request& request : refused)
        state->tell(request, RequestEnd::Refused);
    auto fresh = std::make_shared<State>();
    fresh->poster = std::exchange(state->poster, nullptr);  // the old thread, back late, tells nobody
    lock.unlock();
    std::lock_guard stateLock(m_stateMutex);
    m_state = std::move(fresh);
    ++m_abandoned;
    return false;
}

int DeviceSession::abandonedThreads() const {
    std::lock_guard lock(m_stateMutex);
    return m_abandoned;
}

}  // namespace sessions
