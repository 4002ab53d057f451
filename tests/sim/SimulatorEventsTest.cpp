// What the simulated devices report on their own: the status callback after a button press,
// presence changes, the end of a restart, and switches flipped by the command-line tool.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "tests/support/SimulatorFixture.h"

using contract::MouseExport;
using testing_support::SimulatorTest;
using testing_support::waitFor;

namespace {

// onStatus fills this in on whatever thread the library calls it from, while the test thread polls
// it. The mutex guards every field. thread records the caller's id so the test can compare it with
// its own.
struct StatusReport {
    std::mutex mutex;
    int calls = 0;
    int keyMode = -1;
    int level = -1;
    std::thread::id thread;
    void* context = nullptr;
};

// context is the pointer handed over at registration. Storing it again lets the test check that it
// comes back unchanged. keyMode and level are dereferenced without a check, so the callback
// expects valid pointers.
void onStatus(int* keyMode, int* level, void* context) {
    auto* report = static_cast<StatusReport*>(context);
    std::lock_guard lock(report->mutex);
    ++report->calls;
    report->keyMode = *keyMode;
    report->level = *level;
    report->thread = std::this_thread::get_id();
    report->context = context;
}

// The fields are atomics so the test can poll them without a lock while onReset runs on another
// thread.
struct ResetReport {
    std::atomic<int> calls{0};
    std::atomic<int> status{-1};
};

// status is stored before calls is incremented. With the default sequentially consistent atomics,
// a waiter that sees calls reach 1 also sees the status.
void onReset(int* status, void* context) {
    auto* report = static_cast<ResetReport*>(context);
    report->status = *status;
    ++report->calls;
}

// Records presence events in the order they arrive: 0 for a removal, 1 for an arrival. size()
// takes the lock so waitFor's polling can run alongside the callback thread.
struct PresenceLog {
    std::mutex mutex;
    std::vector<int> events;
    size_t size() {
        std::lock_guard lock(mutex);
        return events.size();
    }
};

void onPresence(int arrived, void* context) {
    auto* log = static_cast<PresenceLog*>(context);
    std::lock_guard lock(log->mutex);
    log->events.push_back(arrived);
}

}  // namespace

// The expected values follow from the preset in the comment below. Button 0 moves the level up by
// one: from 2 to 3 on M72 and M41, and from 1 to 2 on M20. The M43 case presses button 1 and
// expects key mode 1 with the level left at 2.
TEST_F(SimulatorTest, ButtonPressesReachTheStatusCallbackOnALibraryThread) {
    struct Case {
        Family family;
        int button;
        int expectedKeyMode;
        int expectedLevel;
    };
    // Factory preset 1: mice on level 2 of 4, M20 on level 1 of 4 (counted from 0).
    const Case cases[] = {
        {Family::M72, 0, 0, 3}, {Family::M43, 1, 1, 2}, {Family::M41, 0, 0, 3}, {Family::M20, 0, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(familyInfo(c.family).code));
        ASSERT_EQ(open(c.family), 0);
        StatusReport report;
        // M20 has its own export set and wrapper, while M72, M43 and M41 share MouseExport.
        const int registered =
            c.family == Family::M20
                ? manager().m20<contract::M20Export::Device_SetCallBack>(c.family, &onStatus, &report)
                : manager().mouse<MouseExport::Device_SetCallBack>(c.family, &onStatus, &report);
        ASSERT_EQ(registered, 0);
        control(c.family).press(c.button);
        // The callback arrives asynchronously, so the predicate takes the lock on each poll.
        ASSERT_TRUE(waitFor([&] {
            std::lock_guard lock(report.mutex);
            return report.calls > 0;
        })) << "no status callback after the button press";
        std::lock_guard lock(report.mutex);
        // One press must give exactly one callback, not one per state change.
        EXPECT_EQ(report.calls, 1);
        EXPECT_EQ(report.keyMode, c.expectedKeyMode);
        EXPECT_EQ(report.level, c.expectedLevel);
        EXPECT_NE(report.thread, std::this_thread::get_id())
            << "the callback must come from the library's thread";
        EXPECT_EQ(report.context, &report);
        // Leave no callback behind that points at this stack frame.
        if (c.family == Family::M20)
            manager().m20<contract::M20Export::Device_SetCallBack>(c.family, nullptr, nullptr);
        else
            manager().mouse<MouseExport::Device_SetCallBack>(c.family, nullptr, nullptr);
    }
}

// Taking the device away must do two things: deliver a removal event through the hook, and close
// the device so that opening again fails until it is back.
TEST_F(SimulatorTest, PresenceChangesAreDeliveredAndCloseTheDevice) {
    PresenceLog log;
    control(Family::M43).setHook(&onPresence, &log);
    ASSERT_EQ(open(Family::M43), 0);
    control(Family::M43).setPresent(false);
    // The event comes from another thread, so the test waits for it before checking that the
    // device is closed.
    ASSERT_TRUE(waitFor([&] { return log.size() == 1; }));
    EXPECT_NE(open(Family::M43), 0);
    int mode = 0;
    EXPECT_FALSE(manager().readKeyMode(Family::M43, mode)) << "calls fail while the device is away";

    control(Family::M43).setPresent(true);
    ASSERT_TRUE(waitFor([&] { return log.size() == 2; }));
    EXPECT_EQ(log.events, (std::vector<int>{0, 1}));
    EXPECT_EQ(open(Family::M43), 0);
    // The hook points at the local log, so it is cleared before this frame ends.
    control(Family::M43).setHook(nullptr, nullptr);
}

// open takes the family and a product id. It succeeds only with that family's own id, so both a
// made-up id and M20's id offered to K30 are refused.
TEST_F(SimulatorTest, OpenNeedsTheFamilysIds) {
    EXPECT_NE(manager().open(Family::M72, 0x1234), 0);
    EXPECT_NE(manager().open(Family::K30, familyInfo(Family::M20).productId), 0);
    EXPECT_EQ(manager().open(Family::M72, familyInfo(Family::M72).productId), 0);
    // Calls before a successful open fail.
    int mode = 0;
    // M20 is never opened in this test, so its read fails.
    EXPECT_FALSE(manager().readM20KeyMode(Family::M20, mode));
}

TEST_F(SimulatorTest, M41ReportsTheEndOfARestartThroughTheResetCallback) {
    control(Family::M41).setRestartTime(500);
    PresenceLog presence;
    control(Family::M41).setHook(&onPresence, &presence);
    ASSERT_EQ(open(Family::M41), 0);
    // Writing a new report rate makes M41 restart, so it is away right after the call returns.
    ASSERT_TRUE(manager().writeReportRate(Family::M41, 2));  // the mouse restarts
    EXPECT_NE(open(Family::M41), 0) << "the mouse is away while it restarts";

    ResetReport report;
    // The reset callback is registered after the restart has already begun. It must still fire
    // once, with status 0, when the restart ends.
    ASSERT_EQ(manager().mouse<MouseExport::Device_SetResetCallBack>(Family::M41, &onReset, &report), 0);
    ASSERT_TRUE(waitFor([&] { return report.calls.load() == 1; }));
    EXPECT_EQ(report.status.load(), 0);
    ASSERT_EQ(open(Family::M41), 0);
    int rate = -1;
    // The rate written before the restart is still in effect afterwards.
    EXPECT_TRUE(manager().readReportRate(Family::M41, rate));
    EXPECT_EQ(rate, 2);
    ASSERT_TRUE(waitFor([&] { return presence.size() == 2; }));
    EXPECT_EQ(presence.events, (std::vector<int>{0, 1})) << "removal, then arrival";
    control(Family::M41).setHook(nullptr, nullptr);
    manager().mouse<MouseExport::Device_SetResetCallBack>(Family::M41, nullptr, nullptr);
}

// The tool is a separate process. It flips switches that the already loaded library picks up, as a
// command of family, switch and value. Its stdout is discarded, and a nonzero exit code means the
// command was refused.
TEST_F(SimulatorTest, TheControlToolFlipsSwitchesOfALoadedLibrary) {
    PresenceLog log;
    control(Family::M72).setHook(&onPresence, &log);
    ASSERT_EQ(open(Family::M72), 0);
    const std::string tool = platform::programFolder() + "/talvoran_simctl";
    ASSERT_EQ(std::system((tool + " M72 present 0 > /dev/null").c_str()), 0);
    ASSERT_TRUE(waitFor([&] { return log.size() == 1; })) << "the library did not pick up the control file";
    EXPECT_NE(open(Family::M72), 0);

    ASSERT_EQ(std::system((tool + " M72 present 1 > /dev/null").c_str()), 0);
    ASSERT_TRUE(waitFor([&] { return log.size() == 2; }));
    ASSERT_EQ(open(Family::M72), 0);

    // fail-export makes one named export fail. The library reads the change asynchronously, so the
    // test waits for the call to start failing instead of checking once.
    ASSERT_EQ(std::system((tool + " M72 fail-export Devcie_Get_Key_Mode_M72 > /dev/null").c_str()), 0);
    int mode = 0;
    EXPECT_TRUE(waitFor([&] { return !manager().readKeyMode(Family::M72, mode); }));
    // Only stdout is redirected for the other commands. Here stderr is discarded, because an
    // unknown family is expected to print an error and exit nonzero.
    EXPECT_NE(std::system((tool + " M99 blank 2> /dev/null").c_str()), 0) << "unknown family accepted";
    control(Family::M72).setHook(nullptr, nullptr);
}

TEST_F(SimulatorTest, UnplugAtCallTakesTheDeviceAwayAsThatCallGoesOut) {
    PresenceLog log;
    control(Family::M20).setHook(&onPresence, &log);
    ASSERT_EQ(open(Family::M20), 0);
    int mode = 0;
    // The argument counts calls from now on: with 2, the first call still succeeds and the second
    // finds no device.
    control(Family::M20).unplugAtCall(2);
    EXPECT_TRUE(manager().readM20KeyMode(Family::M20, mode)) << "the first call still finds the mouse";
    EXPECT_FALSE(manager().readM20KeyMode(Family::M20, mode)) << "the second call goes out to no device";
    ASSERT_TRUE(waitFor([&] { return log.size() == 1; }));
    EXPECT_EQ(log.events, std::vector<int>{0});
    EXPECT_NE(open(Family::M20), 0) << "it stays away until plugged in";
    control(Family::M20).setPresent(true);
    ASSERT_EQ(open(Family::M20), 0);
    // After one unplug the switch is used up, so calls work again once the device is present.
    EXPECT_TRUE(manager().readM20KeyMode(Family::M20, mode)) << "the switch is spent after one unplug";

    // The same from outside the program, through the control file.
    const std::string tool = platform::programFolder() + "/talvoran_simctl";
    // Armed with 1, the very next call fails. The log reaches 3 events: the earlier removal, the
    // arrival from setPresent(true), and this removal.
    ASSERT_EQ(std::system((tool + " M20 unplug-call 1 > /dev/null").c_str()), 0);
    EXPECT_TRUE(waitFor([&] { return !manager().readM20KeyMode(Family::M20, mode); }));
    ASSERT_TRUE(waitFor([&] { return log.size() == 3; }));
    EXPECT_NE(open(Family::M20), 0);
    control(Family::M20).setHook(nullptr, nullptr);
}

TEST_F(SimulatorTest, CallsOfTwoThreadsAtOnceAreCountedAsOverlapsAndTheToolPrintsThem) {
    ASSERT_EQ(open(Family::M43), 0);
    int mode = 0;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(manager().readKeyMode(Family::M43, mode));
    // Five calls in a row on one thread must not count as overlapping.
    EXPECT_EQ(control(Family::M43).overlaps(), 0) << "calls one after another do not overlap";

    // Two threads inside the library at once: each call takes 30 ms, so they meet.
    control(Family::M43).setLatency(30);
    std::thread other([&] {
        int otherMode = 0;
        for (int i = 0; i < 4; ++i)
            manager().readKeyMode(Family::M43, otherMode);
    });
    for (int i = 0; i < 4; ++i)
        manager().readKeyMode(Family::M43, mode);
    other.join();
    // The latency goes back to 0 so that later tests and the tool run at full speed.
    control(Family::M43).setLatency(0);
    const int overlaps = control(Family::M43).overlaps();
    EXPECT_GT(overlaps, 0);
    // Each family's library keeps its own count, so the M43 overlaps must not show up for M72.
    EXPECT_EQ(control(Family::M72).overlaps(), 0) << "another family's library counts its own calls";

    const std::string tool = platform::programFolder() + "/talvoran_simctl";
    const std::string out = stateFolder() + "/overlaps.txt";
    // "all overlaps" prints a line for each family and a total line. The test expects the total to
    // equal M43's count, since only M43 had concurrent calls here.
    ASSERT_EQ(std::system((tool + " all overlaps > " + out).c_str()), 0);
    std::ifstream printed(out);
    const std::string text((std::istreambuf_iterator<char>(printed)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("M43 " + std::to_string(overlaps) + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("overlapping calls: " + std::to_string(overlaps) + "\n"), std::string::npos) << text;
}

// A hung export blocks its caller until the switch is cleared, so the call runs on its own thread.
TEST_F(SimulatorTest, AHungExportNeverReturnsUntilTheSwitchIsCleared) {
    ASSERT_EQ(open(Family::M72), 0);
    control(Family::M72).hangExport("Devcie_Get_Key_Mode_M72");
    std::atomic<bool> returned{false};
    std::thread caller([&] {
        int mode = 0;
        manager().readKeyMode(Family::M72, mode);
        returned = true;
    });
    // 200 ms gives the caller time to get inside the hung call. If returned were set by then, the
    // hang did not hold.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(returned.load()) << "the hung call returned";
    // Clearing the switch must let the blocked call finish. join comes before the last check so
    // that returned is final.
    control(Family::M72).hangExport("");
    caller.join();
    EXPECT_TRUE(returned.load());
}
