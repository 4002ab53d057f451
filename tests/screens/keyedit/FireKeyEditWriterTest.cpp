// The fire key editor hands its device writes to the page's writer thread: the window thread
// goes on editing while the writer sends copies, in order. Runs under ThreadSanitizer.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "KeyEditFixture.h"
#include "screens/keyedit/FireKeyEdit.h"
#include "ui/Edit.h"

using namespace testing_support;

namespace {

// One background thread that runs posted work in order, like a page's device writer.
class Writer {
public:
    // The thread is the last member, so it starts only after the mutex, condition variable, queue
    // and flags it uses are built; the destructor joins it before any of them are destroyed.
    Writer() : m_thread([this] { run(); }) {}
    // The stop flag is set under the lock and then the thread is joined. run() returns only once
    // the queue is empty, so anything still queued runs before the writer goes away.
    ~Writer() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    void post(std::function<void()> work) {
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(work));
        }
        m_wake.notify_one();
    }
    // Both checks are needed. A job is popped before it runs, so an empty queue alone could report
    // idle while the last device write is still in progress.
    bool idle() {
        std::lock_guard lock(m_mutex);
        return m_queue.empty() && !m_busy;
    }

private:
    void run() {
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(m_mutex);
                // Wakes on a stop or on new work; the predicate covers spurious wake-ups.
                m_wake.wait(lock, [&] { return m_stop || !m_queue.empty(); });
                // The queue can only be empty here after a stop, so queued work is always drained
                // before the thread ends.
                if (m_queue.empty())
                    return;
                work = std::move(m_queue.front());
                m_queue.pop_front();
                // Set in the same locked step as the pop, so idle() never sees a gap where the job
                // is neither queued nor marked busy.
                m_busy = true;
            }
            // Runs without the lock so the window thread can keep posting edits while a device
            // write is under way.
            work();
            std::lock_guard lock(m_mutex);
            m_busy = false;
        }
    }
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

TEST_F(KeyEditTest, FireEditsReachTheDeviceThroughTheWriterThreadInOrder) {
    MouseSettings& s = readModel(Family::M72);
    Writer writer;
    FireKeyEditContext context;
    context.family = Family::M72;
    context.records = &s.fireMacros;
    context.manager = &manager();
    // Every device write the editor asks for is queued on the writer thread instead of running on
    // the test thread.
    context.runOnDevice = [&](std::function<void()> work) { writer.post(std::move(work)); };

    skin.Write("res\\Skin\\XML\\page.xml",
               "<Window size=\"900,400\"><Include source=\"XML\\Styles.xml\"/><VerticalLayout>"
               "<FireMacroSettingPage_M72/></VerticalLayout></Window>");
    testing_support::TestWindow page("XML\\page.xml", "Page");
    page.customTags["FireMacroSettingPage_M72"] = [&] {
        return FireKeyEdit::CreateFor("FireMacroSettingPage_M72", context);
    };
    ASSERT_TRUE(page.Create(nullptr, "Page", ui::kStyleVisible, {0, 0, 900, 400})) << page.GetBuildError();
    auto& host = *static_cast<ui::headless::HeadlessWindow*>(page.GetHost());
    host.Click("gun_M4_M72");
    dynamic_cast<ui::CEditUI*>(host.Find("result_fire_Y_Adjustment_Value_M72"))->SetText("");
    host.Type("result_fire_Y_Adjustment_Value_M72", "-12");  // three saves while the writer runs
    // Reading the device before the last queued write finishes would race it and could see an
    // older value.
    ASSERT_TRUE(waitFor([&] { return writer.idle(); }));
    FireMacroBuffer device;
    ASSERT_TRUE(manager().readFireMacro(Family::M72, 2, device));
    EXPECT_EQ(device.yCorrection, -12) << "the last save is the one the device keeps";
    EXPECT_EQ(s.fireMacros[2].yCorrection, -12);
}

}  // namespace
