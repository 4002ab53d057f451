#!/usr/bin/env bash
# The acceptance journeys: Talvoran.exe under Wine on a private Xvfb with the six simulators in
# a fresh state folder, driven only from outside with real X input (xdotool), controls found
# through the program's test probe (talvoran_probe.exe), results read from the simulators'
# state and from files. One Wine start serves every journey.
#
#   bash tools/e2e.sh [--no-build] [journey-name-part ...]
#
# Lists each journey with "ok" or "FAILED" and ends with "N passed, N failed". Screenshots of
# every page in Russian, Simplified Chinese, Thai and English go to build/e2e/screenshots/.
# Inside a running Wine session (DISPLAY and WINEPREFIX set, as under ctest in tools/test.sh)
# it uses that session; otherwise it starts and ends one of its own.
set -uo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build/mingw"
WORK="$ROOT/build/e2e"
mkdir -p "$ROOT/build/logs"

build=1
if [[ ${1:-} == --no-build ]]; then
    build=0
    shift
fi
if ((build)); then
    { cmake --preset mingw && cmake --build "$BUILD" -j "${TALVORAN_JOBS:-2}" --target Talvoran talvoran_probe_window talvoran_post_message \
        talvoran_probe talvoran_simctl; } >"$ROOT/build/logs/e2e-build.log" 2>&1 || {
        tail -n 60 "$ROOT/build/logs/e2e-build.log"
        echo "0 passed, 1 failed"
        exit 1
    }
fi

source "$ROOT/tools/wine-env.sh"
if [[ -n ${WINEPREFIX:-} && -n ${DISPLAY:-} ]] && xdpyinfo >/dev/null 2>&1; then
    echo "e2e: using the running Wine session on $DISPLAY"
else
    trap talvoran_wine_stop EXIT
    talvoran_wine_up >"$ROOT/build/logs/e2e-wine.log" 2>&1 || {
        cat "$ROOT/build/logs/e2e-wine.log"
        echo "0 passed, 1 failed"
        exit 1
    }
    echo "e2e: Wine on $DISPLAY"
fi

rm -rf "$WORK"
python3 "$ROOT/tests/e2e/journeys.py" "$BUILD/bin" "$WORK" "$@"
