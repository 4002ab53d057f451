// The start-up read of all six families, as the job thread runs it, with every simulated
// device taking 2 ms per call like a HID transfer. The device's own time is the number of
// calls times 2 ms; the counter "overhead" is the program's time beyond that, as a fraction
// (0.05 = 5 %). The simulators sleep for their latency, so the scheduler's wake-up delay of
// each call counts as overhead here: the figure is an upper bound.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <sstream>

#include "platform/Clock.h"
#include "platform/LibraryLoader.h"
#include "platform/fake/FakePointerSystem.h"
#include "sessions/k30/K30Store.h"
#include "sessions/m20/M20Settings.h"
#include "sessions/mouse/FamilySettings.h"
#include "sim/Presets.h"
#include "sim/SimControl.h"

namespace {

// Each simulator sleeps this long per call, and the same figure turns the counted calls into
// device time: 1,500 calls make 3 s.
constexpr int kLatencyMs = 2;

// Counts the non-empty lines of a call log, one line being taken as one device call; for
// "a\n\nb\n" the result is 2.
int countLines(const std::string& text) {
    int n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        n += !line.empty();
    return n;
}

void ReadAllSixFamiliesAt2MsPerCall(benchmark::State& state) {
    char pattern[] = "/tmp/talvoran-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    // Set before any library is loaded; the folder is removed when the benchmark ends.
    setenv("TALVORAN_SIM_STATE", pattern, 1);
    auto loader = platform::makeFolderLibraryLoader(platform::programFolder());
    // A second handle to each simulator, kept only for its Sim_ control exports; any missing
    // library ends the benchmark before anything is measured.
    std::vector<std::unique_ptr<platform::Library>> controls;
    for (const FamilyInfo& info : kFamilies) {
        controls.push_back(loader->load(info.libraryName));
        if (!controls.back()) {
            state.SkipWithError("a simulator is not beside the benchmark");
            return;
        }
        reinterpret_cast<sim::SimSetLatencyFn*>(controls.back()->symbol("Sim_SetLatency"))(kLatencyMs);
    }
    // The first call, with no buffer, gives the log's length; the string gets one extra unit so
    // the library has room for a terminator, so 120 characters make a 121-unit buffer.
    auto callLog = [&](platform::Library& library) {
        auto* get = reinterpret_cast<sim::SimGetCallLogFn*>(library.symbol("Sim_GetCallLog"));
        std::string text(static_cast<size_t>(get(nullptr, 0)) + 1, '\0');
        get(text.data(), static_cast<int>(text.size()));
        return text;
    };
    // Run at the start of each iteration so the logs hold only that round's calls.
    auto clearLogs = [&] {
        for (auto& library : controls)
            reinterpret_cast<sim::SimClearCallLogFn*>(library->symbol("Sim_ClearCallLog"))();
    };

    DLLFunctionManager manager(*loader);
    PointerSettings pointer;
    platform::FakePointerSystem pointerSystem;
    MouseSettingsServices mouseServices{&platform::systemClock(), &pointer, &pointerSystem,
                                        platform::programFolder()};
    M72Settings m72(manager, mouseServices);
    M41Settings m41(manager, mouseServices);
    M43Settings m43(manager, mouseServices);
    for (MouseSettings* mouse : {static_cast<MouseSettings*>(&m72), static_cast<MouseSettings*>(&m41),
                                 static_cast<MouseSettings*>(&m43)})
        mouse->keyCount = 8;
    M20Settings m20(Family::M20, manager);
    M20Settings m20Driver(Family::M20_Driver, manager);
    m20.keyCount = m20Driver.keyCount = 8;
    K30StoreServices keyboardServices;
    keyboardServices.clock = &platform::systemClock();
    keyboardServices.programFolder = platform::programFolder();
    K30Store k30(manager, keyboardServices);
    k30.keyCount = sim::kK30KeyCount;

    long calls = 0;
    double seconds = 0;
    for (auto _ : state) {
        clearLogs();
        const auto began = std::chrono::steady_clock::now();
        // The non-short-circuit & makes every ReadAll run even after one of them fails, so each
        // round makes the full set of reads.
        const bool ok = k30.ReadAll() & m20.ReadAll() & m20Driver.ReadAll() & m41.ReadAll() & m43.ReadAll() &
                        m72.ReadAll();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (!ok) {
            state.SkipWithError("a read-all failed");
            break;
        }
        // Logs are counted after the timed span, so reading them adds nothing to seconds.
        for (auto& library : controls)
            calls += countLines(callLog(*library));
    }
    // Worked example: 5 rounds of 600 calls give 3,000 calls and 6 s of device time; 6.3 s
    // measured gives calls 600 and overhead 0.05.
    const double deviceSeconds = static_cast<double>(calls) * kLatencyMs / 1000.0;
    state.counters["calls"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
    // With no logged calls the ratio is not defined, so overhead reports 0.
    state.counters["overhead"] = deviceSeconds > 0 ? seconds / deviceSeconds - 1.0 : 0;
    std::filesystem::remove_all(pattern);
}
BENCHMARK(ReadAllSixFamiliesAt2MsPerCall)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
