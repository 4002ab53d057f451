// The program's own families over the shipped skin and the simulators: a page never shown is
// never built, and the start-up read, the tray and the profile switcher work on the device
// sides of every family all the same.
#include "tests/support/MainFrameFixture.h"

#include <algorithm>

#include "app/RegisterPages.h"
#include "device/LibraryContract.h"
#include "settings/PreferencesFile.h"

namespace {

using namespace testing_support;

bool isM20(Family family) {
    return std::find(kM20Series.begin(), kM20Series.end(), family) != kM20Series.end();
}

class LazyPagesTest : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        ui::CPaintManagerUI::SetResourcePath(TALVORAN_SKIN_DIR);
        RegisterPages();  // the program's device sides and pages in place of the test pages
        for (Family family : kAllFamilies) {
            open(family);
            ASSERT_TRUE(writeProfile(family, 0));
            control(family).clearLog();
        }
        Preferences preferences;
        preferences.lastFamily = Family::M72;
        ASSERT_TRUE(PreferencesFile(Desktop().preferencesFile).save(preferences));
    }

    bool writeProfile(Family family, int profile) {
        if (family == Family::K30)
            return manager().k30<contract::K30Export::Device_WriteProFileIndex>(profile) == 0;
        if (isM20(family))
            return manager().writeM20KeyMode(family, profile);
        return manager().writeKeyMode(family, profile);
    }
    // The profile the simulated device holds; -1 when it does not say.
    int deviceProfile(Family family) {
        open(family);
        int profile = -1;
        if (family == Family::K30)
            manager().k30<contract::K30Export::Device_GetProFileIndex>(&profile);
        else if (isM20(family))
            manager().readM20KeyMode(family, profile);
        else
            manager().readKeyMode(family, profile);
        return profile;
    }
    std::vector<platform::TrayMenuItem> OpenTrayMenu(int command = 0) {
        tray.answer = [command](const std::vector<platform::TrayMenuItem>&) { return command; };
        frame->SendMessage(ProfileAutomation::kMsgTrayIcon, 0, platform::TrayArea::kRightButtonUp);
        system.PumpUntilIdle();
        return tray.menus.empty() ? std::vector<platform::TrayMenuItem>{} : tray.menus.back();
    }
};

TEST_F(LazyPagesTest, OnlyTheShownPageIsBuiltAndTheTraySwitchesEveryFamily) {
    const int builtBefore = builtPageCount();
    OpenMainFrame();
    ASSERT_TRUE(WaitForJobs());
    EXPECT_EQ(builtPageCount() - builtBefore, 1) << "pages nobody showed were built";
    for (Family family : kAllFamilies) {
        SCOPED_TRACE(familyInfo(family).code);
        EXPECT_EQ(frame->page(family) != nullptr, family == Family::M72);
        ASSERT_NE(frame->device(family), nullptr);
        EXPECT_TRUE(frame->device(family)->connected()) << "the start-up read missed a family without a page";
    }

    // The tray lists every family with its profiles, and a choice reaches each device.
    const std::vector<platform::TrayMenuItem> menu = OpenTrayMenu();
    for (Family family : kAllFamilies) {
        SCOPED_TRACE(familyInfo(family).code);
        const std::string code(familyInfo(family).code);
        const auto item = std::find_if(menu.begin(), menu.end(), [&](const platform::TrayMenuItem& i) {
            return i.text.rfind(code + ":", 0) == 0;
        });
        ASSERT_NE(item, menu.end()) << "the tray does not list the family";
        ASSERT_GE(item->submenu.size(), 2u);
        EXPECT_TRUE(item->submenu[0].checked) << "the read's active profile";
        OpenTrayMenu(item->submenu[1].command);
        ASSERT_TRUE(WaitForJobs());
        EXPECT_EQ(deviceProfile(family), 1) << "the profile chosen in the tray did not reach the device";
    }
    EXPECT_EQ(builtPageCount() - builtBefore, 1) << "switching profiles built pages";
}

}  // namespace
