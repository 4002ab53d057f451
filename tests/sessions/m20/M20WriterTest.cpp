// The M20 series' background writer and status callback, with real threads (ThreadSanitizer).
#include "tests/sessions/m20/M20ModelFixture.h"

using testing_support::M20ModelTest;
using testing_support::waitFor;

namespace {

TEST_F(M20ModelTest, DirectWritesQueuedWhileTheDeviceIsSlowArriveInOrderAndNoneIsLost) {
    M20Settings& s = makeModel(Family::M20);
    ASSERT_TRUE(s.ReadAll());
    // A latency of 1 slows each device call, so the 200 writes pile up in the writer's queue.
    sim().setLatency(1);
    sim().clearLog();
    for (int i = 0; i < 200; ++i) {
        s.fireTime = i;
        s.writeFire();
    }
    // A write still pending here shows that writeFire returned without waiting for the device.
    EXPECT_GT(s.pendingWrites(), 0u) << "the writes were made while the caller waited";
    s.drainWrites();
    sim().setLatency(0);
    EXPECT_EQ(countCalls("Device_Set_Fire_Time_M20"), 200);
    const std::vector<std::string> c = calls();
    // Each fire write is a count call followed by a time call. Checking every even index as a
    // count call catches any pair that was split apart.
    for (size_t i = 0; i + 1 < c.size(); i += 2)
        ASSERT_EQ(c[i], "Device_Set_Fire_Count_M20") << "the fire group was interleaved at call " << i;
    int count = 0, time = 0;
    ASSERT_TRUE(manager().readM20Fire(Family::M20, count, time));
    EXPECT_EQ(time, 199) << "the last write asked for is the last one made";
}

TEST_F(M20ModelTest, ACommitAskedForWhileWritesAreQueuedRunsAfterThem) {
    M20Settings& s = makeModel(Family::M20);
    ASSERT_TRUE(s.ReadAll());
    sim().setLatency(2);
    sim().clearLog();
    for (int i = 0; i < 20; ++i)
        s.writeKeyMode();
    M20JobResult result;
    // The commit, run from another thread, must wait until all 20 queued key-mode writes are done.
    // The log should then hold those 20 writes followed by one open and one write.
    std::thread job([&] { result = s.RunJob(0); });  // the main window's job thread
    job.join();
    sim().setLatency(0);
    EXPECT_TRUE(result.ok);
    const std::vector<std::string> c = calls();
    ASSERT_EQ(c.size(), 22u);
    EXPECT_EQ(std::count(c.begin(), c.begin() + 20, "Device_Set_Key_Mode_M20"), 20);
    EXPECT_EQ(c[20], "InitMCUDevice_M20");
    EXPECT_EQ(c[21], "WriteMCUDevice_M20");
}

TEST_F(M20ModelTest, AChangeOnTheMouseReachesThePageOnTheUserInterfaceThread) {
    M20Settings& s = makeModel(Family::M20);
    ASSERT_TRUE(s.ReadAll());
    const int level = s.levels.currentLevel;
    const int keyMode = s.keyMode;
    sim().press(0);  // the sensitivity button
    // Events arrive only when the test pumps the UI queue. waitFor keeps pumping until the
    // callback's work has been posted and run.
    ASSERT_TRUE(waitFor([&] { return m_ui.pump() > 0; }));
    EXPECT_EQ(m_events, std::vector<M20DeviceEvent>{M20DeviceEvent::LevelChanged});
    EXPECT_NE(s.levels.currentLevel, level);
    EXPECT_EQ(s.keyMode, keyMode);
    m_events.clear();
    sim().press(1);  // the profile button
    ASSERT_TRUE(waitFor([&] { return m_ui.pump() > 0; }));
    EXPECT_EQ(m_events, std::vector<M20DeviceEvent>{M20DeviceEvent::KeyModeChanged});
    // The profile button flips the key mode between 0 and 1.
    EXPECT_EQ(s.keyMode, 1 - keyMode);
}

}  // namespace
