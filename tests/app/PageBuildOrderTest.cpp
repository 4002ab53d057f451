// The main window builds only the shown family page before it first paints; the others
// follow one per idle message, and the start-up read waits for the last.
#include "tests/support/MainFrameFixture.h"

#include <algorithm>

#include "app/AppMessages.h"
#include "settings/PreferencesFile.h"
#include "ui/DialogBuilder.h"
#include "ui/Label.h"
#include "ui/PaintManager.h"

namespace {

using namespace testing_support;
using Calls = std::vector<std::string>;

class PageBuildOrderTest : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        // A page with a text and a font of its own layout, as the family pages have.
        skin.Write("XML\\late_page.xml", R"(<Window><Font id="1" name="Tahoma" size="16" bold="true"/>
  <Label name="late_label" text="%{*088}" font="1"/></Window>)");
        for (const FamilyInfo& info : kFamilies) {
            const Family family = info.family;
            RegisterPage(info.pageTag, family, [this, family](MainFrame& owner) {
                log.add("Build " + std::string(familyInfo(family).code));
                auto* page = new TestPage(owner, family, log);
                pages[familyIndex(family)] = page;
                if (family == Family::M43) {
                    ui::CDialogBuilder builder;
                    ui::BuildResult built =
                        builder.Create("XML\\late_page.xml", nullptr, &owner.GetPaintManager());
                    EXPECT_TRUE(built) << built.error;
                    if (built)
                        page->Add(built.root);
                }
                return CreatedPage{page, page};
            });
        }
    }
    // Created as the program creates it; the idle messages are the test's to hand over.
    void CreateOnly() {
        frame = new MainFrame(Desktop());
        ASSERT_TRUE(frame->CreateMainWindow()) << frame->GetBuildError();
    }
    std::vector<Family> Built() {
        std::vector<Family> built;
        for (Family family : kAllFamilies)
            if (frame->page(family))
                built.push_back(family);
        return built;
    }
};

TEST_F(PageBuildOrderTest, OnlyTheShownPageBeforeTheFirstPaintThenOnePerMessageThenTheRead) {
    CreateOnly();
    EXPECT_EQ(Built(), std::vector<Family>{Family::K30});
    EXPECT_TRUE(Page(Family::K30).IsVisible());
    EXPECT_FALSE(frame->isJobRunning()) << "the read-all started before the pages were built";

    frame->SendMessage(kMsgBuildNextPage, 0, 0);
    EXPECT_EQ(Built(), (std::vector<Family>{Family::K30, Family::M20})) << "one page per message";
    EXPECT_FALSE(frame->isJobRunning());
    EXPECT_NE(system.Find("ReadProgress"), nullptr) << "the progress window waits for the read";

    ASSERT_TRUE(WaitForJobs());
    EXPECT_TRUE(frame->allPagesBuilt());
    // Each family reads on its own session: the reads follow the builds in any order.
    Calls calls = log.take();
    ASSERT_EQ(calls.size(), 12u);
    std::sort(calls.begin() + 6, calls.end());
    EXPECT_EQ(calls, (Calls{"Build K30", "Build M20", "Build M20_Driver", "Build M41", "Build M43",
                            "Build M72", "ReadAll K30", "ReadAll M20", "ReadAll M20_Driver", "ReadAll M41",
                            "ReadAll M43", "ReadAll M72"}));
    EXPECT_TRUE(Page(Family::K30).IsVisible()) << "building the others changed the shown page";
    EXPECT_FALSE(Page(Family::M41).IsVisible());
}

TEST_F(PageBuildOrderTest, TheLastShownFamilyIsTheOneBuiltFirst) {
    Preferences preferences;
    preferences.lastFamily = Family::M41;
    ASSERT_TRUE(PreferencesFile(Desktop().preferencesFile).save(preferences));
    CreateOnly();
    EXPECT_EQ(Built(), std::vector<Family>{Family::M41});
    EXPECT_TRUE(Page(Family::M41).IsVisible());
    auto* combo = dynamic_cast<ui::CComboUI*>(frame->GetPaintManager().FindControl("device_combo"));
    EXPECT_EQ(combo->GetCurSel(), 3);
    ASSERT_TRUE(WaitForJobs());
    EXPECT_EQ(Built().size(), kFamilyCount);
}

TEST_F(PageBuildOrderTest, ChoosingAFamilyEarlyBuildsItAtOnceAndOnlyOnce) {
    CreateOnly();
    ASSERT_TRUE(Host().PickComboItem("device_combo", 5));
    EXPECT_EQ(Built(), (std::vector<Family>{Family::K30, Family::M72}));
    EXPECT_TRUE(Page(Family::M72).IsVisible());
    EXPECT_FALSE(Page(Family::K30).IsVisible());

    ASSERT_TRUE(WaitForJobs());
    const Calls calls = log.take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Build M72"), 1);
    EXPECT_EQ(Calls(calls.begin(), calls.begin() + 6),
              (Calls{"Build K30", "Build M72", "Build M20", "Build M20_Driver", "Build M41", "Build M43"}));
    EXPECT_EQ(std::count(calls.begin() + 6, calls.end(), "ReadAll M72"), 1);
    EXPECT_TRUE(Page(Family::M72).IsVisible()) << "the chosen page stays in view";
}

TEST_F(PageBuildOrderTest, APageBuiltAfterALanguageChangeShowsThatLanguage) {
    CreateOnly();
    ASSERT_TRUE(Host().Click("language_3"));
    ASSERT_TRUE(Host().PickComboItem("device_combo", 4));
    ui::CPaintManagerUI& pm = frame->GetPaintManager();
    auto* label = dynamic_cast<ui::CLabelUI*>(pm.FindControl("late_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "塔尔沃兰");
    EXPECT_EQ(pm.Fonts().Get(label->GetFont()).face, "Noto Sans CJK SC")
        << "the page's own font took back the face the language replaced";
    ASSERT_TRUE(WaitForJobs());
}

TEST_F(PageBuildOrderTest, HotPlugBeforeTheStartUpReadWaitsForItsEnd) {
    CreateOnly();
    DeviceChange(platform::kDeviceArrival);
    DeviceChange(platform::kDeviceRemoveComplete);
    EXPECT_FALSE(frame->isJobRunning()) << "an arrival read pages while the others were being built";
    ASSERT_TRUE(WaitForJobs());
    Calls calls = log.take();
    ASSERT_GE(calls.size(), 12u);
    // Each family reads on its own session: the start-up read's six reads, in any order, first.
    std::sort(calls.begin() + 6, calls.begin() + 12);
    EXPECT_EQ(Calls(calls.begin() + 6, calls.begin() + 12),
              (Calls{"ReadAll K30", "ReadAll M20", "ReadAll M20_Driver", "ReadAll M41", "ReadAll M43",
                     "ReadAll M72"}))
        << "the start-up read did not come first";
    EXPECT_EQ(Broadcasts().back(), "Update_Profile");
}

TEST_F(PageBuildOrderTest, ClosingWhileBuildingEndsCleanly) {
    CreateOnly();
    frame->SendMessage(kMsgBuildNextPage, 0, 0);
    Host().Click("closebtn");
    system.PumpUntilIdle();
    EXPECT_EQ(system.Find("Talvoran"), nullptr);
    EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "ReadAll K30"), 0)
        << "a window closed during the build still read the devices";
    frame = nullptr;
}

}  // namespace
