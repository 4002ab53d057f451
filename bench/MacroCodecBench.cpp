// Encoding and decoding macros: the macro editor re-encodes on every edit and the content
// list decodes on every selection, so both must stay far below a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "macros/MacroCodec.h"

namespace {

// A typed word with delays between the keys, the usual shape of a recorded macro.
std::vector<MacroEvent> RecordedWord(int keys) {
    std::vector<MacroEvent> events;
    for (int i = 0; i < keys; ++i) {
        events.push_back({macro_event::kKeyPress, 0x04 + i % 26});
        events.push_back({macro_event::kDelay, 20});
        events.push_back({macro_event::kKeyRelease, 0x04 + i % 26});
        events.push_back({macro_event::kDelay, 35});
    }
    return events;
}

void EncodeM72Macro(benchmark::State& state) {
    std::vector<MacroEvent> events = RecordedWord(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeMacro(Family::M72, events, 3, 1));
}
BENCHMARK(EncodeM72Macro)->Arg(10)->Arg(40);

void DecodeM72Macro(benchmark::State& state) {
    std::vector<MacroEvent> events = RecordedWord(static_cast<int>(state.range(0)));
    std::vector<uint8_t> bytes = EncodeMacro(Family::M72, events, 3, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeMacro(Family::M72, bytes));
}
BENCHMARK(DecodeM72Macro)->Arg(10)->Arg(40);

void DecodeM20Macro(benchmark::State& state) {
    std::vector<MacroEvent> events = RecordedWord(static_cast<int>(state.range(0)));
    std::vector<uint8_t> bytes = EncodeMacro(Family::M20, events, 0, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeMacro(Family::M20, bytes));
}
BENCHMARK(DecodeM20Macro)->Arg(10)->Arg(40);

}  // namespace
