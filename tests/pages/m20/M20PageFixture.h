#pragma once
// The main window over the shipped skin with one M20-series page registered, its store on
// the native simulators (fast clock, private macro and program folders), jobs on their own
// threads, mouse events through the window's job channel and scripted dialogs.
// `openPage(Family::M20)` builds the window and waits for the read-all.

#include <chrono>
#include <optional>
#include <thread>

#include "app/MainFrame.h"
#include "app/PageRegistry.h"
#include "pages/m20/M20DeviceSide.h"
#include "pages/m20/M20FamilyPages.h"
#include "tests/sessions/m20/M20ModelFixture.h"
#include "ui/TextTable.h"
#include "ui/headless/HeadlessHost.h"

namespace m20pagetest {

// The write jobs the page asked the main window for: "WRITE_M20DATA 0".
class JobLog : public ui::INotifyUI {
public:
    void Notify(ui::TNotifyUI& msg) override {
        if (!msg.pSender && msg.sType.starts_with("WRITE_"))
            sent.push_back(msg.sType + " " + std::to_string(msg.wParam));
    }
    std::vector<std::string> take() { return std::exchange(sent, {}); }
    std::vector<std::string> sent;
};

class M20PageTest : public testing_support::M20ModelTest {
protected:
    void SetUp() override {
        M20ModelTest::SetUp();
        ui::CPaintManagerUI::SetResourcePath(std::filesystem::path(TALVORAN_SKIN_DIR));
    }
    void TearDown() override {
        if (frame) {
            waitForJobs();
            frame->Close(1);
            system.PumpUntilIdle();
        }
        for (const FamilyInfo& info : kFamilies)
            UnregisterPage(info.pageTag);
        ui::TextTable::Global().Clear();
        EXPECT_TRUE(system.Failures().empty()) << system.Failures().front();
        M20ModelTest::TearDown();
    }

    // Builds the main window with only `family`'s page and waits for its read-all.
    M20SettingsPage& openPage(Family f) {
        makeModel(f);
        RegisterPage(
            familyInfo(f).pageTag, f,
            [this, f](MainFrame& owner) {
                page = makeM20SettingsPage(f, owner, model(), services(owner));
                return CreatedPage{page, page};
            },
            [this, f](MainFrame& owner) { return makeM20DeviceSide(f, model(), owner.uiPoster()); });
        frame = new MainFrame;
        EXPECT_TRUE(frame->CreateMainWindow()) << frame->GetBuildError();
        frame->GetPaintManager().AddNotifier(&jobLog);
        EXPECT_TRUE(waitForJobs());
        EXPECT_NE(page, nullptr);
        EXPECT_EQ(page->buildError(), "");
        jobLog.take();
        sim().clearLog();
        return *page;
    }

    M20PageServices services(MainFrame& owner) {
        M20PageServices s;
        s.shared.pickColour = [this](Argb& colour) {
            if (!pickedColour)
                return false;
            colour = *pickedColour;
            return true;
        };
        s.shared.askConfigFile = [this](bool) { return configFile; };
        s.shared.showMessage = [this](const std::string& text) { messages.push_back(text); };
        s.shared.debugOutput = [this](const std::string& line) { debugLines.push_back(line); };
        s.shared.assignKey = [this](KeyEditContext& context) {
            ++keyDialogs;
            dialogLists = context.keyLists;
            if (!assignment)
                return false;
            const uint32_t position = context.record->position;
            *context.record = *assignment;
            context.record->position = position;
            return true;
        };
        s.postToUi = owner.uiPoster();
        s.macroStorage = {macroFolder().parent_path() / "macroRoot", recordFolder()};
        s.embedPages = embedPages;
        return s;
    }

    // Pumps until no job runs (job threads post their end) or a few seconds pass.
    bool waitForJobs() {
        for (int i = 0; i < 1000; ++i) {
            system.PumpUntilIdle();
            if (!frame->isJobRunning()) {
                system.PumpUntilIdle();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // Delivers the page's notifications, then waits until its queued writes reached the mouse.
    void settle() {
        system.PumpUntilIdle();
        model().drainWrites();
    }
    std::vector<std::string> jobs() {
        system.PumpUntilIdle();
        return jobLog.take();
    }
    ui::headless::HeadlessWindow& host() {
        return *static_cast<ui::headless::HeadlessWindow*>(frame->GetHost());
    }
    std::string named(const std::string& base) const {
        return base + "_" + std::string(familyInfo(m_family).code);
    }
    template <typename T = ui::CControlUI>
    T* find(const std::string& base) {
        return dynamic_cast<T*>(host().Find(named(base)));
    }
    bool selected(const std::string& base) {
        auto* option = find<ui::COptionUI>(base);
        return option && option->IsSelected();
    }
    bool pageEnabled() {
        ui::CControlUI* root =
            host().Find("device_Mouse_" + std::string(familyInfo(m_family).code) + "_page");
        return root && root->IsEnabled();
    }
    // What the mouse holds now, read by a second store (the page's keeps its own state).
    std::unique_ptr<M20Settings> readBack() {
        settle();
        M20SettingsServices s = model().services();
        auto fresh = std::make_unique<M20Settings>(m_family, manager(), s);
        fresh->keyCount = 8;
        fresh->driverRecord = model().driverRecord;
        EXPECT_TRUE(fresh->ReadAll()) << "the mouse reads back";
        return fresh;
    }

    ui::headless::HeadlessWindowSystem system;
    JobLog jobLog;
    MainFrame* frame = nullptr;  // deletes itself when its window closes
    M20SettingsPage* page = nullptr;
    bool embedPages = false;

    // Dialog answers: nothing set means the user cancels.
    std::optional<Argb> pickedColour;
    std::optional<KeyAssignment> assignment;
    int keyDialogs = 0;
    std::array<std::vector<KeyAssignment>*, 3> dialogLists{};
    std::filesystem::path configFile;
    std::vector<std::string> messages;
    std::vector<std::string> debugLines;
};

}  // namespace m20pagetest
