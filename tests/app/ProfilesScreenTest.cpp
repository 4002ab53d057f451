/*
 * Tests the Profiles screen inside the main window. SetUp adds a ProfilesPage tag and a
 * profiles_btn button to the main layout, and copies the real ProfilesPage and Styles layouts from
 * the skin directory. Open saves the given preferences and creates the window with fake running
 * programs and file dialogs. It waits for the start-up jobs and shows the screen with
 * profiles_btn. Tests click, type and pick on its controls, then check the preferences file, the
 * switcher's rules and defaults, and the texts the screen shows.
 */
#include <fstream>

#include "pages/profiles/ProfilesPage.h"
#include "platform/Desktop.h"
#include "platform/fake/FakeFileDialogs.h"
#include "platform/fake/FakeRunningApps.h"
#include "sessions/mouse/FamilySettings.h"
#include "tests/support/MainFrameFixture.h"
#include "ui/Combo.h"
#include "ui/Edit.h"
#include "ui/List.h"

namespace {

using namespace testing_support;

// With apps set to {kShooter, kRacer}, kRacer appears as the row named profiles_running_2.
const platform::RunningApp kShooter{
    .processId = 50, .exePath = R"(C:\Games\Shooter\shooter.exe)", .title = "Shooter"};
const platform::RunningApp kRacer{.processId = 60, .exePath = R"(D:\Racer\bin\racer.exe)", .title = "Racer"};

// Returns an empty string when the file is missing, since the stream then reads nothing.
std::string ReadSkinFile(const char* name) {
    std::ifstream in(std::filesystem::path(TALVORAN_SKIN_DIR) / "XML" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The main window with the Profiles screen in its page switcher and the button that shows it,
// over fake running programs and file dialogs.
class ProfilesScreenTest : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        std::string main = MainSkin(R"(<Button name="profiles_btn" width="60"/>)");
        const std::string lastPage = "<MousePageM72/>";
        // The screen is placed right after the MousePageM72 tag, so it joins the same page
        // switcher as the family pages.
        main.insert(main.find(lastPage) + lastPage.size(), "<ProfilesPage/>");
        skin.Write("XML\\main_frame.xml", main);
        skin.Write("XML\\ProfilesPage.xml", ReadSkinFile("ProfilesPage.xml"));
        skin.Write("XML\\Styles.xml", ReadSkinFile("Styles.xml"));
        // The login entry is cleared both before and after each test, so no test starts with, or
        // leaves behind, an entry.
        platform::setRunAtLogin(std::nullopt);
    }
    void TearDown() override {
        MainFrameTest::TearDown();
        platform::setRunAtLogin(std::nullopt);
    }

    void Open(Preferences preferences = {}) {
        ASSERT_TRUE(PreferencesFile(Desktop().preferencesFile).save(preferences));
        DesktopServices desktop = Desktop();
        // Only this window gets the fake running apps and dialogs; every other desktop service
        // comes from the fixture.
        desktop.runningApps = &running;
        desktop.fileDialogs = &dialogs;
        frame = new MainFrame(desktop);
        ASSERT_TRUE(frame->CreateMainWindow()) << frame->GetBuildError();
        ASSERT_TRUE(WaitForJobs());
        ASSERT_NE(frame->profilesPage(), nullptr) << "the layout's ProfilesPage tag made no screen";
        // An empty buildError means the screen's own layout loaded.
        ASSERT_EQ(frame->profilesPage()->buildError(), "");
        ASSERT_TRUE(Host().Click("profiles_btn"));
        system.PumpUntilIdle();
        ASSERT_TRUE(frame->profilesPage()->IsVisible())
            << "the caption button did not show the Profiles screen";
    }
    Preferences Saved() { return PreferencesFile(Desktop().preferencesFile).load(); }
    std::vector<std::string> SavedRuleNames() {
        std::vector<std::string> names;
        for (const ProfileRule& rule : Saved().rules)
            names.push_back(rule.name);
        return names;
    }
    std::string TextOf(const char* name) { return Host().Find(name)->GetText(); }
    bool Enabled(const char* name) { return Host().Find(name)->IsEnabled(); }
    void Click(const std::string& name) {
        ASSERT_TRUE(Host().Click(name)) << name;
        system.PumpUntilIdle();
    }
    // Same stepping as the automation tests: 100 ms per step, with ms rounded up to whole steps.
    void Run(uint64_t ms) {
        for (uint64_t t = 0; t < ms; t += 100) {
            clock.advance(100);
            system.AdvanceTime(100);
            system.PumpUntilIdle();
            WaitForJobs();
        }
    }

    platform::FakeRunningApps running;
    platform::FakeFileDialogs dialogs;
};

// One rule comes from the running list and one from a file dialog. Each rule is named after its
// exe file without the extension.
TEST_F(ProfilesScreenTest, RulesAreAddedReorderedAndDeletedAndDefaultStaysLast) {
    running.apps = {kShooter, kRacer};
    Open();
    EXPECT_FALSE(Host().Find("profiles_running_panel")->IsVisible());
    Click("profiles_add_running");
    ASSERT_TRUE(Host().Find("profiles_running_panel")->IsVisible()) << "no list of running programs";
    EXPECT_EQ(TextOf("profiles_running_2"), "racer.exe  —  Racer");
    Click("profiles_running_2");
    Click("profiles_running_add");
    EXPECT_FALSE(Host().Find("profiles_running_panel")->IsVisible());
    ASSERT_EQ(Saved().rules.size(), 1u) << "the rule was not saved";
    EXPECT_EQ(Saved().rules[0].exePath, kRacer.exePath);
    EXPECT_EQ(frame->automation().switcher().rules().size(), 1u) << "switching does not know the new rule";

    // The fake dialog answers the next request with the shooter path. asked() records each
    // request, and its filter must be *.exe.
    dialogs.answer(kShooter.exePath);
    Click("profiles_add_file");
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].filterPattern, "*.exe");
    EXPECT_EQ(SavedRuleNames(), (std::vector<std::string>{"racer", "shooter"}));
    // cancelNext makes the next dialog return nothing, so no rule may be added.
    dialogs.cancelNext();
    Click("profiles_add_file");
    EXPECT_EQ(Saved().rules.size(), 2u) << "a cancelled dialog added a rule";

    // The new rule is selected; moving it up makes it win over the first.
    EXPECT_EQ(frame->profilesPage()->selectedRow(), 1);
    EXPECT_FALSE(Enabled("profiles_down")) << "the last rule can move below Default";
    Click("profiles_up");
    EXPECT_EQ(SavedRuleNames(), (std::vector<std::string>{"shooter", "racer"}));
    EXPECT_EQ(frame->automation().switcher().rules()[0].name, "shooter");
    // Rows are numbered from 1: two rules, then Default as row 3.
    EXPECT_TRUE(TextOf("profiles_rule_3").starts_with("*742")) << "Default is not the last row";

    Click("profiles_rule_3");
    EXPECT_FALSE(Enabled("profiles_delete")) << "Default can be deleted";
    EXPECT_FALSE(Enabled("profiles_up")) << "Default can be moved";
    EXPECT_FALSE(Enabled("rule_exe")) << "Default has conditions to edit";
    // Combo item 1 saves as profile 0, and in the next test item 2 saves as 1, so each item index
    // is one above the stored profile number.
    ASSERT_TRUE(Host().PickComboItem("rule_profile_M72", 1));
    system.PumpUntilIdle();
    EXPECT_EQ(Saved().defaultProfiles[familyIndex(Family::M72)], 0) << "Default's profile was not saved";
    EXPECT_EQ(frame->automation().switcher().defaults()[familyIndex(Family::M72)], 0);
    // After the move row 1 holds shooter, so deleting it leaves only racer.
    Click("profiles_rule_1");
    Click("profiles_delete");
    EXPECT_EQ(SavedRuleNames(), (std::vector<std::string>{"racer"}));
    EXPECT_EQ(frame->automation().switcher().rules().size(), 1u);
}

TEST_F(ProfilesScreenTest, AnEditedRuleSwitchesTheMouseWhenItsProgramComesToTheFront) {
    ASSERT_EQ(open(Family::M72), 0);
    ASSERT_TRUE(manager().writeKeyMode(Family::M72, 0));
    M72Settings::Instance().keyMode = 0;
    Preferences preferences;
    preferences.rules = {ProfileRule{.name = "Game"}};  // no condition yet: matches nothing
    Open(preferences);
    Device(Family::M72).setConnected(true);

    Click("profiles_rule_1");
    // The * in the folder part must still let kShooter's full path match.
    ASSERT_TRUE(Host().Type("rule_path", R"(C:\Games\*\shooter.exe)"));
    ASSERT_TRUE(Host().PickComboItem("rule_profile_M72", 2));
    system.PumpUntilIdle();
    const Preferences saved = Saved();
    ASSERT_EQ(saved.rules.size(), 1u);
    EXPECT_EQ(saved.rules[0].exePath, R"(C:\Games\*\shooter.exe)");
    EXPECT_EQ(saved.rules[0].profiles[familyIndex(Family::M72)], 1) << "the profile chosen was not saved";
    EXPECT_NE(TextOf("profiles_rule_1").find("M72: *724 2"), std::string::npos) << TextOf("profiles_rule_1");

    EXPECT_EQ(TextOf("profiles_last_match"), "*755");
    foreground.bringToFront({.processId = 50, .exePath = kShooter.exePath});
    // 600 ms covers the wait before switching that the automation tests measure.
    Run(600);
    int mode = -1;
    manager().readKeyMode(Family::M72, mode);
    EXPECT_EQ(mode, 1) << "the edited rule did not switch the mouse";
    // The last-match text is polled, so it changes only after one more poll period has run.
    Run(ProfilesPage::kLastMatchPollMs);
    EXPECT_EQ(TextOf("profiles_last_match"), "Game") << "the rule that matched last is not shown";
}

TEST_F(ProfilesScreenTest, TheTestBoxShowsWhichRuleMatchesAndWhatEachFamilyGets) {
    Preferences preferences;
    // Launcher matches by folder and Windowed by window title. Rules are tried in list order, so
    // Windowed comes first.
    ProfileRule launcher{.name = "Launcher games", .folder = R"(D:\Racer)"};
    launcher.profiles[familyIndex(Family::K30)] = 1;
    ProfileRule windowed{.name = "Windowed", .title = "Shooter*"};
    preferences.rules = {windowed, launcher};
    preferences.defaultProfiles[familyIndex(Family::M72)] = 0;
    Open(preferences);
    struct Case {
        std::string path;
        std::string expected;
    };
    // Racer's path and a lower-case path in the same folder both match the folder rule, so folder
    // matching ignores case. Shooter's bare path matches neither rule, and only Default's M72
    // profile is listed.
    for (const Case& c : std::vector<Case>{
             {kRacer.exePath, "*745 Launcher games  »  K30: *724 2"},
             {R"(d:\racer\other.exe)", "*745 Launcher games  »  K30: *724 2"},
             {kShooter.exePath, "*746  »  M72: *724 1"},
         }) {
        auto* edit = dynamic_cast<ui::CEditUI*>(Host().Find("profiles_test_path"));
        edit->SetText(c.path);
        Click("profiles_test");
        EXPECT_EQ(TextOf("profiles_test_result"), c.expected) << c.path;
    }
}

// Each box writes as soon as it is clicked. The login box shows the platform's actual login entry,
// not a saved preference.
TEST_F(ProfilesScreenTest, PreferenceBoxesWriteAtOnceAndLoginShowsTheRealEntry) {
    Open();
    EXPECT_FALSE(dynamic_cast<ui::CCheckBoxUI*>(Host().Find("pref_run_at_login"))->GetCheck());
    Click("pref_run_at_login");
    const std::optional<std::string> entry = platform::runAtLoginCommand();
    ASSERT_TRUE(entry) << "ticking \"Start at login\" made no login entry";
    EXPECT_TRUE(entry->ends_with("Talvoran.exe\" minimised")) << *entry;
    Click("pref_run_at_login");
    EXPECT_FALSE(platform::runAtLoginCommand()) << "unticking left the login entry";

    // An entry made elsewhere shows as ticked when the screen is shown again.
    platform::setRunAtLogin("\"C:\\Talvoran.exe\" minimised");
    // Clicking profiles_btn twice leaves the screen and shows it again, and the login entry is
    // read anew when it is shown.
    Click("profiles_btn");
    Click("profiles_btn");
    EXPECT_TRUE(dynamic_cast<ui::CCheckBoxUI*>(Host().Find("pref_run_at_login"))->GetCheck());

    // One click on each box flips closeToTray and startMinimised to true and autoSwitch to false.
    Click("pref_close_to_tray");
    Click("pref_start_minimised");
    Click("pref_auto_switch");
    const Preferences saved = Saved();
    EXPECT_TRUE(saved.closeToTray);
    EXPECT_TRUE(saved.startMinimised);
    EXPECT_FALSE(saved.autoSwitch);
    EXPECT_FALSE(frame->automation().switcher().enabled()) << "automatic switching is still on";
}

}  // namespace
