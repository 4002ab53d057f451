#pragma once
// An M20-series settings model against the native simulators: fast simulators, a fake clock
// and pointer system, the build's factory files, private macro and program folders for the
// driver record, and a queue that stands in for the user-interface thread.

#include <gtest/gtest.h>

#include <memory>

#include "platform/Paths.h"
#include "platform/fake/FakePointerSystem.h"
#include "sessions/m20/M20Settings.h"
#include "tests/support/MouseModelFixture.h"
#include "tests/support/TempFolder.h"

namespace testing_support {

// Records every wait like FakeClock, but lets a few real milliseconds pass, so that a
// simulated mouse restarting after an image write (on its library's thread) can come back
// while the model's read-back loop runs.
class SettlingClock final : public platform::Clock {
public:
    uint64_t nowMs() override { return m_now.load(); }
    void sleepMs(uint32_t ms) override {
        {
            std::lock_guard lock(m_mutex);
            m_sleeps.push_back(ms);
        }
        m_now += ms;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::vector<uint32_t> sleeps() const {
        std::lock_guard lock(m_mutex);
        return m_sleeps;
    }

private:
    std::atomic<uint64_t> m_now{1000};
    mutable std::mutex m_mutex;
    std::vector<uint32_t> m_sleeps;
};

class M20ModelTest : public SimulatorTest {
protected:
    void SetUp() override {
        SimulatorTest::SetUp();
        m_folders = std::filesystem::path(stateFolder()) / "folders";
        std::filesystem::create_directories(macroFolder());
        std::filesystem::create_directories(recordFolder());
    }
    void TearDown() override {
        m_ui.pump();
        m_model.reset();  // before the libraries go away
        SimulatorTest::TearDown();
    }

    // A model of `family` with eight buttons per list, its driver record loaded.
    M20Settings& makeModel(Family family) {
        if (m_model) {
            m_ui.pump();
            m_model.reset();
            m_ui.clear();
        }
        m_family = family;
        M20SettingsServices services;
        services.clock = &m_clock;
        services.pointer = &m_pointer;
        services.pointerSystem = &m_pointerSystem;
        services.programFolder = m_programFolder.empty() ? platform::programFolderPath() : m_programFolder;
        services.macroFolder = macroFolder();
        services.pressTypes = &m_pressTypes;
        m_model = std::make_unique<M20Settings>(family, manager(), services);
        m_model->keyCount = 8;
        m_model->loadDriverRecord();
        m_model->setUiBridge([this](std::function<void()> work) { m_ui.post(std::move(work)); },
                             [this](M20DeviceEvent event) { m_events.push_back(event); });
        return *m_model;
    }

    M20Settings& model() { return *m_model; }
    const SimControl& sim() const { return control(m_family); }
    std::string suffixed(const std::string& base) const {
        return base + std::string(exportSuffixOf(m_family));
    }
    std::vector<std::string> calls() const { return lines(sim().log()); }
    int countCalls(const std::string& name) const {
        int n = 0;
        for (const std::string& call : calls())
            n += call == name;
        return n;
    }
    // The device's whole image, read through a fresh open.
    std::vector<uint8_t> deviceImage() {
        EXPECT_TRUE(reopen(m_family));
        std::vector<uint8_t> image(m20FamilyTraits(m_family).imageSize, 0);
        EXPECT_EQ(manager().m20<contract::M20Export::Device_Get_Device_Data>(m_family, image.data(),
                                                                             static_cast<int>(image.size())),
                  0);
        return image;
    }
    std::filesystem::path macroFolder() const { return m_folders / "macros"; }
    // A program folder of the test's own (for the driver record's fallback).
    std::filesystem::path recordFolder() const { return m_folders / "program"; }

    Family m_family = Family::M20;
    std::filesystem::path m_folders;
    SettlingClock m_clock;
    PointerSettings m_pointer;
    platform::FakePointerSystem m_pointerSystem;
    PressTypes m_pressTypes;
    std::filesystem::path m_programFolder;
    UiQueue m_ui;
    std::vector<M20DeviceEvent> m_events;
    std::unique_ptr<M20Settings> m_model;
};

inline constexpr Family kM20Families[] = {Family::M20, Family::M20_Driver};

}  // namespace testing_support
