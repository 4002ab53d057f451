// The generic device session: order, one thread at a time, replacing a queued request of the
// same setting, families that never wait for each other, bounded close and abandoned calls.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "sessions/core/DeviceSession.h"

using sessions::DeviceSession;
using sessions::Request;
using sessions::RequestEnd;
using namespace std::chrono_literals;

namespace {

// The window thread of a test: posted work waits here until the test runs it.
class FakeWindow {
public:
    sessions::WindowPoster poster() {
        return [this](std::function<void()> work) {
            std::lock_guard lock(m_mutex);
            m_work.push_back(std::move(work));
        };
    }
    // Runs what was posted so far; the number run.
    int runPosted() {
        int count = 0;
        for (;;) {
            std::function<void()> work;
            {
                std::lock_guard lock(m_mutex);
                if (m_work.empty())
                    return count;
                work = std::move(m_work.front());
                m_work.pop_front();
            }
            work();
            ++count;
        }
    }

private:
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_work;
};

// Holds device work until the test opens it.
class Gate {
public:
    void wait() {
        std::unique_lock lock(m_mutex);
        m_entered = true;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_open; });
    }
    void waitEntered() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_entered; });
    }
    void open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_open = false;
};

// Records what ran, in order, and whether two pieces of work were ever inside at once.
struct Log {
    std::mutex mutex;
    std::vector<std::string> ran;
    std::vector<std::pair<std::string, RequestEnd>> ended;
    std::atomic<int> depth{0};
    std::atomic<int> overlaps{0};

    Request request(std::string key, std::string label) {
        return {std::move(key),
                [this, label] {
                    if (depth.fetch_add(1) > 0)
                        ++overlaps;
                    {
                        std::lock_guard lock(mutex);
                        ran.push_back(label);
                    }
                    depth.fetch_sub(1);
                },
                [this, label](RequestEnd end) { ended.emplace_back(label, end); }};
    }
};

}  // namespace

TEST(DeviceSession, RunsRequestsInOrderOneAtATimeAndEndsEachOnTheWindowThread) {
    FakeWindow window;
    DeviceSession session("M72", window.poster());
    Log log;
    std::vector<std::thread> askers;
    for (int t = 0; t < 4; ++t)
        askers.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i)
                session.submit(log.request({}, std::to_string(t) + "/" + std::to_string(i)));
        });
    for (std::thread& asker : askers)
        asker.join();
    session.drain();
    EXPECT_EQ(log.overlaps.load(), 0) << "two requests ran at once";
    ASSERT_EQ(log.ran.size(), 100u) << "a request was dropped";
    // Each asker's requests ran in the order it made them.
    for (int t = 0; t < 4; ++t) {
        int last = -1;
        for (const std::string& label : log.ran)
            if (label.starts_with(std::to_string(t) + "/")) {
                const int i = std::stoi(label.substr(2));
                EXPECT_GT(i, last);
                last = i;
            }
    }
    EXPECT_TRUE(log.ended.empty()) << "ends are told on the window thread only";
    EXPECT_EQ(window.runPosted(), 100);
    EXPECT_EQ(log.ended.size(), 100u);
}

TEST(DeviceSession, AQueuedRequestOfTheSameSettingIsReplacedByTheLaterOneButARunningOneIsNot) {
    FakeWindow window;
    DeviceSession session("M72", window.poster());
    Log log;
    Gate gate;
    session.submit({"lighting", [&] { gate.wait(); }, {}});  // running: never replaced
    gate.waitEntered();
    session.submit(log.request("lighting", "mode 2"));
    session.submit(log.request("key 1/3", "key"));
    session.submit(log.request("lighting", "mode 4"));  // replaces "mode 2" in its place
    EXPECT_EQ(session.pending(), 3u);
    gate.open();
    session.drain();
    window.runPosted();
    EXPECT_EQ(log.ran, (std::vector<std::string>{"mode 4", "key"}));
    ASSERT_EQ(log.ended.size(), 3u);
    EXPECT_EQ(log.ended[0], std::make_pair(std::string("mode 2"), RequestEnd::Replaced));
    EXPECT_EQ(log.ended[1], std::make_pair(std::string("mode 4"), RequestEnd::Ran));
}

TEST(DeviceSession, FamiliesNeverWaitForEachOther) {
    DeviceSession m20("M20"), m72("M72");
    Gate slowImport;
    m20.post([&] { slowImport.wait(); });
    slowImport.waitEntered();
    std::atomic<bool> lightingWritten{false};
    m72.post([&] { lightingWritten = true; });
    m72.drain();
    EXPECT_TRUE(lightingWritten.load()) << "the M72 change waited for the M20 import";
    EXPECT_TRUE(m20.busy());
    slowImport.open();
    m20.drain();
    EXPECT_FALSE(m20.busy());
}

TEST(DeviceSession, DrainOnTheDeviceThreadReturnsAtOnceAndEventsFollowTheWorkAheadOfThem) {
    FakeWindow window;
    DeviceSession session("M41", window.poster());
    std::vector<std::string> order;
    bool onThread = false;
    session.post([&] {
        session.drain();  // a job that drains the writes ahead of it: they ran already
        onThread = session.onDeviceThread();
        order.push_back("write");
    });
    session.deliver([&] { order.push_back("device event"); });
    session.drain();
    EXPECT_TRUE(onThread);
    EXPECT_FALSE(session.onDeviceThread());
    EXPECT_EQ(order, std::vector<std::string>{"write"}) << "the event waits for the window thread";
    window.runPosted();
    EXPECT_EQ(order, (std::vector<std::string>{"write", "device event"}));
}

TEST(DeviceSession, CloseDrainsWhatIsQueuedWithinItsLimit) {
    FakeWindow window;
    DeviceSession session("K30", window.poster());
    Log log;
    for (int i = 0; i < 5; ++i)
        session.submit(log.request({}, std::to_string(i)));
    EXPECT_TRUE(session.close(2000ms));
    EXPECT_EQ(log.ran.size(), 5u) << "closing dropped queued work";
    EXPECT_EQ(session.abandonedThreads(), 0);
    // Usable again afterwards (a new thread).
    session.submit(log.request({}, "after"));
    session.drain();
    EXPECT_EQ(log.ran.back(), "after");
}

TEST(DeviceSession, ACallThatNeverReturnsIsAbandonedAndOwnsWhatItTouches) {
    FakeWindow window;
    DeviceSession session("M43", window.poster());
    auto gate = std::make_shared<Gate>();
    auto touched = std::make_shared<std::vector<int>>();  // owned by the work, not the test
    session.post([gate, touched] {
        gate->wait();
        touched->push_back(1);  // after the session gave up: still alive
    });
    gate->waitEntered();
    Log log;
    session.submit(log.request({}, "behind the hung call"));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(session.close(100ms));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
    EXPECT_EQ(session.abandonedThreads(), 1);
    window.runPosted();
    ASSERT_EQ(log.ended.size(), 1u);
    EXPECT_EQ(log.ended[0].second, RequestEnd::Refused) << "what never started is told so";
    EXPECT_TRUE(log.ran.empty());

    // The session goes on with a new thread while the old call still hangs.
    session.submit(log.request({}, "new"));
    session.drain();
    EXPECT_EQ(log.ran, std::vector<std::string>{"new"});

    std::weak_ptr<std::vector<int>> watch = touched;
    touched.reset();
    gate->open();  // the abandoned call returns late and finishes with its own objects
    for (int i = 0; i < 200 && !watch.expired(); ++i)
        std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(watch.expired()) << "the abandoned thread never ended";
}
