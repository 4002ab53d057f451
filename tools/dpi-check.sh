#!/usr/bin/env bash
# Shows the program and the colour picker under Wine with the display at 144 and 192 dpi and
# checks that they come up at 150 % and 200 % of their layout sizes; screenshots go to
# build/screenshots/dpi-<dpi>-{main,picker}.png. Uses a prefix of its own (build/wine/dpi),
# since changing the display DPI needs a restart of Wine's session, and a 3840x2160 screen so
# that the 200 % window fits. Expects a built mingw tree. Ends with "N passed, N failed".
set -uo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="$ROOT/build/mingw/bin"
SHOTS="$ROOT/build/screenshots"
mkdir -p "$SHOTS" "$ROOT/build/logs"
source "$ROOT/tools/wine-env.sh"
export TALVORAN_XVFB_SCREEN=3840x2160x24
trap talvoran_wine_stop EXIT
talvoran_wine_env "$ROOT/build/wine/dpi"
talvoran_xvfb_start || exit 1
talvoran_wine_prepare test || exit 1
STATE="$(mktemp -d)"
export TALVORAN_SIM_STATE="$STATE"

passed=0
failed=0

# wait_window <title> <seconds>: the id of the first visible X window with that title (the
# program's progress window shares its X class, so the class alone does not tell them apart).
wait_window() {
    local id="" i
    for ((i = 0; i < $2 * 10; i++)); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
        [[ -n "$id" ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# check <what> <window id> <layout width> <layout height> <scale> <screenshot>
check() {
    local what="$1" id="$2" w=$(($3 * $5 / 100)) h=$(($4 * $5 / 100)) WIDTH=0 HEIGHT=0 X=0 Y=0
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)"
    # Cut from the whole screen: grabbing a single Wine window can hang in import.
    timeout 20 import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$6" 2>/dev/null
    if ((WIDTH == w && HEIGHT == h)); then
        echo "ok     $what: ${WIDTH}x${HEIGHT} at $5 % (screenshot ${6#"$ROOT"/})"
        passed=$((passed + 1))
    else
        echo "FAILED $what: ${WIDTH}x${HEIGHT}, expected ${w}x${h} at $5 %"
        failed=$((failed + 1))
    fi
}

for dpi in 144 192; do
    scale=$((dpi * 100 / 96))
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    wineserver -k 2>/dev/null; wineserver -w 2>/dev/null
    talvoran_wineserver_start

    # A window place remembered from a start at another scale would decide the size instead.
    rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Talvoran
    wine "$BIN/Talvoran.exe" >"$ROOT/build/logs/dpi-main.log" 2>&1 </dev/null &
    if id=$(wait_window 'Talvoran' 30); then
        sleep 2  # the start-up read and the first paint
        check "main window at $dpi dpi" "$id" 1310 749 "$scale" "$SHOTS/dpi-$dpi-main.png"
    else
        echo "FAILED main window at $dpi dpi: no window"; failed=$((failed + 1))
    fi
    wine taskkill /f /im Talvoran.exe >/dev/null 2>&1

    wine "$BIN/TalvoranGallery.exe" picker >"$ROOT/build/logs/dpi-picker.log" 2>&1 </dev/null &
    if picker=$(wait_window 'colorpicker' 30); then
        sleep 1
        check "colour picker at $dpi dpi" "$picker" 440 412 "$scale" "$SHOTS/dpi-$dpi-picker.png"
    else
        echo "FAILED colour picker at $dpi dpi: no window"; failed=$((failed + 1))
    fi
    wine taskkill /f /im TalvoranGallery.exe >/dev/null 2>&1
done
wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
rm -rf "$STATE"
echo "$passed passed, $failed failed"
((failed == 0))
