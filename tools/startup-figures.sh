#!/usr/bin/env bash
# Start-up figures of the Windows build under Wine, side by side with a bare Win32 window
# (tests/win32/e2e/bare_window.cpp) in the same Wine session: time from launch to the first
# paint of the main window (median of N runs each, alternating) and the working set and peak
# working set at that paint; the size of the shipped folder; then tools/wine_figures.py (the
# working set after the start-up read and after every page, N pairs). Ends with the four
# ratios side by side (absolute times on shared machines are noise). Expects a built mingw
# tree (Talvoran, bare_window).
#
#   bash tools/startup-figures.sh [runs]      (default 10)
set -uo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="${TALVORAN_FIGURES_BIN:-$ROOT/build/mingw/bin}"
RUNS="${1:-10}"
WORK="$ROOT/build/bench/startup"
rm -rf "$WORK" && mkdir -p "$WORK/state" "$ROOT/build/logs"
source "$ROOT/tools/wine-env.sh"
trap talvoran_wine_stop EXIT
talvoran_wine_up >"$ROOT/build/logs/bench-wine.log" 2>&1 || { cat "$ROOT/build/logs/bench-wine.log"; exit 1; }

# run_once <exe> <class> <record file>: launch, wait for the record line, end the program.
run_once() {
    local exe="$1" class="$2" record="$3" began line
    : >"$record"
    # Every start begins without the program's settings (last family shown, language, window
    # place), as a first start does: the page shown first is always the first family's.
    rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Talvoran
    began=$(date +%s%N)
    TALVORAN_FIRST_PAINT_FILE="$(sed 's|/|\\|g; s|^|Z:|' <<<"$record")" wine "$BIN/$exe" >/dev/null 2>&1 </dev/null &
    local pid=$! i
    for ((i = 0; i < 600; i++)); do
        line=$(grep -m1 "^$class " "$record" 2>/dev/null)
        [[ -n "$line" ]] && break
        sleep 0.05
    done
    wine taskkill /f /im "$exe" >/dev/null 2>&1
    wait "$pid" 2>/dev/null
    [[ -n "$line" ]] || { echo "no first paint of $exe" >&2; return 1; }
    read -r _ painted ws peak <<<"$line"
    # The program's start steps, as "<step> <ms since launch> <working set>"; a step met again
    # (a later window's "created") counts once, at its first time.
    grep '^stage:' "$record" | awk '!seen[$1]++' | while read -r step at sws _; do
        echo "${step#stage:} $(((at - began) / 1000000)) $sws"
    done >>"$WORK/stages-$exe.txt"
    echo "$(((painted - began) / 1000000)) $ws $peak"
}

# Every simulator present, from a fresh state folder, so the start includes the read-all of six.
export TALVORAN_SIM_STATE="Z:${WORK//\//\\}\\state"
: >"$WORK/talvoran.txt"
: >"$WORK/bare.txt"
# One start of each first, not counted: Wine loads its own libraries into the page cache.
run_once bare_window.exe TalvoranBareWindow "$WORK/record.txt" >/dev/null
run_once Talvoran.exe Talvoran "$WORK/record.txt" >/dev/null
for ((r = 0; r < RUNS; r++)); do
    run_once bare_window.exe TalvoranBareWindow "$WORK/record.txt" >>"$WORK/bare.txt" || exit 1
    run_once Talvoran.exe Talvoran "$WORK/record.txt" >>"$WORK/talvoran.txt" || exit 1
done

median() { sort -n | awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
col() { awk -v c="$2" '{print $c}' "$1"; }
t_app=$(col "$WORK/talvoran.txt" 1 | median); t_bare=$(col "$WORK/bare.txt" 1 | median)
ws_app=$(col "$WORK/talvoran.txt" 2 | median); ws_bare=$(col "$WORK/bare.txt" 2 | median)
pk_app=$(col "$WORK/talvoran.txt" 3 | median); pk_bare=$(col "$WORK/bare.txt" 3 | median)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
mb() { awk -v a="$1" 'BEGIN {printf "%.1f MB", a / 1048576}'; }

# Where the program's start goes: the median time since launch and working set at each step.
if [[ -s "$WORK/stages-Talvoran.exe.txt" ]]; then
    echo "start steps of Talvoran.exe (median ms since launch, working set):"
    # Every step the program recorded, in the order of its first start.
    for step in $(awk '!seen[$1]++ {print $1}' "$WORK/stages-Talvoran.exe.txt"); do
        at=$(awk -v s="$step" '$1 == s {print $2}' "$WORK/stages-Talvoran.exe.txt" | median)
        sws=$(awk -v s="$step" '$1 == s {print $3}' "$WORK/stages-Talvoran.exe.txt" | median)
        [[ -n "$at" ]] && echo "  $step: ${at} ms, $(mb "$sws")"
    done
    echo "  first paint: ${t_app} ms, $(mb "$ws_app")"
fi

shipped=$(cd "$BIN" && du -cb Talvoran.exe Corvane_*.dll ./*.bin res/Skin res/TalvoranSkin | tail -n1 | cut -f1)
echo "start to first paint, median of $RUNS: Talvoran ${t_app} ms, bare window ${t_bare} ms: $(ratio "$t_app" "$t_bare")x"
echo "working set at first paint: Talvoran $(mb "$ws_app"), bare window $(mb "$ws_bare"): $(ratio "$ws_app" "$ws_bare")x"
echo "peak working set at first paint: Talvoran $(mb "$pk_app"), bare window $(mb "$pk_bare"): $(ratio "$pk_app" "$pk_bare")x"
echo "shipped folder (exe, device libraries, factory images, skin, languages): $(mb "$shipped")"

# Working set after the start-up read and after every page (RUNS pairs with the bare window),
# and the window's answers while a slow read runs (tools/wine_figures.py), in the same Wine
# session.
python3 "$ROOT/tools/wine_figures.py" "$BIN" "$ROOT/build/bench/wine" "$RUNS" | tee "$WORK/wine-figures.txt"
status=${PIPESTATUS[0]}

# The four ratios of this run side by side, each against the bare window in this session.
ratio_of() { awk -v k="$1" '$1 == "ratio:" && $2 == k {print $3}' "$WORK/wine-figures.txt"; }
echo
echo "ratios against the bare window, medians of $RUNS pairs (goal):"
printf '  %-52s %sx (1.3x)\n' "launch to first paint" "$(ratio "$t_app" "$t_bare")"
printf '  %-52s %sx (1.5x)\n' "working set at first paint" "$(ratio "$ws_app" "$ws_bare")"
printf '  %-52s %sx (1.6x)\n' "working set after the start-up read, first page only" "$(ratio_of read)"
printf '  %-52s %sx (2.0x)\n' "working set after every page was shown" "$(ratio_of pages)"
exit "$status"
