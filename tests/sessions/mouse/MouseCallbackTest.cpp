// Library callbacks arrive on the simulator's own thread; the model must hand them to the
// user-interface thread and change the store only there.
#include "tests/support/MouseModelFixture.h"

#include "device/RestartPending.h"

using testing_support::MouseModelTest;
using testing_support::waitFor;

namespace {

class CallbackTest : public MouseModelTest, public ::testing::WithParamInterface<Family> {};

TEST_P(CallbackTest, ADeviceChangeReachesThePageOnTheUiThread) {
    MouseSettings& s = makeModel(GetParam());
    ASSERT_TRUE(s.ReadAll());
    const int keyMode = s.keyMode;
    const int level = s.levels.currentLevel;

    sim().press(1);  // the profile button: a new key mode
    ASSERT_TRUE(waitFor([&] {
        m_ui.pump();
        return s.keyMode != keyMode;
    })) << "the key mode change never reached the page";
    ASSERT_FALSE(m_events.empty());
    EXPECT_EQ(m_events.back().kind, MouseDeviceEvent::Kind::KeyModeChanged);
    int deviceMode = -1;
    ASSERT_TRUE(manager().readKeyMode(GetParam(), deviceMode));
    EXPECT_EQ(s.keyMode, deviceMode);

    m_events.clear();
    sim().press(0);  // the DPI button
    ASSERT_TRUE(waitFor([&] {
        m_ui.pump();
        return s.levels.currentLevel != level;
    })) << "the DPI change never reached the page";
    ASSERT_FALSE(m_events.empty());
    EXPECT_EQ(m_events.back().kind, MouseDeviceEvent::Kind::DpiLevelChanged);
}

INSTANTIATE_TEST_SUITE_P(Families, CallbackTest, ::testing::Values(Family::M72, Family::M41, Family::M43),
                         [](const auto& info) { return std::string(familyInfo(info.param).code); });

// After job 7 the M41 waits for the reset callback, then reads only the report rate again.
TEST_F(MouseModelTest, M41ReadsOnlyTheReportRateAfterTheReportRateRestart) {
    MouseSettings& s = makeModel(Family::M41);
    ASSERT_TRUE(s.ReadAll());
    sim().setRestartTime(50);
    s.reportRate = (s.reportRate + 1) % 4;
    const int rate = s.reportRate;
    const JobResult result = s.RunJob(7);
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.keepDisabled);
    EXPECT_TRUE(s.waitingForDevice());
    EXPECT_TRUE(restartPending(Family::M41).load());

    ASSERT_TRUE(waitFor([&] {
        m_ui.pump();
        return !m_events.empty();
    })) << "the reset callback never reached the page";
    EXPECT_FALSE(s.waitingForDevice());
    EXPECT_FALSE(restartPending(Family::M41).load());
    ASSERT_EQ(m_events.back().kind, MouseDeviceEvent::Kind::DeviceBack);
    ASSERT_EQ(m_events.back().followUp, RestartFollowUp::ReportRateOnly);

    s.reportRate = -1;
    sim().clearLog();
    // The page runs the follow-up as a job.
    std::thread job([&] { EXPECT_TRUE(s.RunRestartFollowUp(m_events.back().followUp)); });
    job.join();
    EXPECT_EQ(s.reportRate, rate);
    EXPECT_EQ(calls(), (std::vector<std::string>{"InitMCUDevice_M41", "Devcie_Get_Report_Rate_M41"}));
}

// A mouse that restarts at once reports back before the restarting write returns; the wait
// must already be marked then, or the page stays disabled and arrivals stay blocked.
TEST_F(MouseModelTest, M41ImmediateRestartIsNeverLost) {
    MouseSettings& s = makeModel(Family::M41);
    ASSERT_TRUE(s.ReadAll());
    sim().setRestartTime(0);
    for (int restart = 0; restart < 3; ++restart) {
        SCOPED_TRACE("restart " + std::to_string(restart));
        m_events.clear();
        s.reportRate = (s.reportRate + 1) % 4;
        ASSERT_TRUE(s.RunJob(7).keepDisabled);
        ASSERT_TRUE(waitFor([&] {
            m_ui.pump();
            return !m_events.empty();
        })) << "the restart was reported but the page never heard of it";
        EXPECT_EQ(m_events.back().kind, MouseDeviceEvent::Kind::DeviceBack);
        EXPECT_FALSE(s.waitingForDevice());
        EXPECT_FALSE(restartPending(Family::M41).load()) << "arrivals of every family stay blocked";
        ASSERT_TRUE(s.RunRestartFollowUp(m_events.back().followUp));  // reopens the mouse
    }
}

TEST_F(MouseModelTest, M41FailedRestartingWriteLeavesNothingWaiting) {
    MouseSettings& s = makeModel(Family::M41);
    ASSERT_TRUE(s.ReadAll());
    sim().failExport(suffixed("Devcie_Set_Report_Rate").c_str());
    const JobResult result = s.RunJob(7);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.keepDisabled);
    EXPECT_FALSE(s.waitingForDevice());
    EXPECT_FALSE(restartPending(Family::M41).load());
}

TEST_F(MouseModelTest, M41RunsAFullReadAllAfterAnImportRestart) {
    MouseSettings& s = makeModel(Family::M41);
    ASSERT_TRUE(s.ReadAll());
    s.configPath = std::filesystem::path(stateFolder()) / "image.bin";
    ASSERT_TRUE(s.RunJob(10).ok);
    ASSERT_TRUE(s.RunJob(11).keepDisabled);
    ASSERT_TRUE(waitFor([&] {
        m_ui.pump();
        return !m_events.empty();
    }));
    ASSERT_EQ(m_events.back().kind, MouseDeviceEvent::Kind::DeviceBack);
    EXPECT_EQ(m_events.back().followUp, RestartFollowUp::FullRead);
    sim().clearLog();
    EXPECT_TRUE(s.RunRestartFollowUp(m_events.back().followUp));
    EXPECT_EQ(countCalls("ReadDeviceData_M41"), 1);
}

}  // namespace
