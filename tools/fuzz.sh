#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each for a while.
#   tools/fuzz.sh [seconds per target, default 60] [target ...]
# Corpora grow under build/native-fuzz/corpus/<target>; findings land in build/native-fuzz/findings.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SECONDS_PER_TARGET="${1:-60}"
shift || true
TARGETS=("$@")
if ((${#TARGETS[@]} == 0)); then
  TARGETS=(DecodeMacroFuzzer TrimMacroBytesFuzzer LoadMacroFileFuzzer LayoutFuzzer PreferencesFuzzer)
fi

cd "$ROOT"
cmake --preset native-fuzz >/dev/null
cmake --build build/native-fuzz -j2 --target "${TARGETS[@]}"

BIN="$ROOT/build/native-fuzz/bin"
FINDINGS="$ROOT/build/native-fuzz/findings"
mkdir -p "$FINDINGS"
status=0
for target in "${TARGETS[@]}"; do
  corpus="$ROOT/build/native-fuzz/corpus/$target"
  mkdir -p "$corpus"
  # A few well-formed streams and records to start from.
  printf '\xfd\x03\x81\x01\xfe\x00\x14\x82\x04\x02\x04\x01\x01\xfc\x00' >"$corpus/seed-a"
  printf '\x01\x04\xfd\x00\xfc\xa7' >"$corpus/seed-b"
  printf '\x07\x05\xff\x81\x82\x81\x04\x01\x04\x01\x82\x06' >"$corpus/seed-c"
  if [[ $target == PreferencesFuzzer ]]; then
    printf '; Talvoran preferences\n[General]\nlanguage=English.xml\nlastFamily=M72\ncloseToTray=1\n[Window]\nx=-10\ny=20\nwidth=900\nheight=600\nmaximised=0\n[Default]\nM72=1\n[Rule1]\nname=Game\nexe=game.exe\ntitle=Game *\nfullScreen=1\nM43=2\n[Rule1]\nname=Twice\n[RuleX]\nM20=9\n' >"$corpus/seed-ini"
  fi
  if [[ $target == LayoutFuzzer ]]; then
    cp res/Skin/XML/*.xml res/Skin/Languages/English.xml "$corpus/" 2>/dev/null || true
  fi
  echo "== $target: ${SECONDS_PER_TARGET}s"
  if ! "$BIN/$target" -max_total_time="$SECONDS_PER_TARGET" -rss_limit_mb=2048 -max_len=210000 \
      -artifact_prefix="$FINDINGS/$target-" -print_final_stats=1 "$corpus" 2>"$FINDINGS/$target.log"; then
    echo "!! $target found a problem; see $FINDINGS/$target.log"
    status=1
  fi
  grep -E 'stat::number_of_executed_units|Done [0-9]+ runs' "$FINDINGS/$target.log" || true
done
exit $status
