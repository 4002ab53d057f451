// The M20 page in the main window stays responsive while the mouse is slow: with the
// simulated mouse taking 20 ms per call, each release of a DPI slider is handled by the page
// in well under a millisecond (the sensitivity group it sends takes the mouse 16 calls, about
// 320 ms, on the family's background writer). After ten values the mouse holds the last one.
//
// Reported: the time per notification (manual time) and the slowest one ("max_ms"), and
// "device_has_last" = 1 when the mouse ended with the last value.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/MainFrame.h"
#include "app/PageRegistry.h"
#include "pages/m20/M20DeviceSide.h"
#include "pages/m20/M20FamilyPages.h"
#include "platform/LibraryLoader.h"
#include "sim/SimControl.h"
#include "ui/Slider.h"
#include "ui/headless/HeadlessHost.h"

namespace {

constexpr int kValues = 10;

bool waitForJobs(ui::headless::HeadlessWindowSystem& system, MainFrame& frame) {
    for (int i = 0; i < 2000; ++i) {
        system.PumpUntilIdle();
        if (!frame.isJobRunning())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void M20PageDpiSliderWithSlowMouse(benchmark::State& state) {
    char pattern[] = "/tmp/talvoran-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path folder = pattern;
    setenv("TALVORAN_SIM_STATE", pattern, 1);
    auto loader = platform::makeFolderLibraryLoader(platform::programFolder());
    auto control = loader->load("Corvane_M20");
    if (!control) {
        state.SkipWithError("the M20 simulator is not beside the benchmark");
        return;
    }
    auto setLatency = reinterpret_cast<sim::SimSetLatencyFn*>(control->symbol("Sim_SetLatency"));
    setLatency(0);
    ui::CPaintManagerUI::SetResourcePath(std::filesystem::path(TALVORAN_SKIN_DIR));
    {
        ui::headless::HeadlessWindowSystem system;
        DLLFunctionManager manager(*loader);
        PressTypes pressTypes;
        M20SettingsServices services;
        services.macroFolder = folder;
        services.programFolder = folder;
        services.pressTypes = &pressTypes;
        M20Settings settings(Family::M20, manager, services);
        M20SettingsPage* page = nullptr;
        RegisterPage(
            "MousePageM20", Family::M20,
            [&](MainFrame& owner) {
                M20PageServices pageServices;
                pageServices.postToUi = owner.uiPoster();
                pageServices.macroStorage = {folder, folder};
                pageServices.embedPages = false;
                page = makeM20SettingsPage(Family::M20, owner, settings, std::move(pageServices));
                return CreatedPage{page, page};
            },
            [&](MainFrame& owner) { return makeM20DeviceSide(Family::M20, settings, owner.uiPoster()); });
        auto* frame = new MainFrame;  // deletes itself when its window closes
        if (!frame->CreateMainWindow() || !waitForJobs(system, *frame) || !page || !settings.connected) {
            state.SkipWithError("the M20 page did not open on the simulated mouse");
            return;
        }
        auto* slider =
            dynamic_cast<ui::CSliderUI*>(frame->GetPaintManager().FindControl("result_DPI2_slider_M20"));
        setLatency(20);
        double slowest = 0;
        int last = 0;
        for (auto _ : state) {
            double total = 0;
            for (int k = 0; k < kValues; ++k) {
                last = 10 + (k * 7 + static_cast<int>(state.iterations())) % 100;
                slider->SetValue(last);
                const auto start = std::chrono::steady_clock::now();
                frame->GetPaintManager().SendNotify(slider, "valuechanged", 0, 0, false);
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
                total += took.count();
                slowest = std::max(slowest, took.count());
            }
            state.SetIterationTime(total / kValues);
        }
        state.counters["max_ms"] = slowest * 1000.0;
        state.counters["queued"] = static_cast<double>(settings.pendingWrites());
        settings.drainWrites();
        setLatency(0);
        M20Settings check(Family::M20, manager, services);
        check.keyCount = 8;
        state.counters["device_has_last"] = check.ReadAll() && check.levels.levels[1].code == last ? 1 : 0;
        frame->Close(1);
        system.PumpUntilIdle();
        UnregisterPage("MousePageM20");
    }
    std::filesystem::remove_all(folder);
}
// Two rounds of ten values; the writer then needs about 6.4 s to bring them to the mouse.
BENCHMARK(M20PageDpiSliderWithSlowMouse)->Iterations(2)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
