#!/usr/bin/env bash
# Sets up the machine, cross-builds the program and starts build/mingw/bin/Talvoran.exe under
# Wine. With a reachable $DISPLAY the program runs there until you close it. Without one it
# runs on a private Xvfb display: once its window is up a screenshot is saved to
# build/screenshot.png, then the program is closed and everything it started is ended.
set -uo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT" || exit 1
LOGS="$ROOT/build/logs"
mkdir -p "$LOGS"
EXE="$ROOT/build/mingw/bin/Talvoran.exe"
SCREENSHOT="$ROOT/build/screenshot.png"

source "$ROOT/tools/wine-env.sh"

# quietly <log> <command...>: runs a step, shows its log when it fails.
quietly() {
    local log="$1"
    shift
    "$@" >"$log" 2>&1 </dev/null && return 0
    echo "run: '$*' failed, end of ${log#"$ROOT"/}:" >&2
    tail -n 80 "$log" | sed 's/^/    /' >&2
    return 1
}

bash "$ROOT/tools/setup.sh" </dev/null || exit 1
echo "run: building Talvoran.exe (logs in build/logs/)"
quietly "$LOGS/run-configure.log" cmake --preset mingw || exit 1
quietly "$LOGS/run-build.log" cmake --build build/mingw -j "${TALVORAN_JOBS:-2}" --target Talvoran || exit 1

if [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; then
    # A prefix of its own, where the window manager handles Wine's windows as usual.
    talvoran_wine_env "$ROOT/build/wine/desktop"
    talvoran_wine_prepare desktop || exit 1
    echo "run: starting Talvoran on $DISPLAY; close its window to finish"
    wine "$EXE"
    exit $?
fi

[[ -n "${DISPLAY:-}" ]] && echo "run: display $DISPLAY is not reachable, using a private one"
trap talvoran_wine_stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
talvoran_wine_up || exit 1

wine "$EXE" >"$LOGS/run-program.log" 2>&1 </dev/null &
program=$!

# The program's main window carries the title "Talvoran" until its language is applied, and
# the language's title afterwards, so look for any visible window of the program's class.
window=""
for ((i = 0; i < 300; i++)); do
    window=$(xdotool search --onlyvisible --classname '^talvoran\.exe$' 2>/dev/null | head -n1)
    [[ -n "$window" ]] && break
    if ! kill -0 "$program" 2>/dev/null; then
        wait "$program"
        echo "run: Talvoran ended with code $? before showing a window (see build/logs/run-program.log)" >&2
        exit 1
    fi
    sleep 0.1
done
if [[ -z "$window" ]]; then
    echo "run: no Talvoran window appeared within 30 s" >&2
    exit 1
fi
sleep 1  # let the first paint finish
import -window root "$SCREENSHOT" || exit 1
echo "run: Talvoran is running on the private display $DISPLAY"
echo "run: screenshot saved to $SCREENSHOT"

# Close it the way a user would (WM_CLOSE to its windows) and wait for it to end.
wine taskkill /IM Talvoran.exe >>"$LOGS/run-program.log" 2>&1 </dev/null
for ((i = 0; i < 100; i++)); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$program" 2>/dev/null; then
    echo "run: Talvoran did not close within 10 s; ending it" >&2
    exit 1  # the exit trap ends the wineserver and with it the program
fi
wait "$program"
code=$?
echo "run: Talvoran closed with exit code $code"
exit $code
