#pragma once
// A settings model of one family against the native simulators: fast simulators, a fake
// clock and pointer system, the factory files of the build, and a queue that stands in for
// the user-interface thread.

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePointerSystem.h"
#include "sessions/mouse/FamilySettings.h"
#include "tests/support/SimulatorFixture.h"
#include "tests/support/TempFolder.h"

namespace testing_support {

// Functions posted "to the user-interface thread"; the test thread runs them in pump().
class UiQueue {
public:
    void post(std::function<void()> work) {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(work));
    }
    // Runs everything posted so far; returns how many ran.
    int pump() {
        int ran = 0;
        for (;;) {
            std::function<void()> work;
            {
                std::lock_guard lock(m_mutex);
                if (m_queue.empty())
                    return ran;
                work = std::move(m_queue.front());
                m_queue.pop_front();
            }
            work();
            ++ran;
        }
    }

    void clear() {
        std::lock_guard lock(m_mutex);
        m_queue.clear();
    }

private:
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_queue;
};

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            out.push_back(line);
    return out;
}

class MouseModelTest : public SimulatorTest {
protected:
    void TearDown() override {
        m_ui.pump();
        m_model.reset();  // before the libraries go away
        SimulatorTest::TearDown();
    }

    // A model of `family` (M41: the library switched to `variant` first) with keyCount 6.
    MouseSettings& makeModel(Family family, int variant = 0) {
        if (m_model) {
            m_ui.pump();
            m_model.reset();
            m_ui.clear();  // anything the old model posted meanwhile
        }
        m_family = family;
        if (family == Family::M41)
            control(family).setVariant(variant);
        MouseSettingsServices services;
        services.clock = &m_clock;
        services.pointer = &m_pointer;
        services.pointerSystem = &m_pointerSystem;
        services.programFolder =
            m_programFolder.empty() ? std::filesystem::path(platform::programFolder()) : m_programFolder;
        switch (family) {
            case Family::M41:
                m_model = std::make_unique<M41Settings>(manager(), services);
                break;
            case Family::M43:
                m_model = std::make_unique<M43Settings>(manager(), services);
                break;
            default:
                m_model = std::make_unique<M72Settings>(manager(), services);
                break;
        }
        m_model->keyCount = 6;
        m_model->setUiBridge([this](std::function<void()> work) { m_ui.post(std::move(work)); },
                             [this](const MouseDeviceEvent& event) { m_events.push_back(event); });
        return *m_model;
    }

    MouseSettings& model() { return *m_model; }
    const SimControl& sim() const { return control(m_family); }
    std::string suffixed(const std::string& base) const {
        return base + std::string(exportSuffixOf(m_family));
    }
    // The calls the library saw since the last clearLog().
    std::vector<std::string> calls() const { return lines(sim().log()); }
    int countCalls(const std::string& name) const {
        int n = 0;
        for (const std::string& call : calls())
            n += call == name;
        return n;
    }
    // Reads the device's whole image (opens the device first).
    std::vector<uint8_t> deviceImage() {
        EXPECT_TRUE(reopen(m_family));
        std::vector<uint8_t> image(contract::kImageSize, 0);
        using contract::MouseExport;
        EXPECT_EQ(manager().mouse<MouseExport::EEPROM_Save_Configuration>(m_family, image.data()), 0);
        return image;
    }

    Family m_family = Family::M72;
    platform::FakeClock m_clock;
    PointerSettings m_pointer;
    platform::FakePointerSystem m_pointerSystem;
    std::filesystem::path m_programFolder;
    UiQueue m_ui;
    std::vector<MouseDeviceEvent> m_events;
    std::unique_ptr<MouseSettings> m_model;
};

}  // namespace testing_support
