// The main window builds only the shown family page before it first paints, any other the
// first time it is shown; the start-up read works on every family's device side, built page
// or not.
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

// Registers a logging page factory for every family, so the log records each Build next to the
// device reads. Each built page is also kept in pages for the checks.
class PageBuildOrderTest : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        // A page with a text and a font of its own layout, as the family pages have.
        skin.Write("XML\\late_page.xml", R"(<Window><Font id="1" name="Tahoma" size="16" bold="true"/>
  <Label name="late_label" text="%{*088}" font="1"/></Window>)");
        // Each factory logs Build with the family's code before it creates the page, so the log
        // orders builds against reads.
        for (const FamilyInfo& info : kFamilies) {
            const Family family = info.family;
            RegisterPage(
                info.pageTag, family,
                [this, family](MainFrame& owner) {
                    log.add("Build " + std::string(familyInfo(family).code));
                    auto* page = new TestPage(owner, family, log);
                    pages[familyIndex(family)] = page;
                    // Only the M43 page loads late_page.xml, and the language test shows it by
                    // picking combo item 4. Building it through the window's paint manager gives
                    // it the texts and fonts current at build time.
                    if (family == Family::M43) {
                        ui::CDialogBuilder builder;
                        ui::BuildResult built =
                            builder.Create("XML\\late_page.xml", nullptr, &owner.GetPaintManager());
                        // A failed build is reported with its error but leaves the page empty, and
                        // the factory still returns it.
                        EXPECT_TRUE(built) << built.error;
                        if (built)
                            page->Add(built.root);
                    }
                    return CreatedPage{page, page};
                },
                testDevice(family));
        }
    }
    // Created as the program creates it; the idle message is the test's to hand over.
    void CreateOnly() {
        // Pages built before the window exists are counted here, so BuiltSinceCreated measures
        // only what creation and later steps built.
        builtBefore = builtPageCount();
        frame = new MainFrame(Desktop());
        ASSERT_TRUE(frame->CreateMainWindow()) << frame->GetBuildError();
    }
    int BuiltSinceCreated() const { return builtPageCount() - builtBefore; }
    // Each family reads on its own session, so reads can end in any order and are compared sorted.
    static Calls Sorted(Calls calls) {
        std::sort(calls.begin(), calls.end());
        return calls;
    }
    // One ReadAll per family, six in all, already in the order Sorted() produces.
    const Calls kEveryRead{"ReadAll K30", "ReadAll M20", "ReadAll M20_Driver",
                           "ReadAll M41", "ReadAll M43", "ReadAll M72"};
    int builtBefore = 0;
    // Lists the families with a built page in kAllFamilies order, so expectations are written in
    // that order too.
    std::vector<Family> Built() {
        std::vector<Family> built;
        for (Family family : kAllFamilies)
            if (frame->page(family))
                built.push_back(family);
        return built;
    }
};

// With no saved preferences K30 is the shown family, and creation builds only its page.
TEST_F(PageBuildOrderTest, OnlyTheShownPageIsBuiltAndTheStartUpReadCoversEveryFamily) {
    CreateOnly();
    EXPECT_EQ(Built(), std::vector<Family>{Family::K30});
    EXPECT_EQ(Page(Family::K30).storeShown, 1) << "a page shows its store as it is built";
    EXPECT_TRUE(Page(Family::K30).IsVisible());
    EXPECT_FALSE(frame->isJobRunning()) << "the read-all started before the first paint";
    EXPECT_EQ(log.take(), Calls{"Build K30"});

    // The read-all must be running and its progress window shown right after StartUpRead, before
    // the test waits for it.
    StartUpRead();
    EXPECT_TRUE(frame->isJobRunning());
    EXPECT_NE(system.Find("ReadProgress"), nullptr) << "the start-up read shows the progress window";
    ASSERT_TRUE(WaitForJobs());
    EXPECT_EQ(Sorted(log.take()), kEveryRead) << "a family without a built page was not read";
    EXPECT_EQ(Page(Family::K30).readsQueued, 1);
    EXPECT_EQ(Built(), std::vector<Family>{Family::K30}) << "the read built pages nobody showed";
    EXPECT_EQ(BuiltSinceCreated(), 1);
    for (Family family : kAllFamilies)
        EXPECT_TRUE(frame->device(family)->connected()) << familyInfo(family).code;
}

// The saved lastFamily chooses both the page built at creation and the combo row; M41 sits at row
// 3.
TEST_F(PageBuildOrderTest, TheLastShownFamilyIsTheOnlyOneBuilt) {
    Preferences preferences;
    preferences.lastFamily = Family::M41;
    ASSERT_TRUE(PreferencesFile(Desktop().preferencesFile).save(preferences));
    CreateOnly();
    EXPECT_EQ(Built(), std::vector<Family>{Family::M41});
    EXPECT_TRUE(Page(Family::M41).IsVisible());
    auto* combo = dynamic_cast<ui::CComboUI*>(frame->GetPaintManager().FindControl("device_combo"));
    EXPECT_EQ(combo->GetCurSel(), 3);
    StartUpRead();
    ASSERT_TRUE(WaitForJobs());
    EXPECT_EQ(Built(), std::vector<Family>{Family::M41});
}

// The log is emptied after the read so that only builds show later. Going to K30 and back to M72
// must not build M72 again or read its device.
TEST_F(PageBuildOrderTest, AFamilyShownAfterTheReadIsBuiltOnceOverItsReadStore) {
    CreateOnly();
    StartUpRead();
    ASSERT_TRUE(WaitForJobs());
    log.take();
    ASSERT_TRUE(Host().PickComboItem("device_combo", 5));
    EXPECT_EQ(Built(), (std::vector<Family>{Family::K30, Family::M72}));
    EXPECT_EQ(Page(Family::M72).storeShown, 1) << "the page built after the read did not show the store";
    EXPECT_TRUE(Page(Family::M72).IsVisible());
    EXPECT_FALSE(Page(Family::K30).IsVisible());
    ASSERT_TRUE(Host().PickComboItem("device_combo", 0));
    ASSERT_TRUE(Host().PickComboItem("device_combo", 5));
    EXPECT_EQ(log.take(), Calls{"Build M72"}) << "built once, and no device read for it";
    EXPECT_EQ(BuiltSinceCreated(), 2);
    EXPECT_TRUE(Page(Family::M72).IsVisible()) << "the chosen page stays in view";
}

// Picking M72 during the read must put off its build. The check inside the if applies only while
// the job is still running, since a fast read may already have ended.
TEST_F(PageBuildOrderTest, AFamilyShownDuringTheReadIsBuiltAtItsEnd) {
    CreateOnly();
    StartUpRead();
    ASSERT_TRUE(frame->isJobRunning());
    ASSERT_TRUE(Host().PickComboItem("device_combo", 5));
    if (frame->isJobRunning())
        EXPECT_EQ(frame->page(Family::M72), nullptr) << "built while its store was being read";
    ASSERT_TRUE(WaitForJobs());
    EXPECT_EQ(Built(), (std::vector<Family>{Family::K30, Family::M72}));
    EXPECT_EQ(Page(Family::M72).storeShown, 1);
    EXPECT_TRUE(Page(Family::M72).IsVisible());
}

// The language is switched before the M43 page exists, so its label is built in that language. The
// page's own bold Tahoma Font declaration must not bring its face back.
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

// An arrival and a removal before the start-up read must start no job. Whatever they read comes
// only after the start-up read's six reads.
TEST_F(PageBuildOrderTest, HotPlugBeforeTheStartUpReadWaitsForItsEnd) {
    CreateOnly();
    log.take();
    DeviceChange(platform::kDeviceArrival);
    DeviceChange(platform::kDeviceRemoveComplete);
    EXPECT_FALSE(frame->isJobRunning()) << "an arrival read families before the start-up read";
    StartUpRead();
    ASSERT_TRUE(WaitForJobs());
    Calls calls = log.take();
    ASSERT_GE(calls.size(), 6u);
    // Each family reads on its own session: the start-up read's six reads, in any order, first.
    EXPECT_EQ(Sorted(Calls(calls.begin(), calls.begin() + 6)), kEveryRead)
        << "the start-up read did not come first";
    EXPECT_EQ(Broadcasts().back(), "Update_Profile");
}

// The window closes before StartUpRead is ever called, and it must go away without any device
// read.
TEST_F(PageBuildOrderTest, ClosingBeforeTheStartUpReadEndsCleanly) {
    CreateOnly();
    Host().Click("closebtn");
    system.PumpUntilIdle();
    EXPECT_EQ(system.Find("Talvoran"), nullptr);
    EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "ReadAll K30"), 0)
        << "a window closed before its first paint still read the devices";
    // The window is gone after closing, so frame must not keep pointing at it.
    frame = nullptr;
}

}  // namespace
