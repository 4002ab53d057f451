/*
 * Tests the main window's jobs and device handling, using the fixture's test pages and test
 * devices. Each test checks the calls those devices log, the broadcasts sent to the pages and the
 * progress window. The cases cover the start-up read of all six families and a write asked for
 * during that read. They also cover device removal and arrival, the device combo and the caption.
 * Hidden skin labels that override USB ids, missing page tags and the close button are tested as
 * well.
 */
#include <algorithm>
#include "tests/support/MainFrameFixture.h"

#include "app/AppMessages.h"
#include "device/RestartPending.h"
#include "device/UsbIdentity.h"
#include "settings/PreferencesFile.h"
#include "ui/Combo.h"

namespace {

using namespace testing_support;
using Calls = std::vector<std::string>;

TEST_F(MainFrameTest, ReadAllRunsEveryFamilyAndEndsWithOneUpdate) {
    bool devicesReady = false;
    // Replaces the M20 registration so that the M20 device side fails its read; slot 1 of pages
    // and devices is the M20.
    RegisterPage(
        "MousePageM20", Family::M20,
        [&](MainFrame& frame) {
            auto* page = new TestPage(frame, Family::M20, log);
            pages[1] = page;
            return CreatedPage{page, page};
        },
        [&](MainFrame&) {
            auto device = std::make_unique<TestDevice>(Family::M20, log);
            device->setReadSucceeds(false);  // a failing family does not stop the others
            devices[1] = device.get();
            devicesReady = true;
            return device;
        });
    OpenMainFrame();
    // The device factory runs while the window opens, before the read-all job.
    ASSERT_TRUE(devicesReady);
    ASSERT_TRUE(WaitForJobs());
    // Each family reads on its own session, so in any order.
    Calls calls = log.take();
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (Calls{"ReadAll K30", "ReadAll M20", "ReadAll M20_Driver", "ReadAll M41", "ReadAll M43",
                            "ReadAll M72"}));
    // One update reaches the pages even though the M20 read failed.
    EXPECT_EQ(Broadcasts(), (Calls{"Update_Profile"}));
    EXPECT_EQ(system.Find("ReadProgress"), nullptr) << "the progress window closes after the read";
    EXPECT_FALSE(Device(Family::M20).connected());
}

TEST_F(MainFrameTest, WriteRequestWhileAJobRunsIsQueuedBehindTheReadAndWorksAfterwards) {
    Preferences preferences;
    preferences.lastFamily = Family::M72;  // the page that asks for the write is the one shown
    ASSERT_TRUE(PreferencesFile(Desktop().preferencesFile).save(preferences));
    OpenMainFrame();
    ASSERT_TRUE(frame->isJobRunning()) << "the read-all job starts at windowinit";
    // Delivered while the read-all job's progress window is up: it runs after the M72 read
    // (it was dropped before the device sessions).
    frame->GetPaintManager().SendNotify(nullptr, "WRITE_M72DATA", 2, 0, false);
    ASSERT_TRUE(WaitForJobs());
    const Calls calls = log.take();
    const auto read = std::find(calls.begin(), calls.end(), "ReadAll M72");
    const auto write = std::find(calls.begin(), calls.end(), "RunJob M72 2");
    ASSERT_NE(write, calls.end()) << "the write asked during the read was dropped";
    // Both values are iterators into the same log, so this checks that the read came first.
    EXPECT_LT(read, write);
    // With no job running, a second write starts a job at once.
    frame->GetPaintManager().SendNotify(nullptr, "WRITE_M72DATA", 2, 0, false);
    EXPECT_TRUE(frame->isJobRunning());
    ASSERT_TRUE(WaitForJobs());
    EXPECT_EQ(log.take(), (Calls{"RunJob M72 2"}));
}

TEST_F(MainFrameTest, UnplugWithEveryFamilyDisconnectedOnlyUpdates) {
    OpenMainFrame();
    ASSERT_TRUE(WaitForJobs());
    for (TestDevice* device : devices)
        device->setConnected(false);
    Broadcasts();
    DeviceChange(platform::kDeviceRemoveComplete);
    // No family is connected, so nothing is reopened and no job is awaited; pumping delivers the
    // update.
    system.PumpUntilIdle();
    EXPECT_EQ(Broadcasts(), (Calls{"Update_Profile"}));
}

TEST_F(MainFrameTest, UnplugOfAConnectedM72ReportsItsConnectionError) {
    OpenMainFrame();
    ASSERT_TRUE(WaitForJobs());
    // Only the M72 (slot 5) stays connected, so only it is reopened on removal.
    for (TestDevice* device : devices)
        device->setConnected(device == devices[5]);
    Broadcasts();
    // Still present: simply reopened, no error.
    DeviceChange(platform::kDeviceRemoveComplete);
    ASSERT_TRUE(WaitForJobs());
    EXPECT_EQ(Broadcasts(), (Calls{"Update_Profile"}));
    control(Family::M72).setPresent(false);
    DeviceChange(platform::kDeviceRemoveComplete);
    ASSERT_TRUE(WaitForJobs());
    // The error broadcast comes before the update.
    EXPECT_EQ(Broadcasts(), (Calls{"M72_Connet_Error", "Update_Profile"}));
}

TEST_F(MainFrameTest, ArrivalReadsOnlyDisconnectedPagesUnlessAnM41ResetIsPending) {
    OpenMainFrame();
    ASSERT_TRUE(WaitForJobs());
    log.take();
    Device(Family::K30).setConnected(false);
    Device(Family::M43).setConnected(false);
    Broadcasts();
    DeviceChange(platform::kDeviceArrival);
    ASSERT_TRUE(WaitForJobs());
    Calls calls = log.take();  // each on its family's session: in any order
    std::sort(calls.begin(), calls.end());
    // Only the two families marked disconnected are read; the connected ones are left alone.
    EXPECT_EQ(calls, (Calls{"ReadAll K30", "ReadAll M43"}));
    EXPECT_EQ(Broadcasts(), (Calls{"Update_Profile"}));
    EXPECT_EQ(system.Find("ReadProgress"), nullptr) << "an arrival reads without the progress window";

    Device(Family::K30).setConnected(false);
    // While an M41 restart is pending, an arrival starts no job, even though K30 is again
    // disconnected.
    restartPending(Family::M41) = true;
    DeviceChange(platform::kDeviceArrival);
    EXPECT_FALSE(frame->isJobRunning());
    system.PumpUntilIdle();
    // Restarting is tracked globally, so the flag is reset before any later test.
    restartPending(Family::M41) = false;
    EXPECT_TRUE(log.take().empty());
}

TEST_F(MainFrameTest, HotPlugDuringAJobWaitsForTheJob) {
    OpenMainFrame();
    ASSERT_TRUE(frame->isJobRunning());
    DeviceChange(platform::kDeviceArrival);  // arrives while the read-all thread works
    ASSERT_TRUE(WaitForJobs());
    Calls calls = log.take();
    ASSERT_GE(calls.size(), 6u);
    // Only the first six entries belong to the read-all job; any reads from the arrival follow
    // them.
    std::sort(calls.begin(), calls.begin() + 6);
    EXPECT_EQ(Calls(calls.begin(), calls.begin() + 6),
              (Calls{"ReadAll K30", "ReadAll M20", "ReadAll M20_Driver", "ReadAll M41", "ReadAll M43",
                     "ReadAll M72"}))
        << "the arrival interleaved with the job's reads";
}

TEST_F(MainFrameTest, DeviceComboShowsThePageWithTheSameIndex) {
    OpenMainFrame();
    ASSERT_TRUE(WaitForJobs());
    // Combo index 3 selects tab 3, which holds the M41 page.
    ASSERT_TRUE(Host().PickComboItem("device_combo", 3));
    auto* tabs = dynamic_cast<ui::CTabLayoutUI*>(frame->GetPaintManager().FindControl("tab_switch"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->GetCurSel(), 3);
    EXPECT_TRUE(Page(Family::M41).IsVisible());
    EXPECT_FALSE(Page(Family::K30).IsVisible());
}

TEST_F(MainFrameTest, CaptionDoubleClickIsSwallowedAndLabelsOverrideIds) {
    skin.Write("XML\\main_frame.xml",
               MainSkin(R"(<Label name="pid_M72" text="8888" visible="false" width="1"/>
        <Label name="vid_M41" text="  12ab" visible="false" width="1"/>)"));
    OpenMainFrame();
    bool handled = false;
    // The double-click on the caption (parameter 2) is marked handled, so it goes no further.
    frame->OnHostMessage(ui::kMsgNcLButtonDblClk, 2, 0, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(usbIdentity(Family::M72).productId.load(), 8888) << "the hidden pid_M72 label";
    EXPECT_EQ(usbIdentity(Family::M43).productId.load(), 2232) << "no pid_M43 label: the default stays";
    // "  12ab" yields 12: the leading blanks are skipped and the parsing stops at the letters.
    EXPECT_EQ(usbIdentity(Family::M41).vendorId.load(), 12) << "leading digits only";
    // The USB identities outlive the test, so the overridden values are set back for the tests
    // that follow.
    usbIdentity(Family::M72).productId = 2232;
    usbIdentity(Family::M41).vendorId = VendorId;
}

TEST_F(MainFrameTest, UnknownAndMissingPageTagsCreateNothing) {
    // With the M43 tag unregistered, neither its page nor its device side is made, and the
    // read-all runs only the other five families.
    UnregisterPage("MousePageM43");
    OpenMainFrame();
    ASSERT_TRUE(WaitForJobs());
    EXPECT_EQ(frame->page(Family::M43), nullptr);
    EXPECT_EQ(frame->device(Family::M43), nullptr);
    Calls calls = log.take();
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls,
              (Calls{"ReadAll K30", "ReadAll M20", "ReadAll M20_Driver", "ReadAll M41", "ReadAll M72"}));
}

TEST_F(MainFrameTest, CloseButtonEndsTheWindow) {
    OpenMainFrame();
    ASSERT_TRUE(WaitForJobs());
    Host().Click("closebtn");
    system.PumpUntilIdle();
    EXPECT_EQ(system.Find("Talvoran"), nullptr);
    // The window is gone, so frame is cleared.
    frame = nullptr;
}

}  // namespace
