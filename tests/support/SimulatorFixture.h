#pragma once
// A test fixture with the six native simulator builds: a private state folder, the
// simulators fast (no latency, instant restarts), a DLLFunctionManager bound to them, and
// each library's control surface.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "device/DLLFunctionManager.h"
#include "platform/LibraryLoader.h"
#include "sim/SimControl.h"
#include "tests/support/OverlapTally.h"

namespace testing_support {

// A library's control surface, looked up by name.
struct SimControl {
    std::unique_ptr<platform::Library> library;

    template <typename Fn>
    Fn* get(const char* name) const {
        auto* function = reinterpret_cast<Fn*>(library->symbol(name));
        if (!function)
            ADD_FAILURE() << "the simulator does not export " << name;
        return function;
    }
    void setPresent(bool present) const { get<sim::SimSetPresentFn>("Sim_SetPresent")(present ? 1 : 0); }
    void makeBlank() const { get<sim::SimMakeBlankFn>("Sim_MakeBlank")(); }
    void reset() const { get<sim::SimResetFn>("Sim_Reset")(); }
    void press(int button) const { get<sim::SimPressButtonFn>("Sim_PressButton")(button); }
    void setLatency(int ms) const { get<sim::SimSetLatencyFn>("Sim_SetLatency")(ms); }
    void setRestartTime(int ms) const { get<sim::SimSetRestartTimeFn>("Sim_SetRestartTime")(ms); }
    void failCall(int n) const { get<sim::SimFailCallFn>("Sim_FailCall")(n); }
    void unplugAtCall(int n) const { get<sim::SimUnplugAtCallFn>("Sim_UnplugAtCall")(n); }
    void failExport(const char* name) const { get<sim::SimFailExportFn>("Sim_FailExport")(name); }
    void hangExport(const char* name) const { get<sim::SimHangExportFn>("Sim_HangExport")(name); }
    // Calls made while another thread was inside the library (the program's fault).
    int overlaps() const { return get<sim::SimGetOverlapCountFn>("Sim_GetOverlapCount")(); }
    void setVariant(int variant) const { get<sim::SimSetVariantFn>("Sim_SetVariant")(variant); }
    void clearLog() const { get<sim::SimClearCallLogFn>("Sim_ClearCallLog")(); }
    std::string log() const {
        const int length = get<sim::SimGetCallLogFn>("Sim_GetCallLog")(nullptr, 0);
        std::string text(static_cast<size_t>(length) + 1, '\0');
        get<sim::SimGetCallLogFn>("Sim_GetCallLog")(text.data(), length + 1);
        text.resize(static_cast<size_t>(length));
        return text;
    }
    void setHook(sim::DeviceChangeHookFn hook, void* context) const {
        get<sim::SimSetDeviceChangeHookFn>("Sim_SetDeviceChangeHook")(hook, context);
    }
};

// Waits up to a few seconds for `done`; for callbacks that arrive on library threads.
inline bool waitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

class SimulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/talvoran-sim-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_stateFolder = pattern;
        setenv("TALVORAN_SIM_STATE", m_stateFolder.c_str(), 1);
        m_loader = platform::makeFolderLibraryLoader(platform::programFolder());
        loadAll();
    }

    void TearDown() override {
        overlapTally() += overlapsOfAllFamilies();
        unloadAll();
        std::filesystem::remove_all(m_stateFolder);
    }

    // Loads the libraries (again) and makes them fast.
    void loadAll() {
        for (const FamilyInfo& info : kFamilies) {
            SimControl& control = m_controls[static_cast<int>(info.family)];
            control.library = m_loader->load(info.libraryName);
            ASSERT_NE(control.library, nullptr) << "simulator " << info.libraryName << " did not load";
            // A library an earlier test loaded may stay in memory with that test's device:
            // each test starts from its own state folder.
            control.reset();
            control.setLatency(0);
            control.setRestartTime(0);
        }
        m_manager = std::make_unique<DLLFunctionManager>(*m_loader);
    }

    // Unloads every library, as when the program ends.
    void unloadAll() {
        m_manager.reset();
        for (SimControl& control : m_controls)
            control.library.reset();
    }

    DLLFunctionManager& manager() { return *m_manager; }
    const SimControl& control(Family family) const { return m_controls[static_cast<int>(family)]; }
    const std::string& stateFolder() const { return m_stateFolder; }
    // Overlapping calls over every family since the libraries were last reset.
    int overlapsOfAllFamilies() const {
        int total = 0;
        for (const SimControl& control : m_controls)
            if (control.library)
                total += control.overlaps();
        return total;
    }

    // Opens a family's device with its registry ids.
    int open(Family family) { return manager().open(family, familyInfo(family).productId); }

    // Waits until the family's device opens again (after a restart).
    bool reopen(Family family) {
        return waitFor([&] { return open(family) == 0; });
    }

private:
    std::string m_stateFolder;
    std::unique_ptr<platform::LibraryLoader> m_loader;
    std::unique_ptr<DLLFunctionManager> m_manager;
    std::array<SimControl, 6> m_controls;
};

}  // namespace testing_support
