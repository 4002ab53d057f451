/*
 * Drives the main window's profile automation against fakes. Preferences are saved to the file
 * before the window opens, a fake foreground tracker brings programs to the front, and a fake tray
 * records menus and answers them with a chosen command. Run advances the fake clock and the
 * window's timers together in 100 ms steps. Tests then read back the mouse's key mode from the
 * device manager, the saved preferences, the switcher's state and the desktop messages the window
 * showed.
 */
#include "tests/support/MainFrameFixture.h"

#include <fstream>

#include "sessions/mouse/FamilySettings.h"
#include "ui/Combo.h"

namespace {

using namespace testing_support;

// kGame's exe name matches the Shooter rule's game.exe; kDesktop matches no rule.
const platform::ForegroundWindow kGame{.processId = 50, .exePath = R"(C:\Games\Shooter\game.exe)"};
const platform::ForegroundWindow kDesktop{.processId = 2, .exePath = R"(C:\Windows\explorer.exe)"};

class ProfileAutomationTest : public MainFrameTest {
protected:
    std::filesystem::path PreferencesPath() { return Desktop().preferencesFile; }
    void SavePreferences(Preferences preferences) {
        ASSERT_TRUE(PreferencesFile(PreferencesPath()).save(preferences));
    }
    Preferences SavedPreferences() { return PreferencesFile(PreferencesPath()).load(); }

    // Moves the fake clock and the window's timers on together.
    void Run(uint64_t ms) {
        // Each 100 ms step is pumped and its jobs waited for, so a timer fires within one step of
        // its due time. ms rounds up to whole steps: Run(150) runs two steps.
        for (uint64_t t = 0; t < ms; t += 100) {
            clock.advance(100);
            system.AdvanceTime(100);
            system.PumpUntilIdle();
            WaitForJobs();
        }
    }
    int DeviceKeyMode(Family family) {
        // Stays -1 if readKeyMode leaves it unchanged, so a failed read never equals a real mode.
        int mode = -1;
        manager().readKeyMode(family, mode);
        return mode;
    }
    // Opens the tray menu through the icon's callback message, answering with `command`.
    std::vector<platform::TrayMenuItem> OpenTrayMenu(int command = 0) {
        // The fake tray answers every menu with command. The last menu it recorded is returned, or
        // an empty list if none was shown, so items can be checked after the command acted.
        tray.answer = [command](const std::vector<platform::TrayMenuItem>&) { return command; };
        // The click kind travels in the last message parameter, as in a tray icon callback.
        frame->SendMessage(ProfileAutomation::kMsgTrayIcon, 0, platform::TrayArea::kRightButtonUp);
        system.PumpUntilIdle();
        return tray.menus.empty() ? std::vector<platform::TrayMenuItem>{} : tray.menus.back();
    }
    // The window deletes itself as it closes.
    void CloseAndForget() {
        // Jobs are waited for first, so no device work is still running as the window closes.
        WaitForJobs();
        frame->Close(1);
        system.PumpUntilIdle();
        frame = nullptr;
    }
};

// M72's default is profile 0 and the Shooter rule gives profile 1. Device and model both start at
// 0, so each switch shows.
TEST_F(ProfileAutomationTest, AGameInFrontSwitchesTheMouseAndLeavingItReturnsToDefault) {
    Preferences preferences;
    preferences.defaultProfiles[familyIndex(Family::M72)] = 0;
    ProfileRule rule{.name = "Shooter", .exeName = "game.exe"};
    rule.profiles[familyIndex(Family::M72)] = 1;
    preferences.rules = {rule};
    SavePreferences(preferences);
    ASSERT_EQ(open(Family::M72), 0);
    ASSERT_TRUE(manager().writeKeyMode(Family::M72, 0));
    M72Settings::Instance().keyMode = 0;

    OpenMainFrame();
    ASSERT_TRUE(WaitForJobs());
    ASSERT_TRUE(foreground.watching()) << "the main window does not watch the foreground";
    // Empties the broadcast list, so later checks see only notes caused by the switch.
    Broadcasts();
    foreground.bringToFront(kGame);
    // Nothing has switched after 300 ms, but it has by 500 ms, so the game must stay in front
    // between those two times before the switch.
    Run(300);
    EXPECT_EQ(DeviceKeyMode(Family::M72), 0) << "switched before 400 ms of quiet";
    Run(200);
    EXPECT_EQ(DeviceKeyMode(Family::M72), 1) << "the game in front did not switch the mouse's key mode";
    EXPECT_EQ(M72Settings::Instance().keyMode, 1) << "the model does not know the new key mode";
    const std::vector<std::string> notes = Broadcasts();
    EXPECT_NE(std::find(notes.begin(), notes.end(), "Update_Profile"), notes.end())
        << "the pages were not refreshed";

    foreground.bringToFront(kDesktop);
    // Returning to Default waits longer: it has not happened after 1500 ms, but it has by 2200 ms.
    Run(1500);
    EXPECT_EQ(DeviceKeyMode(Family::M72), 1) << "returned to Default before 2 s";
    Run(700);
    EXPECT_EQ(DeviceKeyMode(Family::M72), 0) << "leaving the game did not return the mouse to Default";
}

// Only M72 is marked connected, so the first menu item is M72 with its two profiles and the first
// one ticked. This first menu is answered with kTrayAutoSwitch, which must turn switching off and
// save that.
TEST_F(ProfileAutomationTest, TheTrayMenuListsConnectedDevicesAndItsCommandsAct) {
    ASSERT_EQ(open(Family::M72), 0);
    ASSERT_TRUE(manager().writeKeyMode(Family::M72, 0));
    M72Settings::Instance().keyMode = 0;
    OpenMainFrame();
    ASSERT_TRUE(WaitForJobs());
    ASSERT_TRUE(tray.iconShown) << "no tray icon";
    for (Family family : kAllFamilies)
        Device(family).setConnected(family == Family::M72);

    const std::vector<platform::TrayMenuItem> menu = OpenTrayMenu(kTrayAutoSwitch);
    ASSERT_FALSE(menu.empty()) << "the icon's right click showed no menu";
    EXPECT_EQ(menu.front().text, "M72: *724 1") << "the device and its active profile";
    ASSERT_EQ(menu.front().submenu.size(), 2u);
    EXPECT_TRUE(menu.front().submenu[0].checked);
    EXPECT_FALSE(menu.front().submenu[1].checked);
    for (const platform::TrayMenuItem& item : menu)
        EXPECT_EQ(item.text.rfind("K30", 0), std::string::npos) << "a device that is not connected is listed";
    EXPECT_FALSE(frame->automation().switcher().enabled()) << "\"Automatic switching\" did not turn it off";
    EXPECT_FALSE(SavedPreferences().autoSwitch) << "the choice was not remembered";

    // The second submenu entry selects profile 1, which is written to the mouse by a job, hence
    // the wait.
    OpenTrayMenu(menu.front().submenu[1].command);
    WaitForJobs();
    EXPECT_EQ(DeviceKeyMode(Family::M72), 1) << "a profile chosen in the menu was not written";

    OpenTrayMenu(kTrayLock);
    EXPECT_TRUE(frame->automation().switcher().locked());
    EXPECT_TRUE(SavedPreferences().locked);

    // kTaskbarCreated must make the window add its icon again, for two adds in total.
    frame->SendMessage(platform::FakeTrayArea::kTaskbarCreated, 0, 0);
    EXPECT_EQ(tray.adds, 2) << "the icon was not added again after Explorer restarted";
}

// With closeToTray saved, the close button hides the window without ending it. A left click on the
// icon shows it again, and only Exit removes the icon.
TEST_F(ProfileAutomationTest, CloseHidesInTheTrayWhenAskedAndExitEnds) {
    Preferences preferences;
    preferences.closeToTray = true;
    SavePreferences(preferences);
    OpenMainFrame();
    ASSERT_TRUE(WaitForJobs());
    ASSERT_TRUE(Host().Click("closebtn"));
    system.PumpUntilIdle();
    EXPECT_FALSE(Host().IsShown()) << "the window stayed on screen";
    EXPECT_TRUE(Host().IsAlive()) << "closing ended the program instead of keeping it in the tray";

    frame->SendMessage(ProfileAutomation::kMsgTrayIcon, 0, platform::TrayArea::kLeftButtonUp);
    system.PumpUntilIdle();
    EXPECT_TRUE(Host().IsShown()) << "a click on the icon did not open the window";

    OpenTrayMenu(kTrayExit);
    system.PumpUntilIdle();
    EXPECT_FALSE(tray.iconShown) << "Exit left the program running";
    // Exit ended the window, so frame is dropped.
    frame = nullptr;
}

TEST_F(ProfileAutomationTest, LanguageFamilyAndPlaceSurviveARestart) {
    Preferences preferences;
    // x = -4000 lies off every monitor, so the window must move back to x 0 while y 120 is kept.
    preferences.window = WindowPlace{.x = -4000, .y = 120, .width = 1310, .height = 749};
    SavePreferences(preferences);
    OpenMainFrame();
    ASSERT_TRUE(WaitForJobs());
    EXPECT_EQ(Host().GetWindowRect().left, 0) << "a window saved off every monitor stayed off-screen";
    EXPECT_EQ(Host().GetWindowRect().top, 120);
    ASSERT_TRUE(Host().Click("language_2"));
    ASSERT_TRUE(Host().PickComboItem("device_combo", 5));
    system.PumpUntilIdle();
    CloseAndForget();
    // The text table is cleared, so the second window must load the saved language itself rather
    // than reuse the first window's strings.
    ui::TextTable::Global().Clear();

    OpenMainFrame();
    ASSERT_TRUE(WaitForJobs());
    EXPECT_EQ(frame->GetTitle(), "Талворан") << "the language chosen was not kept";
    auto* combo = dynamic_cast<ui::CComboUI*>(frame->GetPaintManager().FindControl("device_combo"));
    EXPECT_EQ(combo->GetCurSel(), 5) << "the family shown last was not kept";
}

// A hand-edited file: the user hears once which lines were skipped, the first rewrite keeps
// the file as it was, and everything valid in it works.
TEST_F(ProfileAutomationTest, SkippedLinesOfAHandEditedFileAreToldOnceAndTheFileIsKept) {
    // The file is written directly, not through PreferencesFile, so it can hold a value the parser
    // rejects.
    std::filesystem::create_directories(PreferencesPath().parent_path());
    // autoSwitch=perhaps is the file's third line, which is why the message must contain 3.
    // locked=1 and the Shooter rule still load.
    const std::string edited =
        "[General]\nlocked=1\nautoSwitch=perhaps\n[Rule1]\nname=Shooter\nexe=game.exe\n";
    std::ofstream(PreferencesPath(), std::ios::binary) << edited;
    OpenMainFrame();
    WaitForJobs();  // the notice waits for the read-all
    ASSERT_EQ(desktopMessages.size(), 1u);
    EXPECT_NE(desktopMessages[0].find("3"), std::string::npos) << desktopMessages[0];
    EXPECT_NE(desktopMessages[0].find("Talvoran.ini.bad"), std::string::npos) << desktopMessages[0];
    EXPECT_TRUE(frame->automation().switcher().locked());
    ASSERT_EQ(frame->automation().switcher().rules().size(), 1u);
    OpenTrayMenu(kTrayLock);  // the first rewrite
    // The .bad copy must hold the edited text unchanged, while the rewritten file still keeps the
    // one rule.
    std::ifstream bad(PreferencesPath().string() + ".bad", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(bad), {}), edited);
    EXPECT_EQ(SavedPreferences().rules.size(), 1u);
    CloseAndForget();
    desktopMessages.clear();
    // The second start reads the rewritten file, which has no bad lines, so no notice may appear.
    OpenMainFrame();
    WaitForJobs();
    EXPECT_TRUE(desktopMessages.empty()) << "told again: " << desktopMessages.front();
}

TEST_F(ProfileAutomationTest, APreferencesFileThatCannotBeWrittenIsNamedAndTheChoiceStays) {
    OpenMainFrame();
    WaitForJobs();
    // Creating held under the preferences path makes that path a directory, so saving to it fails
    // and the message must name the path.
    std::filesystem::create_directories(PreferencesPath() / "held");  // the file is not free
    OpenTrayMenu(kTrayLock);
    ASSERT_EQ(desktopMessages.size(), 1u);
    EXPECT_NE(desktopMessages[0].find(PreferencesPath().string()), std::string::npos) << desktopMessages[0];
    EXPECT_TRUE(frame->automation().switcher().locked()) << "the choice stays for this run";
    // Once the directory is removed, the next save succeeds. It must carry the lock chosen while
    // writing failed and the new autoSwitch value, without a second message.
    std::filesystem::remove_all(PreferencesPath());
    OpenTrayMenu(kTrayAutoSwitch);  // the next change writes everything
    EXPECT_EQ(desktopMessages.size(), 1u);
    EXPECT_TRUE(SavedPreferences().locked);
    EXPECT_FALSE(SavedPreferences().autoSwitch);
}

}  // namespace
