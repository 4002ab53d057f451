// Jobs of the main window: who owns the pages' stores while a job runs, when a job counts as
// running, and closing the window while one runs. Run under ThreadSanitizer and ASan.
#include <thread>

#include "app/AppMessages.h"
#include "tests/app/JobFixture.h"

namespace {

using namespace testing_support;
using Calls = std::vector<std::string>;

// The DPI button pressed while a job holds the store: the change waits for the job's end and
// the page's one refresh at that end shows it.
TEST_F(JobTest, DeviceEventDuringAJobIsAppliedAtItsEnd) {
    UseModelPage();
    OpenMainFrame();
    ASSERT_TRUE(WaitForJobs());
    ASSERT_TRUE(modelPage->connected());
    MouseSettings& model = modelPage->model();
    const int before = model.levels.currentLevel;
    const int refreshes = modelPage->refreshes;
    gate.close();
    frame->GetPaintManager().SendNotify(nullptr, "WRITE_M72DATA", 1, 0, false);  // key mode only
    ASSERT_TRUE(gate.awaitArrival());
    control(Family::M72).press(0);
    LevelTable device;
    ASSERT_TRUE(testing_support::waitFor(
        [&] { return manager().readLevels(Family::M72, device) && device.currentLevel != before; }));
    // Long enough for the library's report to arrive and be delivered.
    for (int i = 0; i < 20; ++i) {
        system.PumpUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(model.levels.currentLevel, before) << "the store changed under a running job";
    EXPECT_EQ(modelPage->dpiEvents, 0);
    gate.open();
    ASSERT_TRUE(WaitForJobs());
    EXPECT_EQ(model.levels.currentLevel, device.currentLevel);
    EXPECT_EQ(modelPage->dpiEvents, 1);
    EXPECT_EQ(modelPage->refreshes, refreshes + 1);
    EXPECT_EQ(modelPage->shownLevel, device.currentLevel) << "the refresh at the job's end missed the press";
}

// A plugged-in mouse is read on a job thread: the window answers while the slow device is
// opened, a write asked for meanwhile waits for the read instead of being lost, and the end
// refreshes the page once.
TEST_F(JobTest, ArrivalReadsOffTheWindowThreadAndKeepsAWriteAskedMeanwhile) {
    UseModelPage();
    OpenMainFrame();
    ASSERT_TRUE(WaitForJobs());
    MouseSettings& model = modelPage->model();
    model.connected = false;  // the mouse was away when the program started
    log.take();
    const int refreshes = modelPage->refreshes;
    control(Family::M72).setLatency(20);
    DeviceChange(platform::kDeviceArrival);
    EXPECT_TRUE(frame->isJobRunning()) << "the arrival read ran on the window thread";
    frame->GetPaintManager().SendNotify(nullptr, "WRITE_M72DATA", 2, 0, false);
    ASSERT_TRUE(Host().PickComboItem("device_combo", 3)) << "the window does not answer";
    ASSERT_TRUE(WaitForJobs());
    control(Family::M72).setLatency(0);
    EXPECT_TRUE(model.connected);
    EXPECT_EQ(log.take(), (Calls{"ReadAll M72 done"}));
    EXPECT_EQ(modelPage->refreshes, refreshes + 1)
        << "the write waits behind the read on the M72 session: one refresh after both";
    EXPECT_EQ(system.Find("ReadProgress"), nullptr)
        << "the write shows its progress window only while it runs";
}

// A device leaving: every connected family is opened again on a job thread, so the window
// answers while a slow mouse is opened; a mouse that does not open gets its connection error,
// and the end refreshes the pages once.
TEST_F(JobTest, RemovalReopensOffTheWindowThreadAndReportsTheMouseGone) {
    OpenMainFrame();
    ASSERT_TRUE(WaitForJobs());
    for (TestDevice* device : devices)
        device->setConnected(device == devices[5]);
    Broadcasts();
    control(Family::M72).setLatency(20);
    control(Family::M72).setPresent(false);
    DeviceChange(platform::kDeviceRemoveComplete);
    EXPECT_TRUE(frame->isJobRunning()) << "the removal's reopen ran on the window thread";
    ASSERT_TRUE(Host().PickComboItem("device_combo", 3)) << "the window does not answer";
    ASSERT_TRUE(WaitForJobs());
    control(Family::M72).setLatency(0);
    EXPECT_EQ(Broadcasts(), (Calls{"M72_Connet_Error", "Update_Profile"}));
    EXPECT_EQ(system.Find("ReadProgress"), nullptr) << "a removal shows no progress window";
    control(Family::M72).setPresent(true);
}

// Job 2 reads the levels while the DPI button is pressed again and again (TSan watches).
TEST_F(JobTest, DpiPressesDuringRepeatedLevelJobs) {
    UseModelPage();
    OpenMainFrame();
    ASSERT_TRUE(WaitForJobs());
    control(Family::M72).setLatency(3);
    for (int round = 0; round < 12; ++round) {
        const int refreshes = modelPage->refreshes;
        frame->GetPaintManager().SendNotify(nullptr, "WRITE_M72DATA", 2, 0, false);
        ASSERT_TRUE(frame->isJobRunning());
        control(Family::M72).press(0);
        ASSERT_TRUE(WaitForJobs());
        EXPECT_EQ(modelPage->refreshes, refreshes + 1) << "one refresh per job, round " << round;
    }
    control(Family::M72).setLatency(0);
}

// A hot-plug "job finished" (unmarked) while a write job runs leaves that job running.
TEST_F(JobTest, AnUnmarkedJobFinishedDoesNotEndARunningJob) {
    UseGatedPages();
    OpenMainFrame();
    ASSERT_TRUE(WaitForJobs());
    ASSERT_TRUE(Host().PickComboItem("device_combo", 5));  // the page that asks is built
    log.take();
    gate.close();
    frame->GetPaintManager().SendNotify(nullptr, "WRITE_M72DATA", 2, 0, false);
    ASSERT_TRUE(gate.awaitArrival());
    frame->PostMessage(kMsgJobFinished, 0, 0);
    system.PumpUntilIdle();
    EXPECT_TRUE(frame->isJobRunning());
    EXPECT_NE(system.Find("ReadProgress"), nullptr) << "the progress window stays while the job runs";
    frame->GetPaintManager().SendNotify(nullptr, "WRITE_M72DATA", 3, 0, false);  // queued
    gate.open();
    ASSERT_TRUE(WaitForJobs());
    EXPECT_EQ(log.take(), (Calls{"RunJob M72 2", "RunJob M72 3"}));
    EXPECT_EQ(system.Find("ReadProgress"), nullptr);
}

// Without a progress window (its skin is missing) a job still counts as running.
TEST_F(JobTest, AJobRunsEvenWithoutItsProgressWindow) {
    UseGatedPages();
    std::filesystem::remove(skin.Dir() / "XML" / "ProgressBox.xml");
    OpenMainFrame();
    ASSERT_TRUE(WaitForJobs());
    ASSERT_TRUE(Host().PickComboItem("device_combo", 5));  // the page that asks is built
    log.take();
    gate.close();
    frame->GetPaintManager().SendNotify(nullptr, "WRITE_M72DATA", 2, 0, false);
    ASSERT_TRUE(gate.awaitArrival());
    EXPECT_TRUE(frame->isJobRunning());
    frame->GetPaintManager().SendNotify(nullptr, "WRITE_M72DATA", 3, 0, false);  // queued
    gate.open();
    ASSERT_TRUE(WaitForJobs());
    EXPECT_EQ(log.take(), (Calls{"RunJob M72 2", "RunJob M72 3"}));
}

// Closing during the start-up read-all: the window goes only after the job, whether the user
// closes it or the window is torn down from outside.
class CloseDuringReadAll : public JobTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CloseDuringReadAll, WindowOutlivesTheJob) {
    const bool byButton = GetParam();
    UseModelPage();
    control(Family::M72).setLatency(10);  // the read-all takes a while
    OpenMainFrame();
    ASSERT_TRUE(frame->isJobRunning());
    if (byButton)
        Host().Click("closebtn");
    else
        frame->Close(1);
    ASSERT_TRUE(testing_support::waitFor([&] {
        system.PumpUntilIdle();
        return system.Find("Talvoran") == nullptr;
    })) << "the window never closed";
    frame = nullptr;
    EXPECT_TRUE(LogHas("ReadAll M72 done")) << "the window went while its job still used the page";
    EXPECT_EQ(system.Find("ReadProgress"), nullptr);
    // Nothing the job posts may reach a window that is gone (ASan watches).
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    system.PumpUntilIdle();
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseDuringReadAll, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ByButton" : "FromOutside"; });

// The window closes while the mouse's DPI button is pressed again and again: the library's
// callbacks go through the M72 session to a window that is going or gone, never to freed
// memory (TSan and ASan watch).
TEST_F(JobTest, CloseDuringDpiPressCallbacks) {
    UseModelPage();
    OpenMainFrame();
    ASSERT_TRUE(WaitForJobs());
    std::atomic<bool> pressing{true};
    std::thread presser([&] {
        while (pressing.load()) {
            control(Family::M72).press(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    frame->Close(1);
    ASSERT_TRUE(testing_support::waitFor([&] {
        system.PumpUntilIdle();
        return system.Find("Talvoran") == nullptr;
    })) << "the window never closed";
    frame = nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    pressing = false;
    presser.join();
    system.PumpUntilIdle();
}

// A close while the session's device call never returns: the window goes within the drain
// limit and the device thread is abandoned.
TEST_F(JobTest, CloseWhileADeviceCallNeverReturnsEndsWithinTheDrainLimit) {
    UseModelPage();
    OpenMainFrame();
    ASSERT_TRUE(WaitForJobs());
    frame->setDrainLimit(std::chrono::milliseconds(200));
    control(Family::M72).hangExport("Devcie_Set_Key_Mode_M72");
    frame->GetPaintManager().SendNotify(nullptr, "WRITE_M72DATA", 1, 0, false);  // never returns
    ASSERT_TRUE(frame->isJobRunning());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto closing = std::chrono::steady_clock::now();
    frame->Close(1);
    ASSERT_TRUE(testing_support::waitFor([&] {
        system.PumpUntilIdle();
        return system.Find("Talvoran") == nullptr;
    })) << "the window never closed";
    EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::seconds(2));
    // The window is kept for the abandoned thread, yet the program's message loop ends.
    EXPECT_EQ(system.QuitCode(), 0);
    EXPECT_EQ(frame->abandonedThreads(), 1);
    frame = nullptr;
    control(Family::M72).hangExport("");  // the abandoned call returns to its own objects
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

}  // namespace
