#pragma once
// The main window over a small test skin, with test pages standing in for the six
// families, the native simulators behind DLLFunctionManager, and a headless window system.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "app/AppMessages.h"
#include "app/MainFrame.h"
#include "app/PageRegistry.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeForegroundSource.h"
#include "platform/fake/FakeTrayArea.h"
#include "tests/support/SimulatorFixture.h"
#include "tests/support/ToolkitFixture.h"
#include "ui/Container.h"
#include "ui/TextTable.h"

namespace testing_support {

// Everything the test pages did, in order, from whichever thread.
struct PageLog {
    std::mutex lock;
    std::vector<std::string> calls;  // "ReadAll K30", "RunJob M72 2"
    std::vector<std::string> notes;  // broadcasts as one page (the first built) saw them
    const void* recorder = nullptr;
    void add(std::string call) {
        std::lock_guard guard(lock);
        calls.push_back(std::move(call));
    }
    std::vector<std::string> take() {
        std::lock_guard guard(lock);
        return std::exchange(calls, {});
    }
};

// A family's device side that records the reads the main window asks of it.
class TestDevice : public sessions::FamilyDevice {
public:
    TestDevice(Family family, PageLog& log) : m_family(family), m_log(log) {}
    bool ReadAll() override {
        m_log.add("ReadAll " + std::string(familyInfo(m_family).code));
        m_connected = m_readSucceeds.load();
        return m_readSucceeds.load();
    }
    bool connected() const override { return m_connected; }
    void setReadSucceeds(bool ok) { m_readSucceeds = ok; }
    void setConnected(bool c) { m_connected = c; }

    // Changes the device does not hold yet: a write takes them when `writeSucceeds`; with
    // `keptInDevice` (an M20-series mouse) they go with the device.
    bool holdsUnwrittenChanges() const override { return held; }
    bool writeUnwrittenChanges() override {
        m_log.add("Write " + std::string(familyInfo(m_family).code));
        if (writeSucceeds)
            held = false;
        return writeSucceeds;
    }
    bool reconnectKeepingChanges() override {
        m_log.add("Reconnect " + std::string(familyInfo(m_family).code));
        m_connected = true;
        return true;
    }
    bool loseChangesKeptInDevice() override { return keptInDevice && held.exchange(false); }
    std::atomic<bool> held = false;
    std::atomic<bool> writeSucceeds = true;
    bool keptInDevice = false;

private:
    Family m_family;
    PageLog& m_log;
    std::atomic<bool> m_readSucceeds = true;
    std::atomic<bool> m_connected = false;
};

// A family page that records the jobs the main window runs for it.
class TestPage : public ui::CVerticalLayoutUI, public sessions::FamilyView, public ui::INotifyUI {
public:
    TestPage(MainFrame& frame, Family family, PageLog& log) : m_family(family), m_log(log) {
        frame.GetPaintManager().AddNotifier(this);
        std::lock_guard guard(m_log.lock);
        if (!m_log.recorder)
            m_log.recorder = this;
    }
    void RunJob(int job) override {
        m_log.add("RunJob " + std::string(familyInfo(m_family).code) + " " + std::to_string(job));
    }
    void storeRead() override { ++readsQueued; }
    void showStore() override { ++storeShown; }
    void Notify(ui::TNotifyUI& msg) override {
        // Only the broadcasts (no sender) matter to pages; the first page built records them.
        std::lock_guard guard(m_log.lock);
        if (!msg.pSender && m_log.recorder == this)
            m_log.notes.push_back(msg.sType);
    }
    int readsQueued = 0;
    int storeShown = 0;

private:
    Family m_family;
    PageLog& m_log;
};

inline std::string MainSkin(const std::string& extra = "") {
    return R"(<Window size="1310,749" caption="0,0,0,40">
  <Font id="0" name="Tahoma" size="12" default="true"/>
  <Font id="1" name="Tahoma" size="16" bold="true"/>
  <Font id="2" name="Noto Sans CJK SC" size="12"/>
  <VerticalLayout name="root">
    <HorizontalLayout height="40">
      <Label name="title" text="%{*088}" font="1"/>
      <Combo name="device_combo" width="120">
        <ListLabelElement text="K30"/><ListLabelElement text="M20"/><ListLabelElement text="M20_Driver"/>
        <ListLabelElement text="M41"/><ListLabelElement text="M43"/><ListLabelElement text="M72"/>
      </Combo>
      <HorizontalLayout name="language_option" width="300">
        <Option name="language_1" group="lang" userdata="English.xml" text="English" font="0"/>
        <Option name="language_2" group="lang" userdata="Russian.xml" text="Russian" font="0"/>
        <Option name="language_3" group="lang" userdata="SC.xml" text="简体中文" font="2"/>
      </HorizontalLayout>
      <Combo name="language_combo" width="120">
        <ListLabelElement text="English" userdata="English.xml"/><ListLabelElement text="Russian" userdata="Russian.xml"/>
        <ListLabelElement text="简体中文" userdata="SC.xml" font="2"/>
      </Combo>
      <Button name="minbtn" width="30"/><Button name="closebtn" width="30"/>)" +
           extra + R"(
    </HorizontalLayout>
    <TabLayout name="tab_switch">
      <KeyboardPage/><MousePageM20/><MousePageM20Driver/><MousePageM41/><MousePageM43/><MousePageM72/>
    </TabLayout>
  </VerticalLayout></Window>)";
}

class MainFrameTest : public testing_support::SimulatorTest {
protected:
    void SetUp() override {
        SimulatorTest::SetUp();
        ui::CPaintManagerUI::SetResourcePath(skin.Dir());
        skin.Write("XML\\main_frame.xml", MainSkin());
        skin.Write(
            "XML\\ProgressBox.xml",
            R"(<Window size="300,120"><VerticalLayout><Label text="%{*304}"/></VerticalLayout></Window>)");
        skin.Write(
            "Languages\\English.xml",
            R"(<Language><Text id="*088" value="Talvoran"/><Text id="*200" value="French"/><Text id="*015" value="Delay"/></Language>)");
        skin.Write(
            "Languages\\Russian.xml",
            R"(<Language><Text id="*088" value="Талворан"/><Text id="*015" value="Задержка"/></Language>)");
        skin.Write("Languages\\SC.xml", R"(<Language><Text id="*088" value="塔尔沃兰"/></Language>)");
        for (const FamilyInfo& info : kFamilies) {
            Family family = info.family;
            RegisterPage(
                info.pageTag, family,
                [this, family](MainFrame& frame) {
                    auto* page = new TestPage(frame, family, log);
                    pages[static_cast<int>(family)] = page;
                    return CreatedPage{page, page};
                },
                testDevice(family));
        }
    }
    void TearDown() override {
        if (frame) {
            WaitForJobs();
            frame->Close(1);
            system.PumpUntilIdle();
        }
        for (const FamilyInfo& info : kFamilies)
            UnregisterPage(info.pageTag);
        ui::TextTable::Global().Clear();
        ui::CPaintManagerUI::SetLanguageFace({}, {});  // later windows keep the skin's faces
        EXPECT_TRUE(system.Failures().empty()) << system.Failures().front();
        SimulatorTest::TearDown();
    }

    // The desktop of the test: fake foreground, tray and clock, and the preferences in the
    // test's own folder (so one test's choices never reach the next).
    DesktopServices Desktop() {
        return {.foreground = &foreground,
                .tray = &tray,
                .clock = &clock,
                .preferencesFile = std::filesystem::path(stateFolder()) / "settings" / "Talvoran.ini",
                .showMessage = [this](const std::string& text) { desktopMessages.push_back(text); },
                .askHeldChanges =
                    [this](HeldChangesMoment moment, const std::string& text) {
                        heldQuestions.emplace_back(moment, text);
                        return heldAnswer;
                    }};
    }

    // The device side the main window makes for `family`: a TestDevice the test reaches
    // through Device(family).
    DeviceFactory testDevice(Family family) {
        return [this, family](MainFrame&) {
            auto device = std::make_unique<TestDevice>(family, log);
            devices[familyIndex(family)] = device.get();
            return device;
        };
    }
    // Creates the main window and hands it the message it gets once idle after its first
    // paint, and nothing else: the read-all job has started when this returns, and the test
    // decides when its end is handled.
    MainFrame& OpenMainFrame() {
        frame = new MainFrame(Desktop());
        EXPECT_TRUE(frame->CreateMainWindow()) << frame->GetBuildError();
        StartUpRead();
        return *frame;
    }
    void StartUpRead() {
        if (frame->GetHost())
            frame->SendMessage(kMsgStartUpRead, 0, 0);
    }
    ui::headless::HeadlessWindow& Host() {
        return *static_cast<ui::headless::HeadlessWindow*>(frame->GetHost());
    }
    // Pumps until no job runs (job threads post their end) or a few seconds pass.
    bool WaitForJobs() {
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
    std::vector<std::string> Broadcasts() {
        std::lock_guard guard(log.lock);
        return std::exchange(log.notes, {});
    }
    // The family's page; it must have been shown.
    TestPage& Page(Family f) {
        TestPage* page = pages[familyIndex(f)];
        EXPECT_NE(page, nullptr) << familyInfo(f).code << "'s page was never built";
        return *page;
    }
    TestDevice& Device(Family f) { return *devices[familyIndex(f)]; }
    void DeviceChange(uintptr_t event) {
        platform::DeviceBroadcastHeader header{sizeof(header), platform::kDeviceTypeInterface, 0};
        frame->SendMessage(ui::kMsgDeviceChange, event, reinterpret_cast<intptr_t>(&header));
    }

    testing_support::TempSkin skin;
    platform::FakeForegroundSource foreground;
    platform::FakeTrayArea tray;
    platform::FakeClock clock;
    std::vector<std::string> desktopMessages;  // what the window asked the message box to show
    // The held-changes questions asked, and the answer each gets.
    std::vector<std::pair<HeldChangesMoment, std::string>> heldQuestions;
    HeldChangesChoice heldAnswer = HeldChangesChoice::Stay;
    ui::headless::HeadlessWindowSystem system;
    PageLog log;
    std::array<TestPage*, 6> pages{};
    std::array<TestDevice*, 6> devices{};  // owned by the main window
    MainFrame* frame = nullptr;            // deletes itself when its window closes
};

}  // namespace testing_support
