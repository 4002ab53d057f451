// Requests made while the program is busy, through the main window and the device sessions,
// against the M72 simulator: whatever is running, the mouse ends with the user's last value of
// every setting and no request is dropped.
#include <gtest/gtest.h>

#include "app/FamilyProfileSwitch.h"
#include "sessions/core/FamilySessions.h"
#include "tests/app/JobFixture.h"

using namespace testing_support;

namespace {

enum class Busy { SameFamilyJob, OtherFamilyJob, StartUpRead, ArrivalRead, ProfileSwitch, SameSettingTwice };

struct Situation {
    const char* name;
    Busy busy;
};

class SessionSituations : public JobTest, public ::testing::WithParamInterface<Situation> {
protected:
    // The page's lighting change: the request carries the mode; the store is the session's.
    void AskLighting(int mode) {
        modelPage->next = mouse_request::Lighting{.mode = mode};
        frame->GetPaintManager().SendNotify(nullptr, "WRITE_M72DATA", 8, 0, false);
    }
    int DeviceLightingMode() {
        BreathLighting lighting;
        EXPECT_TRUE(manager().readBreathLighting(Family::M72, lighting));
        return lighting.mode;
    }
    int DeviceKeyMode() {
        int mode = -1;
        EXPECT_TRUE(manager().readKeyMode(Family::M72, mode));
        return mode;
    }
    Gate modelGate;
};

}  // namespace

TEST_P(SessionSituations, TheMouseEndsWithTheLastValueOfEverySetting) {
    const Busy busy = GetParam().busy;
    UseGatedPages();
    UseModelPage(modelGate);
    // Read before the sessions run: the test thread must not share the library with them.
    ASSERT_EQ(open(Family::M72), 0);
    const int startMode = DeviceLightingMode();
    const int wantedMode = startMode == 3 ? 2 : 3;
    int wantedKeyMode = DeviceKeyMode();
    if (busy == Busy::StartUpRead)
        control(Family::M72).setLatency(5);  // the read is still running when the user acts
    OpenMainFrame();
    if (busy != Busy::StartUpRead) {
        ASSERT_TRUE(WaitForJobs());
        ASSERT_TRUE(modelPage->model().connected);
    }
    FamilyProfileSwitch profileSwitch(*frame, Family::M72);

    switch (busy) {
        case Busy::SameFamilyJob:
            modelGate.close();
            modelPage->model().keyMode = wantedKeyMode = 1 - wantedKeyMode;
            frame->GetPaintManager().SendNotify(nullptr, "WRITE_M72DATA", 1, 0, false);
            ASSERT_TRUE(modelGate.awaitArrival());
            AskLighting(wantedMode);
            modelGate.open();
            break;
        case Busy::OtherFamilyJob:
            // The M20 page that asks for the job is built as it is shown.
            ASSERT_TRUE(Host().PickComboItem("device_combo", 1));
            ASSERT_TRUE(Host().PickComboItem("device_combo", 5));
            gate.close();
            frame->GetPaintManager().SendNotify(nullptr, "WRITE_M20DATA", 0, 0, false);
            ASSERT_TRUE(gate.awaitArrival());
            AskLighting(wantedMode);
            // The M72 write does not wait for the M20 job.
            ASSERT_TRUE(waitFor([&] { return !sessions::familySession(Family::M72).busy(); }));
            EXPECT_EQ(DeviceLightingMode(), wantedMode);
            EXPECT_TRUE(frame->isJobRunning()) << "the M20 job ended early";
            gate.open();
            break;
        case Busy::StartUpRead:
            ASSERT_TRUE(frame->isJobRunning());
            // The page is disabled during the read; the tray's profile switch is not.
            wantedKeyMode = 1;
            profileSwitch.switchTo(wantedKeyMode);
            break;
        case Busy::ArrivalRead:
            modelPage->model().connected = false;
            control(Family::M72).setLatency(10);
            DeviceChange(platform::kDeviceArrival);
            ASSERT_TRUE(frame->isJobRunning());
            wantedKeyMode = 1 - wantedKeyMode;
            profileSwitch.switchTo(wantedKeyMode);
            // Not overwritten by the read it waited behind: it carries its mode.
            AskLighting(wantedMode);
            break;
        case Busy::ProfileSwitch:
            control(Family::M72).setLatency(10);
            wantedKeyMode = 1 - wantedKeyMode;
            profileSwitch.switchTo(wantedKeyMode);
            ASSERT_TRUE(frame->isJobRunning());
            AskLighting(wantedMode);
            break;
        case Busy::SameSettingTwice:
            modelGate.close();
            frame->GetPaintManager().SendNotify(nullptr, "WRITE_M72DATA", 2, 0, false);
            ASSERT_TRUE(modelGate.awaitArrival());
            AskLighting(startMode == 1 ? 4 : 1);
            AskLighting(wantedMode);  // the queued one gives way to this
            modelGate.open();
            break;
    }
    ASSERT_TRUE(WaitForJobs());
    control(Family::M72).setLatency(0);
    if (busy != Busy::StartUpRead) {
        EXPECT_EQ(DeviceLightingMode(), wantedMode) << "the lighting change was dropped";
        EXPECT_EQ(modelPage->model().lighting.mode, wantedMode) << "the store lost the lighting change";
    }
    EXPECT_EQ(DeviceKeyMode(), wantedKeyMode) << "a key-mode change was dropped";
    EXPECT_EQ(control(Family::M72).overlaps(), 0) << "two threads were inside the M72 library at once";
}

INSTANTIATE_TEST_SUITE_P(Busy, SessionSituations,
                         ::testing::Values(Situation{"SameFamilyJob", Busy::SameFamilyJob},
                                           Situation{"OtherFamilyJob", Busy::OtherFamilyJob},
                                           Situation{"StartUpRead", Busy::StartUpRead},
                                           Situation{"ArrivalRead", Busy::ArrivalRead},
                                           Situation{"ProfileSwitch", Busy::ProfileSwitch},
                                           Situation{"SameSettingTwice", Busy::SameSettingTwice}),
                         [](const ::testing::TestParamInfo<Situation>& info) { return info.param.name; });
