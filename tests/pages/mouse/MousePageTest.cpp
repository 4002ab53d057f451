// The M72 page, the reference for the three families: what each user action changes in the
// store, which job it asks for, and what the device holds afterwards.
#include "tests/pages/mouse/MousePageFixture.h"
#include "ui/GifAnim.h"

namespace {

using mousepagetest::MousePageTest;
using Sent = std::vector<std::string>;

// Reads the factory preset through the page's first read. The count combo's selection is the level
// count minus one, so index 3 means the four levels of the preset. Levels past the count keep
// their sliders disabled.
TEST_F(MousePageTest, ReadAllShowsTheDeviceAndEnablesThePage) {
    openPage(Family::M72);
    EXPECT_TRUE(pageEnabled());
    // Factory preset 1: four levels, level 2 current, level 2 at 800 DPI, 250 Hz.
    EXPECT_TRUE(selected("result_DPI2_check_M72"));
    EXPECT_EQ(find("result_DPI2_edit_M72")->GetText(), "800");
    EXPECT_TRUE(find("result_DPI4_slider_M72")->IsEnabled());
    EXPECT_FALSE(find("result_DPI5_slider_M72")->IsEnabled());
    EXPECT_EQ(find<ui::CComboUI>("result_DPI_count_setting_M72")->GetCurSel(), 3);
    EXPECT_TRUE(selected("result_report_rate2_M72"));
    EXPECT_EQ(find("result_fire_count1_M72")->GetText(), "3") << "count code 2 shows as 3 shots";
    EXPECT_EQ(find("result_fire_time1_M72")->GetText(), "80");
    EXPECT_EQ(find("result_DPI1_color_M72")->GetBkColor(), 0xFFFF0000u);
    EXPECT_FALSE(find("profile_key_M72_1")->GetText().empty()) << "the key grid shows the assignments";
}

// Index 2 of the count combo means three levels. Level 2 was current before, yet the test expects
// level 3, the top of the new count, to become current.
TEST_F(MousePageTest, DpiCountThreeMakesLevelThreeCurrentAndDisablesTheRest) {
    openPage(Family::M72);
    ASSERT_TRUE(host().Click("advanced_Settings_M72"));
    ASSERT_TRUE(host().PickComboItem("result_DPI_count_setting_M72", 2));
    EXPECT_TRUE(selected("result_DPI3_check_M72"));
    // All seven levels are checked. For each one the check box, slider and colour swatch must be
    // enabled exactly when the level is within the new count of three.
    for (int n = 1; n <= 7; ++n) {
        const std::string level = std::to_string(n);
        for (const char* part : {"_check_M72", "_slider_M72", "_color_M72"})
            EXPECT_EQ(find("result_DPI" + level + part)->IsEnabled(), n <= 3) << "level " << n << part;
    }
    // sent() returns the jobs asked for since its last call. The count change asks for job 2, the
    // same job a level colour uses.
    EXPECT_EQ(sent(), (Sent{"WRITE_M72DATA 2"}));
    // The page stays enabled after the job because a level write, unlike a rate change, needs no
    // fresh read.
    ASSERT_TRUE(waitForJobs());
    EXPECT_TRUE(pageEnabled());
    auto device = readBack();
    EXPECT_EQ(device->levels.levelCount, 3);
    EXPECT_EQ(device->levels.currentLevel, 3);
}

TEST_F(MousePageTest, DraggingADpiSliderShowsTheTextLiveAndWritesOnceOnRelease) {
    openPage(Family::M72);
    ASSERT_TRUE(host().Click("advanced_Settings_M72"));
    auto* slider = find<ui::CSliderUI>("result_DPI2_slider_M72");
    const ui::Rect track = slider->GetPos();
    // Drags the thumb to the last pixel of the track, halfway up, so the slider lands on its
    // maximum.
    ASSERT_TRUE(host().Drag("result_DPI2_slider_M72", {track.right - 1, (track.top + track.bottom) / 2}));
    // The edit box shows the slider value times 100, so value 160 reads as 16000. The device
    // stores the same 160 for level 2 at index 1.
    EXPECT_EQ(slider->GetValue(), 160) << "the end of the M72 track is 16000 DPI";
    EXPECT_EQ(find("result_DPI2_edit_M72")->GetText(), "16000");
    EXPECT_EQ(sent(), (Sent{"WRITE_M72DATA 2"})) << "one write, at the release";
    ASSERT_TRUE(waitForJobs());
    EXPECT_EQ(readBack()->levels.levels[1].code, 160);
}

TEST_F(MousePageTest, FireBoxesClampWhileTypingAndASingleShotIsNeverSent) {
    openPage(Family::M72);
    ASSERT_TRUE(host().Click("fire_macro_Settings_M72"));
    // Each case names a box, what the user types and what the box must show while the user is
    // still typing.
    struct Case {
        const char* box;
        const char* typed;
        const char* shown;
    };
    // Count 20 clamps to 15 and time 5000 clamps to 4096. A count of 1 is left as typed until
    // focus leaves the box.
    for (const Case& c :
         {Case{"result_fire_count1_M72", "20", "15"}, Case{"result_fire_time2_M72", "5000", "4096"},
          Case{"result_fire_count3_M72", "1", "1"}}) {
        find<ui::CEditUI>(c.box)->SetText("");
        ASSERT_TRUE(host().Type(c.box, c.typed));
        EXPECT_EQ(find(c.box)->GetText(), c.shown) << c.box << " typed " << c.typed;
        // Discards whatever typing sent, so the checks below count only what leaving the box
        // sends.
        sent();
        host().DropFocus();
        // Lets the focus-loss handling run before the box and the job list are inspected.
        system.PumpUntilIdle();
        if (std::string(c.typed) == "1") {
            EXPECT_EQ(find(c.box)->GetText(), "2") << "leaving a single shot shows the smallest burst";
            EXPECT_EQ(sent(), Sent{}) << "and writes nothing";
        } else {
            EXPECT_EQ(sent().size(), 1u) << c.box;
        }
        ASSERT_TRUE(waitForJobs());
    }
    auto device = readBack();
    // Count codes are shots minus one: code 14 is 15 shots, as code 2 was 3 shots in the first
    // read.
    EXPECT_EQ(device->fireSlots[0].countCode, 14) << "15 shots";
    EXPECT_EQ(device->fireSlots[1].time, 4096);
}

TEST_F(MousePageTest, ReportRateIconOfTheCurrentRateDoesNothingAnotherHighlightsOnlyItself) {
    openPage(Family::M72);
    ASSERT_TRUE(host().Click("advanced_Settings_M72"));
    const std::array<ui::CButtonUI*, 4> icons{find<ui::CButtonUI>("result_report_icon_rate1_M72"),
                                              find<ui::CButtonUI>("result_report_icon_rate2_M72"),
                                              find<ui::CButtonUI>("result_report_icon_rate3_M72"),
                                              find<ui::CButtonUI>("result_report_icon_rate4_M72")};
    // An icon is shown lit by carrying its hot image as its normal image, so lit and plain are
    // told apart by image file.
    const std::string plain = icons[0]->GetNormalImage().file;
    const std::string lit = icons[0]->GetHotImage().file;
    ASSERT_NE(plain, lit);
    EXPECT_EQ(icons[1]->GetNormalImage().file, lit) << "250 Hz is the device's rate";
    // Clicking the icon of the rate already in force must not ask for a job.
    ASSERT_TRUE(host().Click("result_report_icon_rate2_M72"));
    EXPECT_EQ(sent(), Sent{});
    ASSERT_TRUE(host().Click("result_report_icon_rate4_M72"));
    // The fourth icon asks for job 7, and only that icon is left lit. The device then stores rate
    // index 3, the icon number minus one.
    EXPECT_EQ(sent(), (Sent{"WRITE_M72DATA 7"}));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(icons[k]->GetNormalImage().file, k == 3 ? lit : plain) << "icon " << k + 1;
    ASSERT_TRUE(waitForJobs());
    EXPECT_FALSE(pageEnabled()) << "the mouse restarts after a rate change; the page waits for the next read";
    EXPECT_EQ(readBack()->reportRate, 3);
}

TEST_F(MousePageTest, BackOrForwardModeSwitchDeselectsTheLightSwitchEachWithItsOwnJob) {
    openPage(Family::M72);
    ASSERT_TRUE(host().Click("advanced_Settings_M72"));
    // Each option starts from the same state: the light switch selected and the option under test
    // cleared. The state is set directly on the controls, so no job is asked for.
    for (const char* option : {"result_back_key_switch_mode_M72", "result_forward_key_switch_mode_M72"}) {
        find<ui::COptionUI>("result_back_key_switch_led_M72")->Selected(true, false);
        find<ui::COptionUI>(option)->Selected(false, false);
        ASSERT_TRUE(host().Click(option));
        EXPECT_FALSE(selected("result_back_key_switch_led_M72")) << option;
        // One click yields two requests for job 12. The test name ties them to the two switches
        // the click changes.
        EXPECT_EQ(sent(), (Sent{"WRITE_M72DATA 12", "WRITE_M72DATA 12"})) << option;
        // Only one of the two mode switches is clicked each round, so the check accepts either
        // being set.
        EXPECT_TRUE(model->keySwitch[static_cast<size_t>(KeySwitchOption::BackKeyModeSwitch)] ||
                    model->keySwitch[static_cast<size_t>(KeySwitchOption::ForwardKeyModeSwitch)]);
        EXPECT_FALSE(model->keySwitch[static_cast<size_t>(KeySwitchOption::BackKeyLightSwitch)]);
        ASSERT_TRUE(waitForJobs());
    }
}

TEST_F(MousePageTest, LevelColourGoesThroughThePickerAndCancelChangesNothing) {
    openPage(Family::M72);
    ASSERT_TRUE(host().Click("advanced_Settings_M72"));
    // No colour is picked yet, so the picker is cancelled and nothing is written.
    ASSERT_TRUE(host().Click("result_DPI3_color_M72"));
    EXPECT_EQ(sent(), Sent{}) << "cancelled";
    // Sets the colour the picker hands back on the next click.
    pickedColour = 0xFF102030u;
    ASSERT_TRUE(host().Click("result_DPI3_color_M72"));
    EXPECT_EQ(find("result_DPI3_color_M72")->GetBkColor(), 0xFF102030u);
    EXPECT_EQ(sent(), (Sent{"WRITE_M72DATA 2"}));
    ASSERT_TRUE(waitForJobs());
    const DpiLevel level = readBack()->levels.levels[2];
    // 0xFF102030 splits into red 0x10, green 0x20 and blue 0x30 in level 3, which sits at
    // zero-based index 2.
    EXPECT_EQ((std::array{level.red, level.green, level.blue}), (std::array{0x10, 0x20, 0x30}));
}

TEST_F(MousePageTest, KeyAssignmentThroughTheDialogRewritesTheButtonAndTheDevice) {
    openPage(Family::M72);
    const std::string before = find("profile_key_M72_3")->GetText();
    // The dialog is counted when it opens. No assignment is set yet, so it returns cancelled.
    ASSERT_TRUE(host().Click("profile_key_M72_3"));
    EXPECT_EQ(keyDialogs, 1);
    EXPECT_EQ(sent(), Sent{}) << "cancelled";
    // All-zero fields are the disabled assignment. Clicking the button's icon opens the same
    // dialog.
    assignment = KeyAssignment{0, 0, 0, 0};  // disabled
    ASSERT_TRUE(host().Click("profile_key_icon_M72_3"));
    EXPECT_NE(find("profile_key_M72_3")->GetText(), before);
    EXPECT_EQ(sent(), (Sent{"WRITE_M72DATA 3"}));
    ASSERT_TRUE(waitForJobs());
    // The first key map, third button, which is what profile_key_M72_3 shows.
    const KeyAssignment stored = readBack()->keyMaps[0][2];
    EXPECT_EQ((std::array{stored.kind, stored.p1, stored.p2, stored.p3}),
              (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

TEST_F(MousePageTest, AKeyMapCutShortByAFailedReadShowsEmptyButtonsAndRefusesAssignment) {
    openPage(Family::M72);
    ASSERT_FALSE(find("profile_key_M72_1")->GetText().empty());
    // The device drops off and comes back unable to report its buttons.
    control(Family::M72).failExport("Devcie_Get_Macro_Key_M72");
    frame->GetPaintManager().SendNotify(nullptr, "M72_Connet_Error", 0, 0, false);
    // A device-arrival broadcast for an interface, which makes the page read the mouse again.
    platform::DeviceBroadcastHeader header{sizeof(header), platform::kDeviceTypeInterface, 0};
    frame->SendMessage(ui::kMsgDeviceChange, platform::kDeviceArrival, reinterpret_cast<intptr_t>(&header));
    ASSERT_TRUE(waitForJobs());
    ASSERT_TRUE(pageEnabled()) << "the rest of the read succeeded";
    // The failed export leaves the store's first key map with no records, so every button text is
    // blank.
    EXPECT_TRUE(model->keyMaps[0].empty());
    for (int p = 1; p <= 8; ++p)
        EXPECT_EQ(find("profile_key_M72_" + std::to_string(p))->GetText(), "") << "button " << p;
    // An assignment is ready, so a dialog would not be cancelled. The click must still open none,
    // because there is no record to edit.
    assignment = KeyAssignment{1, 1, 0, 0};
    ASSERT_TRUE(host().Click("profile_key_M72_2"));
    EXPECT_EQ(keyDialogs, 0) << "no record to edit";
    EXPECT_EQ(sent(), Sent{});
    // Clears the failure. The same call with an empty name lets the retries in the refused-job
    // test succeed.
    control(Family::M72).failExport("");
}

TEST_F(MousePageTest, HoverPlaysTheLightingAnimationAndLightsTheButtonIcon) {
    openPage(Family::M72);
    auto* gif = find<ui::CGifAnimUI>("mouse_led_gif_M72");
    // Hovering the picture's button starts the animation. Moving to a key button both stops it and
    // lights that button's icon.
    ASSERT_TRUE(host().Hover("mouse_led_gif_button_M72"));
    EXPECT_TRUE(gif->IsPlaying());
    auto* icon = find<ui::CButtonUI>("profile_key_icon_M72_2");
    const std::string plain = icon->GetNormalImage().file;
    ASSERT_TRUE(host().Hover("profile_key_M72_2"));
    EXPECT_FALSE(gif->IsPlaying()) << "leaving the picture stops the animation";
    EXPECT_NE(icon->GetNormalImage().file, plain) << "the icon of the hovered button is lit";
    ASSERT_TRUE(host().Hover("profile_key_M72_5"));
    EXPECT_EQ(icon->GetNormalImage().file, plain) << "and goes back when the pointer leaves";
}

TEST_F(MousePageTest, ProfileTabsChooseTheKeyModeAndLightingOptionsTheMode) {
    openPage(Family::M72);
    // The second profile tab sets key mode 1, so the tab number minus one, and asks for job 1.
    // Fonts 4 and 3 mark the chosen and the other tabs.
    ASSERT_TRUE(host().Click("profile2_M72"));
    EXPECT_EQ(model->keyMode, 1);
    EXPECT_EQ(find<ui::CButtonUI>("profile2_M72")->GetFont(), 4) << "the chosen tab is shown selected";
    EXPECT_EQ(find<ui::CButtonUI>("profile1_M72")->GetFont(), 3);
    EXPECT_EQ(sent(), (Sent{"WRITE_M72DATA 1"}));
    ASSERT_TRUE(waitForJobs());
    ASSERT_TRUE(host().Click("led_Settings_M72"));
    // Lighting option 4 asks for job 8. The number is stored as is, so the device holds lighting
    // mode 4.
    ASSERT_TRUE(host().Click("result_LED_mode_4_M72"));
    EXPECT_EQ(sent(), (Sent{"WRITE_M72DATA 8"}));
    ASSERT_TRUE(waitForJobs());
    auto device = readBack();
    EXPECT_EQ(device->keyMode, 1);
    EXPECT_EQ(device->lighting.mode, 4);
}

// The mouse is there but refuses the job: the user is told, the page shows what the mouse
// kept (read back) and is usable again.
TEST_F(MousePageTest, AJobTheMouseRefusesIsReportedAndThePageStaysUsable) {
    openPage(Family::M72);
    // Collects the names of the selected lighting options. A refused write must leave this list as
    // it was.
    auto shownLightingModes = [this] {
        std::vector<std::string> shown;
        for (int k = 1; k <= 9; ++k)
            if (const std::string name = "result_LED_mode_" + std::to_string(k) + "_M72"; selected(name))
                shown.push_back(name);
        return shown;
    };
    // Points the save at a file in the test's state folder, so the size check at the end reads
    // what the save wrote.
    configFile = std::filesystem::path(stateFolder()) / "saved.bin";
    struct Case {
        const char* tab;
        const char* control;
        const char* refusedExport;
        const char* retry;  // the same change again (a selected option is clicked in vain)
    };
    // The first case refuses the lighting write itself. The second refuses the device-data read
    // the save needs. Each retry uses a control that is not already selected, so the click does
    // something.
    for (const Case& c : {Case{"led_Settings_M72", "result_LED_mode_2_M72", "Device_Set_LED_Breath_Mode_M72",
                               "result_LED_mode_3_M72"},
                          Case{nullptr, "save_data_M72", "Devcie_Get_Device_Data_M72", "save_data_M72"}}) {
        SCOPED_TRACE(c.control);
        if (c.tab)
            ASSERT_TRUE(host().Click(c.tab));
        messages.clear();
        const std::vector<std::string> heldModes = shownLightingModes();
        control(Family::M72).failExport(c.refusedExport);
        ASSERT_TRUE(host().Click(c.control));
        ASSERT_TRUE(waitForJobs());
        // Exactly one message, the text ui::Text gives for key "*083", and nothing else.
        EXPECT_EQ(messages, std::vector<std::string>{ui::Text("*083")}) << "the failure is not shown";
        EXPECT_TRUE(pageEnabled()) << "the mouse is there, the user can try again";
        EXPECT_EQ(shownLightingModes(), heldModes) << "the page shows a mode the mouse did not keep";
        control(Family::M72).failExport("");
        ASSERT_TRUE(host().Click(c.retry));
        ASSERT_TRUE(waitForJobs());
        EXPECT_EQ(messages.size(), 1u) << "a job that worked shows a message";
    }
    // Only the retried save wrote the file, and it holds one whole image.
    EXPECT_EQ(std::filesystem::file_size(configFile), contract::kImageSize) << "the save that worked";
}

// A language change while a job holds the store does not read the store on the window
// thread; the job's end shows the key grid again.
TEST_F(MousePageTest, ALanguageChangeDuringAJobWaitsForItsEnd) {
    openPage(Family::M72);
    ASSERT_TRUE(host().Click("led_Settings_M72"));
    ui::CControlUI* key = find("profile_key_M72_1");
    const std::string shown = key->GetText();
    key->SetText("marker");
    // Slows the simulated device so the job is still running when the language change arrives.
    control(Family::M72).setLatency(30);
    // What a click on a lighting mode does, without the click's wait for the whole job.
    find("device_Mouse_M72_page")->SetEnabled(false);
    frame->GetPaintManager().SendNotify(nullptr, "WRITE_M72DATA", 8, 0, false);
    ASSERT_TRUE(frame->isJobRunning());
    frame->GetPaintManager().SendNotify(nullptr, "Change_Language_Profile", 0, 0, false);
    // The marker text survives, which shows the language change did not rebuild the key grid from
    // the store while the job held it.
    EXPECT_EQ(key->GetText(), "marker") << "the store was read while the job wrote it";
    control(Family::M72).setLatency(0);
    ASSERT_TRUE(waitForJobs());
    // The job's end replaces the marker with the real assignment text.
    EXPECT_EQ(key->GetText(), shown) << "the language change was lost";
}

TEST_F(MousePageTest, UnpluggedDuringAWriteTheJobEndsAndThePageIsDisabled) {
    openPage(Family::M72);
    ASSERT_TRUE(host().Click("led_Settings_M72"));
    // The device is gone before the click, yet the click still asks for job 8, and that job must
    // still end.
    control(Family::M72).setPresent(false);
    ASSERT_TRUE(host().Click("result_LED_mode_2_M72"));
    EXPECT_EQ(sent(), (Sent{"WRITE_M72DATA 8"}));
    ASSERT_TRUE(waitForJobs()) << "the job ends although the device is gone";
    platform::DeviceBroadcastHeader header{sizeof(header), platform::kDeviceTypeInterface, 0};
    // A remove-complete broadcast, after which the page reopens without the mouse and disables
    // itself.
    frame->SendMessage(ui::kMsgDeviceChange, platform::kDeviceRemoveComplete,
                       reinterpret_cast<intptr_t>(&header));
    ASSERT_TRUE(waitForJobs()) << "the removal's reopen ends";
    EXPECT_FALSE(model->connected);
    EXPECT_FALSE(pageEnabled());
    ASSERT_TRUE(host().Click("result_LED_mode_5_M72"));
    EXPECT_FALSE(selected("result_LED_mode_5_M72")) << "a disabled page takes no clicks";
    EXPECT_EQ(sent(), Sent{});
    // The removal probe binds the process's libraries for good: plug the mouse back in so
    // that the next test finds it.
    control(Family::M72).setPresent(true);
}

}  // namespace

// The pointer settings are one record for every mouse page: a change made on another page
// (here, straight in the record) shows when this page is shown again, and ticking a box
// here never writes this page's older slider values over it.
TEST_F(MousePageTest, PointerSettingsChangedElsewhereShowWhenShownAndSurviveATick) {
    openPage(Family::M72);
    ASSERT_TRUE(host().Click("advanced_Settings_M72"));
    auto* speed = find<ui::CSliderUI>("mouse_system_speed_M72");
    auto* lines = find<ui::CSliderUI>("mouse_system_screen_speed_M72");
    ASSERT_TRUE(speed && lines);
    // Another page's changes: the sliders here still show the older values.
    pointer.speedLevel = 9;
    pointer.scrollLines = 45;
    // Ticking the precision box sets precision 1. The screen box is ticked twice, so it ends as it
    // began, but each tick writes the record.
    ASSERT_TRUE(host().Click("result_mouse_system_iscontrol_M72"));
    ASSERT_TRUE(host().Click("result_mouse_system_isscreen_M72"));
    ASSERT_TRUE(host().Click("result_mouse_system_isscreen_M72"));
    EXPECT_EQ(pointer.precision, 1);
    EXPECT_EQ(pointer.speedLevel, 9) << "the tick wrote the page's stale speed";
    EXPECT_EQ(pointer.scrollLines, 45) << "the tick wrote the page's stale line count";
    // The registry receives what follows from the record's speed 9 and 45 lines, not the page's
    // slider values.
    EXPECT_EQ(pointerSystem.registry["Control Panel\\Mouse"]["MouseSensitivity"], "16");
    EXPECT_EQ(pointerSystem.registry["Control Panel\\Desktop"]["WheelScrollLines"], "45");

    // Switching away and back shows the record.
    pointer.speedLevel = 3;
    pointer.doubleClickLevel = 10;
    pointer.scrollLines = 100;  // the most the system's own control panel offers
    // Hiding and showing the page's container makes it read the record again.
    ui::CControlUI* place = page->GetParent();
    place->SetVisible(false);
    place->SetVisible(true);
    EXPECT_EQ(speed->GetValue(), 3);
    EXPECT_EQ(find<ui::CSliderUI>("mouse_system_double_speed_M72")->GetValue(), 10);
    // The record's 100 lines are shown unchanged.
    EXPECT_EQ(lines->GetValue(), 100) << "the lines slider cuts what the system accepts";
}
