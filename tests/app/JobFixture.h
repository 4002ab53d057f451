#pragma once
// The main window with a real M72 settings model as its M72 page, against the simulator,
// and test pages that can hold a job until the test lets it go.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <optional>

#include "device/UsbIdentity.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePointerSystem.h"
#include "sessions/mouse/FamilySettings.h"
#include "sessions/mouse/MouseRequest.h"
#include "settings/PreferencesFile.h"
#include "tests/support/MainFrameFixture.h"

namespace testing_support {

// Holds job threads until opened.
class Gate {
public:
    void close() {
        std::lock_guard lock(m_mutex);
        m_open = false;
    }
    void open() {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    void pass() {
        std::unique_lock lock(m_mutex);
        ++m_waiting;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_open; });
        --m_waiting;
    }
    // Waits until a job thread stands at the gate.
    bool awaitArrival() {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_waiting > 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = true;
    int m_waiting = 0;
};

// A test page whose jobs wait at a gate.
class GatedPage : public TestPage {
public:
    GatedPage(MainFrame& frame, Family family, PageLog& log, Gate& gate)
        : TestPage(frame, family, log), m_gate(gate) {}
    void RunJob(int job) override {
        m_gate.pass();
        TestPage::RunJob(job);
    }

private:
    Gate& m_gate;
};

// The M72 device side as the program makes it: the model, its device events through the
// main window's poster until a page takes them.
class ModelDevice : public sessions::FamilyDevice {
public:
    ModelDevice(MainFrame& frame, DLLFunctionManager& manager, PageLog& log)
        : m_model(std::make_shared<M72Settings>(manager, services())), m_log(log) {
        m_model->keyCount = 6;
        m_model->setUiBridge(frame.uiPoster(), {});
    }
    bool ReadAll() override {
        const bool ok = m_model->ReadAll();
        m_log.add("ReadAll M72 done");
        return ok;
    }
    bool connected() const override { return m_model->connected; }
    // Shared with the page, which the toolkit deletes after the main window's device sides.
    const std::shared_ptr<M72Settings>& model() { return m_model; }

private:
    MouseSettingsServices services() {
        MouseSettingsServices s;
        s.clock = &m_clock;
        s.pointer = &m_pointer;
        s.pointerSystem = &m_pointerSystem;
        s.programFolder = platform::programFolder();
        return s;
    }
    platform::FakeClock m_clock;
    PointerSettings m_pointer;
    platform::FakePointerSystem m_pointerSystem;
    std::shared_ptr<M72Settings> m_model;
    PageLog& m_log;
};

// The M72 page as the program builds it over its device side: the model's device events,
// and a refresh from the store on every "Update_Profile".
class ModelPage : public ui::CVerticalLayoutUI, public sessions::FamilyView, public ui::INotifyUI {
public:
    ModelPage(MainFrame& frame, ModelDevice& device, Gate& gate) : m_model(device.model()), m_gate(gate) {
        frame.GetPaintManager().AddNotifier(this);
        model().setUiBridge(frame.uiPoster(), [this](const MouseDeviceEvent& event) {
            if (event.kind == MouseDeviceEvent::Kind::DpiLevelChanged)
                ++dpiEvents;
        });
    }
    ~ModelPage() override { model().setUiBridge({}, {}); }
    void RunJob(int job) override {
        m_gate.pass();
        model().RunJob(job);
    }
    // As the page does: the request it made (`next`), or the one the job number stands for.
    sessions::PageRequest TakeRequest(int job) override {
        MouseRequest request = next ? *std::exchange(next, std::nullopt) : mouseRequestForJob(model(), job);
        std::string key = mouseRequestKey(request);
        return {std::move(key), [this, request] {
                    m_gate.pass();
                    runMouseRequest(model(), request);
                }};
    }
    void storeRead() override {}
    void showStore() override { shownLevel = model().levels.currentLevel; }
    bool connected() const { return m_model->connected; }
    void Notify(ui::TNotifyUI& msg) override {
        if (!msg.pSender && msg.sType == "Update_Profile") {
            ++refreshes;
            shownLevel = model().levels.currentLevel;
        }
    }
    MouseSettings& model() { return *m_model; }

    std::optional<MouseRequest> next;  // the request the next write notification carries
    int dpiEvents = 0;
    int refreshes = 0;
    int shownLevel = -1;

private:
    std::shared_ptr<M72Settings> m_model;
    Gate& m_gate;
};

class JobTest : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        // Other tests override ids from skin labels and unplug devices; the libraries stay
        // loaded between tests, so the model page starts from a plugged M72 and the registry's ids.
        control(Family::M72).setPresent(true);
        for (const FamilyInfo& info : kFamilies) {
            usbIdentity(info.family).vendorId = VendorId;
            usbIdentity(info.family).productId = info.productId;
        }
    }
    // The M72 page becomes a model page over a model device side, and the M72 is the family
    // shown at start; the others stay test pages that wait at `gate`.
    void UseModelPage() { UseModelPage(gate); }
    void UseModelPage(Gate& modelGate) {
        RegisterPage(
            "MousePageM72", Family::M72,
            [this, &modelGate](MainFrame& frame) {
                modelPage = new ModelPage(frame, *modelDevice, modelGate);
                return CreatedPage{modelPage, modelPage};
            },
            [this](MainFrame& frame) {
                auto device = std::make_unique<ModelDevice>(frame, manager(), log);
                modelDevice = device.get();
                return device;
            });
        Preferences preferences;
        preferences.lastFamily = Family::M72;
        ASSERT_TRUE(PreferencesFile(Desktop().preferencesFile).save(preferences));
    }
    void UseGatedPages() {
        for (const FamilyInfo& info : kFamilies) {
            Family family = info.family;
            RegisterPage(
                info.pageTag, family,
                [this, family](MainFrame& frame) {
                    auto* page = new GatedPage(frame, family, log, gate);
                    pages[static_cast<int>(family)] = page;
                    return CreatedPage{page, page};
                },
                testDevice(family));
        }
    }
    void TearDown() override {
        gate.open();
        MainFrameTest::TearDown();
    }
    bool LogHas(const std::string& call) {
        std::lock_guard guard(log.lock);
        return std::find(log.calls.begin(), log.calls.end(), call) != log.calls.end();
    }

    Gate gate;
    ModelPage* modelPage = nullptr;      // deleted with the main window
    ModelDevice* modelDevice = nullptr;  // owned by the main window
};

}  // namespace testing_support
