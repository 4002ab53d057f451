// A direct write on an M20 page returns to the window at once, however slow the mouse is:
// it only queues the write for the family's background writer. Here the simulated mouse
// takes 20 ms per call, as a slow HID transfer would; the queueing call must stay far below
// a millisecond.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/LibraryLoader.h"
#include "sessions/m20/M20Settings.h"
#include "sim/SimControl.h"

namespace {

void QueueM20DirectWriteWithSlowDevice(benchmark::State& state) {
    char pattern[] = "/tmp/talvoran-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    setenv("TALVORAN_SIM_STATE", pattern, 1);
    auto loader = platform::makeFolderLibraryLoader(platform::programFolder());
    auto control = loader->load("Corvane_M20");
    if (!control) {
        state.SkipWithError("the M20 simulator is not beside the benchmark");
        return;
    }
    auto setLatency = reinterpret_cast<sim::SimSetLatencyFn*>(control->symbol("Sim_SetLatency"));
    {
        DLLFunctionManager manager(*loader);
        M20Settings settings(Family::M20, manager);
        settings.keyCount = 8;
        setLatency(0);
        if (!settings.ReadAll()) {
            state.SkipWithError("the simulated M20 did not open");
            return;
        }
        setLatency(20);
        int time = 0;
        for (auto _ : state) {
            settings.fireTime = ++time & 0xFF;
            settings.writeFire();
        }
        state.counters["queued"] = static_cast<double>(settings.pendingWrites());
        setLatency(0);  // let the writer drain quickly when the model goes
    }
    std::filesystem::remove_all(pattern);
}
// A bounded number of writes: every one queued takes the simulated mouse 40 ms to make.
BENCHMARK(QueueM20DirectWriteWithSlowDevice)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
