// The M20 page: what each user action shows, and what reaches the mouse through the direct
// writes or the jobs.
#include <fstream>

#include "screens/keyedit/FireKeyEdit.h"
#include "screens/keyedit/SharedPageFlags.h"
#include "tests/pages/m20/M20PageFixture.h"
#include "tests/support/SkinCopy.h"
#include "ui/Combo.h"
#include "ui/Edit.h"

namespace {

using m20pagetest::M20PageTest;
using Jobs = std::vector<std::string>;

TEST_F(M20PageTest, ReadAllShowsTheMouseAndEnablesThePage) {
    openPage(Family::M20);
    EXPECT_TRUE(pageEnabled());
    // Factory preset 1: four levels, level 2 current, fire code 2 every 60, steady DPI colour.
    EXPECT_TRUE(selected("result_DPI2_check"));
    // Combo item n gives n + 2 levels: item 2 gives four here, item 1 three and item 3 five in the
    // other tests.
    EXPECT_EQ(find<ui::CComboUI>("result_DPI_count_setting")->GetCurSel(), 2) << "item 2 is four levels";
    EXPECT_TRUE(find("result_DPI4_slider")->IsEnabled());
    EXPECT_FALSE(find("result_DPI5_slider")->IsEnabled());
    EXPECT_EQ(find("result_DPI1_edit")->GetText(), "400") << "level 1 has code 4";
    EXPECT_EQ(find("result_DPI1_color")->GetBkColor(), 0xFFFF0000u);
    EXPECT_EQ(find("result_fire_count")->GetText(), "3");
    EXPECT_EQ(find("result_fire_time")->GetText(), "60");
    EXPECT_TRUE(selected("result_LED_mode_DPI_light_on"));
    EXPECT_TRUE(selected("result_LED_light_all"));
    // The key grid uses full names without the family suffix, so named() is not used for it.
    EXPECT_FALSE(host().Find("profile_key_M20_1")->GetText().empty()) << "the key grid shows the assignments";
}

TEST_F(M20PageTest, TheSecondLevelCountItemGivesThreeLevelsWithLevelThreeCurrentOnTheMouse) {
    openPage(Family::M20);
    ASSERT_TRUE(host().Click(named("advanced_Settings")));
    // Going from four levels to three moves the current level from 2 to 3, the last one left.
    ASSERT_TRUE(host().PickComboItem(named("result_DPI_count_setting"), 1));
    EXPECT_TRUE(selected("result_DPI3_check"));
    // Each of levels 1 to 7 has a check, a slider and a colour control; only those of the first
    // three levels stay enabled.
    for (int n = 1; n <= 7; ++n)
        for (const char* part : {"_check", "_slider", "_color"})
            EXPECT_EQ(find("result_DPI" + std::to_string(n) + part)->IsEnabled(), n <= 3)
                << "level " << n << part;
    EXPECT_EQ(jobs(), Jobs{}) << "a direct write, no job";
    auto mouse = readBack();
    EXPECT_EQ(mouse->levels.levelCount, 3);
    // currentLevel is zero-based, so 2 is level 3.
    EXPECT_EQ(mouse->levels.currentLevel, 2);
}

TEST_F(M20PageTest, ContinuousFireSends255AndClearingItSendsTheBoxNumberMinusOne) {
    openPage(Family::M20);
    ASSERT_TRUE(host().Click(named("advanced_Settings")));
    ASSERT_TRUE(host().Click(named("result_fire_continue")));
    EXPECT_FALSE(find("result_fire_count")->IsEnabled());
    // 255 is the code that stands for continuous fire.
    EXPECT_EQ(readBack()->fireCountCode, 255);

    // RefreshPage redraws the controls from the store; the disabled box keeps showing 3 while the
    // code is 255.
    page->RefreshPage();
    EXPECT_EQ(find("result_fire_count")->GetText(), "3") << "continuous fire shows the placeholder";
    EXPECT_FALSE(find("result_fire_count")->IsEnabled());

    // The refresh returns the page to its first tab, so the advanced tab is opened again before
    // the fire controls are reached.
    ASSERT_TRUE(host().Click(named("advanced_Settings"))) << "a refresh shows the key grid";
    ASSERT_TRUE(host().Click(named("result_fire_continue")));
    EXPECT_TRUE(find("result_fire_count")->IsEnabled());
    // Clearing continuous fire sends the box's value minus one, so 3 shots become code 2.
    EXPECT_EQ(readBack()->fireCountCode, 2) << "the box's 3 shots";
}

TEST_F(M20PageTest, FireBoxesStopAt255AndEveryNumberIsWrittenAtOnce) {
    openPage(Family::M20);
    ASSERT_TRUE(host().Click(named("advanced_Settings")));
    struct Case {
        const char* box;
        const char* typed;
        const char* shown;
        int countCode;
        int time;
    };
    // The cases run in order, and each box keeps its value for the next: after the second case the
    // time stays 120, while the count box's 3 gives code 2.
    for (const Case& c :
         {Case{"result_fire_time", "300", "255", 2, 255}, Case{"result_fire_time", "120", "120", 2, 120},
          Case{"result_fire_count", "300", "255", 254, 120}, Case{"result_fire_count", "9", "9", 8, 120}}) {
        // Emptying the box first makes the typed text replace its contents instead of adding to
        // them.
        find<ui::CEditUI>(c.box)->SetText("");
        ASSERT_TRUE(host().Type(named(c.box), c.typed));
        EXPECT_EQ(find(c.box)->GetText(), c.shown) << c.box << " typed " << c.typed;
        auto mouse = readBack();
        EXPECT_EQ(mouse->fireCountCode, c.countCode) << c.box << " typed " << c.typed;
        EXPECT_EQ(mouse->fireTime, c.time) << c.box << " typed " << c.typed;
    }
    // Every fire change went out as a direct write, so no job was asked for.
    EXPECT_EQ(jobs(), Jobs{});
}

TEST_F(M20PageTest, ReassigningAButtonRewritesEveryButtonOfBothProfiles) {
    openPage(Family::M20);
    // assignment is still empty here, so the dialog's callback reports a cancel.
    ASSERT_TRUE(host().Click("profile_key_M20_2"));
    EXPECT_EQ(keyDialogs, 1);
    settle();
    EXPECT_EQ(countCalls("Device_Set_Pro_File_Data_M20"), 0) << "a cancelled dialog writes nothing";
    ASSERT_TRUE(dialogLists[0] && dialogLists[1]) << "the dialog sees both key lists";

    const std::string before = host().Find("profile_key_M20_2")->GetText();
    // The fixture's dialog copies this assignment over the clicked record but keeps the record's
    // own position.
    assignment = KeyAssignment{.kind = 2, .p1 = 0, .p2 = 0x04};  // the key A
    ASSERT_TRUE(host().Click("profile_key_icon_M20_2"));
    settle();
    // One change rewrites all buttons of both profiles: 8 buttons × 2 profiles = 16 calls.
    EXPECT_EQ(countCalls("Device_Set_Pro_File_Data_M20"), 16) << "eight buttons of two profiles";
    EXPECT_NE(host().Find("profile_key_M20_2")->GetText(), before);
    auto mouse = readBack();
    // keyLists[0][1] is button 2 of profile 1, both indexes zero-based.
    EXPECT_EQ(mouse->keyLists[0][1].kind, 2);
    EXPECT_EQ(mouse->keyLists[0][1].p2, 0x04);
    EXPECT_EQ(mouse->keyLists[1][1].kind, model().keyLists[1][1].kind) << "profile 2 sent as it was";
}

TEST_F(M20PageTest, LevelColourProfileAndLightingChangesReachTheMouseAtOnce) {
    openPage(Family::M20);
    ASSERT_TRUE(host().Click(named("advanced_Settings")));
    pickedColour = MakeArgb(10, 20, 30);
    ASSERT_TRUE(host().Click(named("result_DPI3_color")));
    // RGB 10, 20, 30 is 0x0A, 0x14, 0x1E, shown with an opaque alpha byte of 0xFF.
    EXPECT_EQ(find("result_DPI3_color")->GetBkColor(), 0xFF0A141Eu);
    ASSERT_TRUE(host().Click(named("profile2")));
    ASSERT_TRUE(host().Click(named("led_Settings")));
    ASSERT_TRUE(host().Click(named("result_LED_mode_random_sport")));
    ASSERT_TRUE(host().Click(named("result_LED_light_half")));
    ASSERT_TRUE(host().Click(named("result_LED_status_off")));
    EXPECT_EQ(jobs(), Jobs{});
    auto mouse = readBack();
    EXPECT_EQ(mouse->levels.levels[2].red, 10);
    EXPECT_EQ(mouse->levels.levels[2].blue, 30);
    // keyMode is zero-based, so 1 is profile 2.
    EXPECT_EQ(mouse->keyMode, 1);
    EXPECT_EQ(mouse->lighting.mode, 4);
    EXPECT_EQ(mouse->lighting.brightness, 0);
    EXPECT_EQ(mouse->lighting.ledOff, 1);
}

TEST_F(M20PageTest, ButtonsAskForTheirJobsAndThePageWaitsDisabledUntilTheEnd) {
    openPage(Family::M20);
    struct Case {
        const char* button;
        const char* job;
    };
    for (const Case& c :
         {Case{"write_data", "WRITE_M20DATA 0"}, Case{"reset_data_M20_1", "WRITE_M20DATA 1"},
          Case{"reset_data_M20_2", "WRITE_M20DATA 4"}, Case{"reset_data_M20_3", "WRITE_M20DATA 5"}}) {
        ASSERT_TRUE(host().Click(named("advanced_Settings"))) << "a reset's read-back shows the key grid";
        // Only write_data takes the family suffix; the reset buttons are looked up by their full
        // names.
        ASSERT_TRUE(host().Click(std::string(c.button) == "write_data" ? named(c.button) : c.button));
        // The page is disabled as soon as the job is asked for and enabled again only when the job
        // ends.
        EXPECT_FALSE(pageEnabled()) << c.button;
        EXPECT_EQ(jobs(), Jobs{c.job});
        ASSERT_TRUE(waitForJobs());
        EXPECT_TRUE(pageEnabled()) << "enabled again after " << c.button;
    }
    // Cancelled file dialogs ask for nothing.
    ASSERT_TRUE(host().Click(named("save_data")));
    EXPECT_EQ(jobs(), Jobs{});
}

TEST_F(M20PageTest, ASavedImageImportsBackThroughThePage) {
    openPage(Family::M20);
    configFile = std::filesystem::path(stateFolder()) / "saved.bin";
    ASSERT_TRUE(host().Click(named("save_data")));
    EXPECT_EQ(jobs(), Jobs{"WRITE_M20DATA 2"});
    ASSERT_TRUE(waitForJobs());
    // The save job writes an image of exactly 2048 bytes.
    EXPECT_EQ(std::filesystem::file_size(configFile), 2048u);

    ASSERT_TRUE(host().Click(named("led_Settings")));
    // Changing the mode after the save lets the import show that the saved mode comes back.
    ASSERT_TRUE(host().Click(named("result_LED_mode_rainbow")));
    settle();
    ASSERT_TRUE(host().Click(named("import_data")));
    EXPECT_EQ(jobs(), Jobs{"WRITE_M20DATA 3"});
    ASSERT_TRUE(waitForJobs());
    EXPECT_TRUE(pageEnabled());
    EXPECT_TRUE(selected("result_LED_mode_DPI_light_on")) << "the imported mode is shown again";
    EXPECT_EQ(readBack()->lighting.mode, 6);

    // A file of another size is refused with the message.
    std::ofstream(configFile, std::ios::binary | std::ios::trunc) << "short";
    ASSERT_TRUE(host().Click(named("import_data")));
    ASSERT_TRUE(waitForJobs());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], ui::Text("*800"));
}

TEST_F(M20PageTest, UnpluggingDuringAJobEndsItAndThePageStaysUsable) {
    openPage(Family::M20);
    // A 30 ms latency keeps the write job running long enough for the unplug to happen in the
    // middle of it.
    sim().setLatency(30);
    ASSERT_TRUE(host().Click(named("write_data")));
    sim().setPresent(false);
    ASSERT_TRUE(waitForJobs()) << "the job ends although the mouse is gone";
    sim().setPresent(true);
    // Latency and presence are restored before the clicks that show the page still answers.
    sim().setLatency(0);
    ASSERT_TRUE(host().Click(named("led_Settings")));
    EXPECT_TRUE(host().Click(named("result_LED_mode_rainbow")));
}

TEST_F(M20PageTest, AJobTheMouseRefusesIsReportedAndThePageStaysUsable) {
    openPage(Family::M20);
    configFile = std::filesystem::path(stateFolder()) / "saved.bin";
    struct Case {
        std::string button;
        const char* refusedExport;
    };
    // The save that works first gives the import its file; the import and the factory reset
    // read the mouse again after a write that worked.
    for (const Case& c : {Case{named("write_data"), "WriteMCUDevice_M20"},
                          Case{named("save_data"), "Device_Get_Device_Data_M20"},
                          Case{named("import_data"), "Device_Set_Device_Data_M20"},
                          Case{named("reset_data") + "_1", "Device_Set_Device_Data_M20"}}) {
        SCOPED_TRACE(c.button);
        // Resets refresh the page to its first tab, so the advanced tab is opened to reach the
        // reset button.
        if (c.button.starts_with("reset"))
            ASSERT_TRUE(host().Click(named("advanced_Settings")));
        messages.clear();
        // failExport makes the named simulator export fail until it is reset with an empty name.
        sim().failExport(c.refusedExport);
        ASSERT_TRUE(host().Click(c.button));
        ASSERT_TRUE(waitForJobs());
        EXPECT_EQ(messages, std::vector<std::string>{ui::Text("*083")}) << "the failure is not shown";
        EXPECT_TRUE(pageEnabled()) << "the mouse is there, the user can try again";
        sim().failExport("");
        if (c.button.starts_with("reset"))
            ASSERT_TRUE(host().Click(named("advanced_Settings")));  // the page refreshed to its first tab
        ASSERT_TRUE(host().Click(c.button));
        ASSERT_TRUE(waitForJobs());
        // messages still holds the failure's text, so one more message would make two; a count of
        // one means the first one was cleared.
        EXPECT_EQ(messages.size(), 1u) << "a job that worked shows a message";
        EXPECT_TRUE(pageEnabled());
    }
    EXPECT_EQ(std::filesystem::file_size(configFile), 2048u) << "the save that worked wrote the image";
}

// The M20 writes its lighting as it is chosen: a mode the mouse refuses is reported, and the
// page then shows the mode the mouse kept.
TEST_F(M20PageTest, ALightingModeTheMouseRefusesIsReportedAndThePageShowsTheModeItKept) {
    openPage(Family::M20);
    ASSERT_TRUE(host().Click(named("led_Settings")));
    ASSERT_TRUE(selected("result_LED_mode_DPI_light_on"));
    // Only the mode export fails, so the refused mode is the one thing the page must take back.
    sim().failExport("Device_Set_MCULED_Current_Mode_M20");
    ASSERT_TRUE(host().Click(named("result_LED_mode_rainbow")));
    settle();
    // settle only runs the queued write; this further pump delivers the refusal back to the page.
    system.PumpUntilIdle();  // the refusal reaches the page
    sim().failExport("");
    EXPECT_EQ(messages, std::vector<std::string>{ui::Text("*083")}) << "the failure is not shown";
    EXPECT_TRUE(selected("result_LED_mode_DPI_light_on")) << "the page shows the refused mode";
    EXPECT_FALSE(selected("result_LED_mode_rainbow"));
    EXPECT_TRUE(pageEnabled());
}

TEST_F(M20PageTest, HoveringAKeyLightsItsIconAndThePictureAnimates) {
    openPage(Family::M20);
    auto* icon = dynamic_cast<ui::CButtonUI*>(host().Find("profile_key_icon_M20_3"));
    // The normal image is kept so the test can compare against it after each hover.
    const ui::ImageDesc normal = icon->GetNormalImage();
    ASSERT_TRUE(host().Hover("profile_key_M20_3"));
    EXPECT_EQ(icon->GetUserData(), "MouseEnter");
    EXPECT_NE(icon->GetNormalImage().file, normal.file) << "the icon shows its hot image";
    // Moving the hover to another key must give the first icon back its normal image.
    ASSERT_TRUE(host().Hover("profile_key_M20_4"));
    EXPECT_EQ(icon->GetUserData(), "MouseLeave");
    EXPECT_EQ(icon->GetNormalImage().file, normal.file);
}

}  // namespace

namespace {

using m20pagetest::M20PageTest;

TEST_F(M20PageTest, TheLayoutEmbedsTheMacroFolderPageAndTheFireEditorWhichLoadsPresetOneOnItsFirstShowing) {
    // embedPages must be set before openPage, because services copies it when the page is built.
    embedPages = true;
    openPage(Family::M20);
    EXPECT_NE(host().Find("Macro_Info_list_M20"), nullptr) << "the macro folder page is built";
    EXPECT_EQ(macroPageIsFolder().load(), 1) << "the key dialog learns that macros are in folders";
    FireKeyEdit* editor = nullptr;
    // Walks up from a control inside the fire editor until an ancestor turns out to be the editor
    // itself.
    for (ui::CControlUI* c = host().Find("gun_AKM_M20"); c && !editor; c = c->GetParent())
        editor = dynamic_cast<FireKeyEdit*>(c);
    ASSERT_NE(editor, nullptr) << "the fire key editor is built";
    // -1 means no preset has been loaded yet; showing the fire tab loads preset 0, the first.
    EXPECT_EQ(editor->currentPreset(), -1);
    ASSERT_TRUE(host().Click(named("fire_macro_Settings")));
    EXPECT_EQ(editor->currentPreset(), 0);
    EXPECT_TRUE(host().Find("gun_AKM_M20")->IsVisible());
}

// A damaged page layout: the window still opens, and the page says why it is empty instead
// of showing nothing (the mouse is still read, for when the file is repaired).
TEST_F(M20PageTest, ADamagedLayoutFileShowsANoticeInPlaceOfThePage) {
    // The layout is damaged in a copy of the skin, so the shipped files stay whole.
    const testing_support::SkinCopy skinCopy(TALVORAN_SKIN_DIR);
    const std::filesystem::path layout = skinCopy.layout("MousePage_M20.xml");
    const std::vector<uint8_t> bytes = testing_support::readBytes(layout);
    const std::string good(bytes.begin(), bytes.end());
    std::string renamed = good;
    // 22 is the length of "result_DPI1_slider_M20", so the XML stays well formed but the page
    // lacks a control it needs.
    renamed.replace(renamed.find("result_DPI1_slider_M20"), 22, "result_DPIx_slider_M20");
    struct Case {
        const char* what;
        std::string text;
    };
    for (const Case& c : {Case{"empty", ""}, Case{"cut in half", good.substr(0, good.size() / 2)},
                          Case{"not XML", std::string("\x00\x01PK\x03\x04 binary", 14)},
                          Case{"a control renamed", renamed}}) {
        SCOPED_TRACE(c.what);
        testing_support::writeBytes(layout, std::vector<uint8_t>(c.text.begin(), c.text.end()));
        makeModel(Family::M20);
        // Registration is repeated here instead of calling openPage, because openPage expects an
        // empty build error.
        RegisterPage(
            familyInfo(Family::M20).pageTag, Family::M20,
            [this](MainFrame& owner) {
                page = makeM20SettingsPage(Family::M20, owner, model(), services(owner));
                return CreatedPage{page, page};
            },
            [this](MainFrame& owner) { return makeM20DeviceSide(Family::M20, model(), owner.uiPoster()); });
        frame = new MainFrame;
        ASSERT_TRUE(frame->CreateMainWindow()) << frame->GetBuildError();
        ASSERT_TRUE(waitForJobs());
        ASSERT_NE(page, nullptr);
        EXPECT_NE(page->buildError(), "");
        ui::CControlUI* notice = host().Find("layout_error_M20");
        ASSERT_NE(notice, nullptr) << "no notice in place of the page";
        EXPECT_TRUE(notice->IsVisible());
        // The notice shows the text-table entry, a newline, then the page's build error.
        EXPECT_EQ(notice->GetText(), ui::Text("*680") + "\n" + page->buildError());
        EXPECT_TRUE(host().Click("language_2")) << "the window goes on working";
        // Closing and clearing the pointers at the end of each case gives the next case a fresh
        // window, and keeps TearDown from touching a frame that has deleted itself.
        frame->Close(1);
        system.PumpUntilIdle();
        frame = nullptr;
        page = nullptr;
    }
}

}  // namespace
