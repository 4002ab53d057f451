#pragma once
// The main window of the program over the shipped skin with one mouse settings page
// registered, its store bound to the native simulators, jobs on their own threads, and
// scripted dialogs. `openPage(Family::M72)` builds the window and waits for the read-all.

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "app/MainFrame.h"
#include "app/PageRegistry.h"
#include "app/RegisterPages.h"
#include "pages/mouse/MouseDeviceSide.h"
#include "pages/mouse/MouseFamilyPages.h"
#include "pages/mouse/UartLedEdit.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeFileDialogs.h"
#include "platform/fake/FakeInputHooks.h"
#include "platform/fake/FakePointerSystem.h"
#include "screens/keyedit/MouseKeyEdit.h"
#include "sessions/mouse/FamilySettings.h"
#include "tests/support/SimulatorFixture.h"
#include "tests/support/TempFolder.h"
#include "ui/Combo.h"
#include "ui/Edit.h"
#include "ui/Slider.h"
#include "ui/TextTable.h"
#include "ui/XmlFile.h"
#include "ui/headless/HeadlessHost.h"

namespace mousepagetest {

// A notification the page sent to the main window: "WRITE_M72DATA 2", "Change_DPIColor_M41_Data".
class SentLog : public ui::INotifyUI {
public:
    void Notify(ui::TNotifyUI& msg) override {
        if (msg.pSender || (!msg.sType.starts_with("WRITE_") && !msg.sType.starts_with("Change_DPIColor")))
            return;
        sent.push_back(msg.sType.starts_with("WRITE_") ? msg.sType + " " + std::to_string(msg.wParam)
                                                       : msg.sType);
    }
    std::vector<std::string> take() { return std::exchange(sent, {}); }
    std::vector<std::string> sent;
};

class MousePageTest : public testing_support::SimulatorTest {
protected:
    void SetUp() override {
        SimulatorTest::SetUp();
        ui::CPaintManagerUI::SetResourcePath(skinDir);
    }
    void TearDown() override {
        if (frame) {
            waitForJobs();
            frame->Close(1);
            system.PumpUntilIdle();
        }
        for (const FamilyInfo& info : kFamilies)
            UnregisterPage(info.pageTag);
        model.reset();
        ui::TextTable::Global().Clear();
        EXPECT_TRUE(system.Failures().empty()) << system.Failures().front();
        SimulatorTest::TearDown();
    }

    // The store of `family` over the simulators, fast: a fake clock and pointer system.
    void makeModel(Family family) {
        MouseSettingsServices services;
        services.clock = &clock;
        services.pointer = &pointer;
        services.pointerSystem = &pointerSystem;
        services.programFolder = platform::programFolder();
        if (family == Family::M41)
            model = std::make_unique<M41Settings>(manager(), services);
        else if (family == Family::M43)
            model = std::make_unique<M43Settings>(manager(), services);
        else
            model = std::make_unique<M72Settings>(manager(), services);
    }

    // Builds the main window with only `family`'s page and waits for the read-all.
    MouseSettingsPage& openPage(Family family, int variant = 0) {
        this->family = family;
        if (family == Family::M41)
            control(family).setVariant(variant);
        makeModel(family);
        RegisterPage(
            familyInfo(family).pageTag, family,
            [this, family](MainFrame& owner) {
                page = makeMouseSettingsPage(family, owner, *model, services());
                return CreatedPage{page, page};
            },
            [this, family](MainFrame& owner) {
                return makeMouseDeviceSide(family, *model, owner.uiPoster());
            });
        DesktopServices desktop = systemDesktopServices();
        desktop.preferencesFile = std::filesystem::path(stateFolder()) / "settings" / "Talvoran.ini";
        frame = new MainFrame(desktop);
        EXPECT_TRUE(frame->CreateMainWindow()) << frame->GetBuildError();
        frame->GetPaintManager().AddNotifier(&sentLog);
        EXPECT_TRUE(waitForJobs());
        EXPECT_NE(page, nullptr);
        sentLog.take();
        control(family).clearLog();
        return *page;
    }

    MousePageServices services() {
        MousePageServices s;
        s.pickColour = [this](Argb& colour) {
            if (!pickedColour)
                return false;
            colour = *pickedColour;
            return true;
        };
        s.assignKey = [this](KeyEditContext& context) {
            ++keyDialogs;
            lastKeyEdit = context;
            if (realKeyDialog)
                return ShowKeyEdit(context);
            if (!assignment)
                return false;
            KeyAssignment& record = *context.record;
            const uint32_t position = record.position;
            record = *assignment;
            record.position = position;
            return true;
        };
        // The M41 page embeds the light-strip editor, as in the program, with the scripted
        // colour picker; the other embedded pages come from the program's table.
        s.createEmbeddedPage = [this, pick = s.pickColour](std::string_view tag,
                                                           MousePageShared& shared) -> ui::CControlUI* {
            if (ui::EqualsIgnoreCase(tag, UartLedEdit_M41::kTag)) {
                stripEditor = new UartLedEdit_M41(*model, {.pickColour = pick, .debugOutput = {}});
                return stripEditor;
            }
            return createEmbeddedPage(embeddedMousePages(), tag,
                                      {.family = shared.settings.family(),
                                       .owner = *frame,
                                       .shared = shared,
                                       .hooks = hooks,
                                       .dialogs = dialogs,
                                       .clock = clock,
                                       .storage = {macroRoot.path(), platform::programFolder()}});
        };
        s.askConfigFile = [this](bool) { return configFile; };
        s.showMessage = [this](const std::string& text) { messages.push_back(text); };
        s.websiteAddress = website;
        s.openAddress = [this](const std::string& address) { opened.push_back(address); };
        return s;
    }

    // What the page sent since the last call, once its async notifications are delivered.
    std::vector<std::string> sent() {
        system.PumpUntilIdle();
        return sentLog.take();
    }
    // Pumps until no job runs (job threads post their end) or a few seconds pass.
    bool waitForJobs() {
        for (int i = 0; i < 500; ++i) {
            system.PumpUntilIdle();
            if (!frame->isJobRunning()) {
                system.PumpUntilIdle();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    ui::headless::HeadlessWindow& host() {
        return *static_cast<ui::headless::HeadlessWindow*>(frame->GetHost());
    }
    // A control of the page by its base name ("result_DPI3_slider" -> "result_DPI3_slider_M72").
    std::string named(const std::string& base) const {
        return base + "_" + std::string(familyInfo(family).code);
    }
    template <typename T = ui::CControlUI>
    T* find(const std::string& fullName) {
        return dynamic_cast<T*>(host().Find(fullName));
    }
    bool selected(const std::string& fullName) {
        auto* option = find<ui::COptionUI>(fullName);
        return option && option->IsSelected();
    }
    bool pageEnabled() {
        return find("device_Mouse_" + std::string(familyInfo(family).code) + "_page")->IsEnabled();
    }
    // What the device holds now, read by a second store (the page's store keeps its state).
    std::unique_ptr<MouseSettings> readBack() {
        std::unique_ptr<MouseSettings> page = std::move(model);
        makeModel(family);
        std::unique_ptr<MouseSettings> fresh = std::exchange(model, std::move(page));
        fresh->keyCount = 8;
        EXPECT_TRUE(reopen(family)) << "the device is back after any restart";
        EXPECT_TRUE(fresh->ReadAll()) << "the device reads back";
        return fresh;
    }
    std::vector<std::string> deviceCalls() const {
        std::vector<std::string> out;
        std::istringstream in(control(family).log());
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                out.push_back(line);
        return out;
    }
    int countCalls(const std::string& base) const {
        const std::string name = base + std::string(exportSuffixOf(family));
        int n = 0;
        for (const std::string& call : deviceCalls())
            n += call == name;
        return n;
    }

    const std::filesystem::path skinDir = TALVORAN_SKIN_DIR;
    ui::headless::HeadlessWindowSystem system;
    platform::FakeClock clock;
    PointerSettings pointer;
    platform::FakePointerSystem pointerSystem;
    std::unique_ptr<MouseSettings> model;
    SentLog sentLog;
    MainFrame* frame = nullptr;  // deletes itself when its window closes
    MouseSettingsPage* page = nullptr;
    UartLedEdit_M41* stripEditor = nullptr;  // M41 only
    Family family = Family::M72;

    // Dialog answers: nothing set means the user cancels.
    std::optional<Argb> pickedColour;
    std::optional<KeyAssignment> assignment;
    int keyDialogs = 0;
    bool realKeyDialog = false;
    std::optional<KeyEditContext> lastKeyEdit;  // what the page handed the last dialog  // the program's key
                                                // assignment dialog, answered by script
    // The embedded macro screens' input, file dialogs and private macro folder.
    platform::FakeInputHooks hooks;
    platform::FakeFileDialogs dialogs;
    testing_support::TempFolder macroRoot;
    std::filesystem::path configFile;
    std::vector<std::string> messages;
    std::string website;              // the program's settings' web site address
    std::vector<std::string> opened;  // addresses the page asked the shell to open
};

}  // namespace mousepagetest
