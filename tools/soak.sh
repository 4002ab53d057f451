#!/usr/bin/env bash
# Long use without a fault: Talvoran.exe under Wine with the six simulators, worked by a
# random walk of real X input drawn from a seed, with devices unplugged, failing and slow;
# every 30 s the working set, GDI and USER objects, threads and whether the window answers;
# at the end a normal close and a check of every file the program wrote and of every
# simulator image (tests/e2e/soak.py tells the details).
#
#   bash tools/soak.sh [--no-build] [--minutes N] [--seed S]     (defaults: 30 minutes, seed 1)
#
# Runs in a Wine prefix (build/soak/prefix, or TALVORAN_SOAK_PREFIX: two runs at once need two)
# and on an Xvfb display of its own, from a copy of the program under build/soak/run-<seed>/,
# which keeps its state folder, the files it wrote,
# actions.log (every action drawn), samples.tsv (the figures) and files.log. Prints one summary
# line and ends with "1 passed, 0 failed" or "0 passed, 1 failed".
set -uo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mkdir -p "$ROOT/build/logs"

build=1 minutes=30 seed=1
while (($#)); do
    case "$1" in
    --no-build) build=0 ;;
    --minutes) minutes="$2"; shift ;;
    --seed) seed="$2"; shift ;;
    *) echo "usage: tools/soak.sh [--no-build] [--minutes N] [--seed S]" >&2; exit 4 ;;
    esac
    shift
done

WORK="$ROOT/build/soak/run-$seed"
PREFIX="${TALVORAN_SOAK_PREFIX:-$ROOT/build/soak/prefix}"

if ((build)); then
    { cmake --preset mingw && cmake --build "$ROOT/build/mingw" -j "${TALVORAN_JOBS:-2}" --target Talvoran \
        talvoran_probe talvoran_post_message talvoran_simctl &&
      cmake --preset native && cmake --build "$ROOT/build/native" -j "${TALVORAN_JOBS:-2}" --target \
        talvoran_filecheck talvoran_simctl; } >"$ROOT/build/logs/soak-build.log" 2>&1 || {
        tail -n 60 "$ROOT/build/logs/soak-build.log"
        echo "0 passed, 1 failed"
        exit 1
    }
fi

# A session of its own even inside another one (ctest's): the walk's input must meet no other
# program's windows, and the prefix's user folders hold only what this run wrote.
unset DISPLAY WINEPREFIX
# An earlier walk may have ticked "start with Windows": the session's start would then run
# that run's copy of the program (without the probe), and this run's start would only show it.
[[ -f "$PREFIX/user.reg" ]] && sed -i '/^"Talvoran"=/d' "$PREFIX/user.reg"
source "$ROOT/tools/wine-env.sh"
trap talvoran_wine_stop EXIT
TALVORAN_WINEPREFIX="$PREFIX" talvoran_wine_up >"$ROOT/build/logs/soak-wine.log" 2>&1 || {
    cat "$ROOT/build/logs/soak-wine.log"
    echo "0 passed, 1 failed"
    exit 1
}
echo "soak: Wine on $DISPLAY, $minutes minutes, seed $seed"
python3 "$ROOT/tests/e2e/soak.py" "$ROOT/build/mingw/bin" "$ROOT/build/native/bin" "$WORK" \
    --minutes "$minutes" --seed "$seed"
