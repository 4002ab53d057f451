// What the M41 and M43 pages do differently from the M72 page, and the layouts of all three.
#include "screens/keyedit/SharedPageFlags.h"
#include "tests/pages/mouse/MousePageFixture.h"
#include "tests/support/SkinCopy.h"

namespace {

using mousepagetest::MousePageTest;
using Sent = std::vector<std::string>;

class MousePageLayoutTest : public MousePageTest, public testing::WithParamInterface<Family> {};

TEST_P(MousePageLayoutTest, LayoutHasEveryNamedControlAndItsUserData) {
    MouseSettingsPage& p = openPage(GetParam());
    EXPECT_EQ(p.buildError(), "");
    const std::string table = find(named("result_DPI1_edit"))->GetUserData();
    EXPECT_TRUE(table.starts_with("0,100,200,")) << "slider position v shows v x 100 DPI";
    auto* slider = find<ui::CSliderUI>(named("result_DPI1_slider"));
    EXPECT_TRUE(table.ends_with("," + std::to_string(slider->GetMaxValue() * 100) + ","))
        << "the texts reach the family's maximum";
    EXPECT_FALSE(find(named("web_data"))->GetUserData().empty()) << "the web button has its address";
    EXPECT_GT(model->keyCount, 0);
    EXPECT_TRUE(pageEnabled());
}

INSTANTIATE_TEST_SUITE_P(Families, MousePageLayoutTest,
                         testing::Values(Family::M72, Family::M41, Family::M43),
                         [](const testing::TestParamInfo<Family>& info) {
                             return std::string(familyInfo(info.param).code);
                         });

// A key mode of 2 reported by the mouse shows profile 3 with its tab selected; on the
// light-strip M41, which holds no third key map, the buttons are empty and refuse assignment.
TEST_F(MousePageTest, KeyModeTwoShowsProfileThreeOrEmptyButtonsWithoutAThirdMap) {
    struct Case {
        Family family;
        int variant;
        bool hasThirdMap;
    };
    for (const Case& c :
         {Case{Family::M41, 0, true}, Case{Family::M43, 0, true}, Case{Family::M41, 1, false}}) {
        SCOPED_TRACE(std::string(familyInfo(c.family).code) + " variant " + std::to_string(c.variant));
        if (frame) {
            waitForJobs();
            frame->Close(1);
            system.PumpUntilIdle();
            UnregisterPage(familyInfo(family).pageTag);
            frame = nullptr;
        }
        family = c.family;
        control(c.family).setVariant(c.variant);
        if (c.hasThirdMap) {
            // The mouse was switched to profile 3 on the device itself.
            ASSERT_EQ(open(c.family), 0);
            ASSERT_TRUE(manager().writeKeyMode(c.family, 2));
            openPage(c.family, c.variant);
        } else {
            // The light-strip mouse has no third profile; its tab still chooses key mode 2.
            openPage(c.family, c.variant);
            ASSERT_TRUE(host().Click("profile3_M41"));
            EXPECT_EQ(sent(), (Sent{"WRITE_M41DATA 1"}));
            ASSERT_TRUE(waitForJobs());
        }
        EXPECT_EQ(find<ui::CButtonUI>(named("profile3"))->GetFont(), 4)
            << "profile 3's tab is shown selected";
        const std::string text =
            find("profile_key_" + std::string(familyInfo(c.family).code) + "_1")->GetText();
        if (c.hasThirdMap) {
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(model->activeKeyMap(), &model->keyMaps[2]);
        } else {
            EXPECT_EQ(text, "");
            assignment = KeyAssignment{0, 0, 0, 0};
            ASSERT_TRUE(host().Click("profile_key_M41_1"));
            EXPECT_EQ(keyDialogs, 0) << "no record to edit";
            EXPECT_EQ(sent(), Sent{});
        }
    }
}

TEST_F(MousePageTest, M41ColourNoticeOnlyForTheCurrentLevelAndBeforeTheJobOnSelection) {
    openPage(Family::M41);
    ASSERT_TRUE(host().Click("advanced_Settings_M41"));
    pickedColour = 0xFF00FF00u;
    ASSERT_TRUE(host().Click("result_DPI3_color_M41"));  // level 2 is current
    EXPECT_EQ(sent(), (Sent{"WRITE_M41DATA 2"}));
    ASSERT_TRUE(waitForJobs());
    ASSERT_TRUE(host().Click("result_DPI2_color_M41"));
    EXPECT_EQ(sent(), (Sent{"WRITE_M41DATA 2", "Change_DPIColor_M41_Data"}));
    ASSERT_TRUE(waitForJobs());
    ASSERT_TRUE(host().Click("result_DPI3_check_M41"));
    EXPECT_EQ(sent(), (Sent{"Change_DPIColor_M41_Data", "WRITE_M41DATA 2"}));
    ASSERT_TRUE(waitForJobs());
    ASSERT_TRUE(host().PickComboItem("result_DPI_count_setting_M41", 4));
    EXPECT_EQ(sent(), (Sent{"WRITE_M41DATA 2", "Change_DPIColor_M41_Data"}));
}

TEST_F(MousePageTest, M41AfterARateChangeWaitsForTheResetCallbackThenReadsOnlyTheRate) {
    openPage(Family::M41);
    control(Family::M41).setRestartTime(300);
    ASSERT_TRUE(host().Click("advanced_Settings_M41"));
    ASSERT_TRUE(host().Click("result_report_rate4_M41"));
    EXPECT_EQ(sent(), (Sent{"WRITE_M41DATA 7"}));
    ASSERT_TRUE(waitForJobs());
    EXPECT_FALSE(pageEnabled()) << "the mouse is restarting";
    control(Family::M41).clearLog();
    // The library reports the mouse back from its own thread; the page asks for the follow-up.
    ASSERT_TRUE(testing_support::waitFor([&] {
        system.PumpUntilIdle();
        return !model->waitingForDevice() && !frame->isJobRunning() && pageEnabled();
    })) << "the page comes back once the device reports it is back";
    EXPECT_EQ(sent(), (Sent{"WRITE_M41DATA 100"}));
    EXPECT_EQ(countCalls("Devcie_Get_Report_Rate"), 1);
    EXPECT_EQ(countCalls("Devcie_Get_Macro_Key"), 0) << "no full read after a rate change";
    EXPECT_EQ(model->reportRate, 3);
    EXPECT_TRUE(selected("result_report_rate4_M41"));
    control(Family::M41).setRestartTime(0);
}

// The window closes while the M41 restarts after a rate change: the library's report that the
// mouse is back comes after the page, and then its store, are gone, and reaches neither (TSan
// and ASan watch). The restart takes from no time to longer than the close.
TEST_F(MousePageTest, CloseDuringAnM41RestartReachesNoFreedPageOrStore) {
    for (int restartMs : {0, 10, 40, 150}) {
        SCOPED_TRACE("restart of " + std::to_string(restartMs) + " ms");
        openPage(Family::M41);
        control(Family::M41).setRestartTime(restartMs);
        ASSERT_TRUE(host().Click("advanced_Settings_M41"));
        const bool rate4 = selected("result_report_rate4_M41");
        ASSERT_TRUE(host().Click(rate4 ? "result_report_rate1_M41" : "result_report_rate4_M41"));
        EXPECT_EQ(sent(), (Sent{"WRITE_M41DATA 7"}));
        frame->Close(1);
        ASSERT_TRUE(testing_support::waitFor([&] {
            system.PumpUntilIdle();
            return system.Find("Talvoran") == nullptr;
        })) << "the window never closed";
        frame = nullptr;
        UnregisterPage(familyInfo(Family::M41).pageTag);
        model.reset();  // the store goes while the restart may still be under way
        std::this_thread::sleep_for(std::chrono::milliseconds(restartMs + 50));
        system.PumpUntilIdle();
    }
    control(Family::M41).setRestartTime(0);
}

TEST_F(MousePageTest, M41SeenGoneByHotPlugDuringItsRestartIsReadWholeAndStaysUsable) {
    openPage(Family::M41);
    control(Family::M41).setRestartTime(300);
    ASSERT_TRUE(host().Click("advanced_Settings_M41"));
    // The simulator keeps its rate between tests: choose one the mouse does not have.
    const bool rate4 = selected("result_report_rate4_M41");
    ASSERT_TRUE(host().Click(rate4 ? "result_report_rate1_M41" : "result_report_rate4_M41"));
    EXPECT_EQ(sent(), (Sent{"WRITE_M41DATA 7"}));
    ASSERT_TRUE(waitForJobs());
    // Hot-plug's removal probe finds the restarting mouse gone.
    frame->GetPaintManager().SendNotify(nullptr, familyInfo(Family::M41).lostNotification, 0, 0, true);
    system.PumpUntilIdle();
    EXPECT_FALSE(model->connected);
    ASSERT_TRUE(testing_support::waitFor([&] {
        system.PumpUntilIdle();
        return !model->waitingForDevice() && !frame->isJobRunning() && pageEnabled();
    })) << "the page comes back once the device reports it is back (waiting "
        << model->waitingForDevice() << ", connected " << model->connected << ", job "
        << frame->isJobRunning() << ")";
    EXPECT_TRUE(model->connected) << "the follow-up read the mouse whole";
    // The next write leaves the page usable.
    sent();
    ASSERT_TRUE(host().Click("led_Settings_M41"));
    const bool rainbow = selected("result_LED_mode_rainbow_M41");
    ASSERT_TRUE(host().Click(rainbow ? "result_LED_mode_flow_light_M41" : "result_LED_mode_rainbow_M41"));
    EXPECT_EQ(sent(), (Sent{"WRITE_M41DATA 8"}));
    ASSERT_TRUE(waitForJobs());
    EXPECT_TRUE(pageEnabled()) << "a page left counting the mouse gone stays disabled after every write";
    control(Family::M41).setRestartTime(0);
}

TEST_F(MousePageTest, M43HalfBrightnessWritesOnlySpeedAndModeAndStaysOnThePage) {
    openPage(Family::M43);
    ASSERT_TRUE(host().Click("led_Settings_M43"));
    EXPECT_TRUE(selected("result_LED_light_half_M43")) << "the brightness is the page's own, half at start";
    ASSERT_TRUE(host().Click("result_LED_light_all_M43"));
    EXPECT_EQ(sent(), (Sent{"WRITE_M43DATA 8"}));
    ASSERT_TRUE(waitForJobs());
    control(Family::M43).clearLog();
    ASSERT_TRUE(host().Click("result_LED_light_half_M43"));
    EXPECT_EQ(sent(), (Sent{"WRITE_M43DATA 8"}));
    ASSERT_TRUE(waitForJobs());
    EXPECT_EQ(deviceCalls(),
              (std::vector<std::string>{"Device_Set_LED_Breath_Rate_M43", "Device_Set_LED_Breath_Mode_M43"}));
    EXPECT_EQ(model->lighting.brightness, 0);
    EXPECT_TRUE(selected("result_LED_light_half_M43"));
    ASSERT_TRUE(host().Click("result_LED_mode_Mixed_Color_M43"));
    ASSERT_TRUE(waitForJobs());
    EXPECT_EQ(readBack()->lighting.mode, 4);
}

TEST_F(MousePageTest, M43ImportWhileNotConnectedShowsTheNotConnectedText) {
    openPage(Family::M43);
    ui::TextTable::Global().Clear();
    ASSERT_TRUE(host().Click("language_10"));  // Russian
    system.PumpUntilIdle();
    const std::string expected = ui::Text("*081");
    ASSERT_NE(expected, "*081");
    frame->GetPaintManager().SendNotify(nullptr, "M43_Connet_Error", 0, 0, false);
    EXPECT_FALSE(pageEnabled());
    model->configPath = std::filesystem::path(platform::programFolder()) / "QLMXM43BData_Cfg2.bin";
    // The page is disabled for the user; the import request comes from the job protocol.
    page->RunJob(11);
    frame->GetPaintManager().SendNotify(nullptr, "Update_Profile", 0, 0, false);
    EXPECT_EQ(messages, std::vector<std::string>{expected});
    EXPECT_EQ(countCalls("EEPROM_Write_Configuration"), 0);
}

TEST_F(MousePageTest, M41AndM43SetTheSharedFlagsFromTheirLayouts) {
    singleStagePresets() = 1;
    m20GunPressType() = 0;
    openPage(Family::M43);
    EXPECT_EQ(singleStagePresets(), 0) << "the fire tab's user data is not \"7\"";
    EXPECT_EQ(macroPageIsFolder(), 1) << "the layout embeds the macro folder page";
    ASSERT_TRUE(host().Click("advanced_Settings_M43"));
    ASSERT_TRUE(host().Click("result_gun_key_switch_pro2"));
    EXPECT_EQ(m20GunPressType(), 1);
    EXPECT_EQ(sent(), Sent{}) << "only the M20 page sends the press type";
}

TEST_F(MousePageTest, FamilySelectorFollowsThePagesThatExist) {
    openPage(Family::M43);  // the only page of this window
    auto* combo = find<ui::CComboUI>("device_combo");
    auto* tabs = find<ui::CTabLayoutUI>("tab_switch");
    EXPECT_EQ(combo->GetCurSel(), 4) << "the selector names the family whose page is shown";
    // The switcher holds each page in its own place.
    ASSERT_TRUE(host().PickComboItem("device_combo", 5));  // M72: no page in this window
    EXPECT_EQ(tabs->GetItemAt(tabs->GetCurSel()), page->GetParent());
    EXPECT_TRUE(page->IsVisible());
    ASSERT_TRUE(host().PickComboItem("device_combo", 4));
    EXPECT_EQ(tabs->GetItemAt(tabs->GetCurSel()), page->GetParent());
}

// A damaged page layout: the window still opens, and the page says why it is empty and which
// file is at fault instead of showing an empty area.
TEST_F(MousePageTest, ADamagedLayoutFileShowsANoticeInPlaceOfThePage) {
    const testing_support::SkinCopy skinCopy(skinDir);
    const std::filesystem::path layout = skinCopy.layout("MousePage_M72.xml");
    const std::vector<uint8_t> good = testing_support::readBytes(layout);
    std::string renamed(good.begin(), good.end());
    renamed.replace(renamed.find("result_DPI1_slider_M72"), 22, "result_DPIx_slider_M72");
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    for (const Case& c :
         {Case{"empty", {}}, Case{"cut in half", {good.begin(), good.begin() + good.size() / 2}},
          Case{"not XML", {0x00, 0x01, 'P', 'K', 0x03, 0x04}},
          Case{"a control renamed", {renamed.begin(), renamed.end()}}}) {
        SCOPED_TRACE(c.what);
        testing_support::writeBytes(layout, c.bytes);
        MouseSettingsPage& p = openPage(Family::M72);
        EXPECT_NE(p.buildError(), "");
        ui::CControlUI* notice = find("layout_error_M72");
        ASSERT_NE(notice, nullptr) << "no notice in place of the page";
        EXPECT_TRUE(notice->IsVisible());
        EXPECT_EQ(notice->GetText(), ui::Text("*680") + "\n" + p.buildError());
        EXPECT_NE(p.buildError().find("MousePage_M72.xml"), std::string::npos) << p.buildError();
        if (std::string_view(c.what) == "a control renamed")
            EXPECT_NE(p.buildError().find("result_DPI1_slider_M72"), std::string::npos) << p.buildError();
        EXPECT_TRUE(host().Click("language_2")) << "the window goes on working";
        frame->Close(1);
        system.PumpUntilIdle();
        frame = nullptr;
        UnregisterPage(familyInfo(Family::M72).pageTag);
    }
}

}  // namespace
