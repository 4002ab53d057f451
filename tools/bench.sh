#!/usr/bin/env bash
# Builds the native benchmarks optimised and runs each; results go to build/bench/.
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
