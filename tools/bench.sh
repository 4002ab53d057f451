#!/usr/bin/env bash
# Performance and footprint figures, each measured side by side in one run (absolute times on
# shared machines are noise):
#   - the native benchmarks of bench/ (Google Benchmark, optimised), JSON in build/bench/,
#     among them the read-all of all six families at 2 ms per device call and its overhead;
#   - under Wine (tools/startup-figures.sh): start to first paint and working set of
#     Talvoran.exe against a bare Win32 window, where the start's time and memory go, the size
#     of the shipped folder; then (tools/wine_figures.py) the working set after the start-up
#     read and after every page was shown, and how fast the window answers during a slow read.
# docs/performance.md keeps the figures of one run and how to read them.
#
#   bash tools/bench.sh [--no-wine]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
bash tools/setup.sh
cmake --preset native-bench >/dev/null
cmake --build build/native-bench -j2 >/dev/null
mkdir -p build/bench
for b in build/native-bench/bin/*_bench; do
  name="$(basename "$b")"
  "$b" --benchmark_out="build/bench/$name.json" --benchmark_out_format=json
done
if [[ ${1:-} != --no-wine ]]; then
  cmake --preset mingw >/dev/null
  cmake --build build/mingw -j2 --target Talvoran bare_window talvoran_probe talvoran_simctl >/dev/null
  bash tools/startup-figures.sh 10
fi
