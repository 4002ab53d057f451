#!/usr/bin/env bash
# Screenshots of the same states (tests/e2e/looks.py: every family page, a key dialog, the
# macro screen, the lighting section, Thai and Chinese, the colour picker) taken with two
# builds at 100 % and at 200 % (192 dpi, a prefix of its own as in tools/dpi-check.sh), and
# the count of differing pixels of every pair (`compare -metric AE`). Pairs and difference
# images go to build/looks/<scale>/.
#
#   bash tools/looks-compare.sh BEFORE_BIN AFTER_BIN
set -uo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BEFORE="$(cd "$1" && pwd)"
AFTER="$(cd "$2" && pwd)"
OUT="$ROOT/build/looks"
rm -rf "$OUT" && mkdir -p "$OUT" "$ROOT/build/logs"
source "$ROOT/tools/wine-env.sh"
export TALVORAN_XVFB_SCREEN=3840x2160x24
trap talvoran_wine_stop EXIT
talvoran_wine_env "$ROOT/build/wine/dpi"
talvoran_xvfb_start || exit 1
talvoran_wine_prepare test >"$ROOT/build/logs/looks-prepare.log" 2>&1 || exit 1

for dpi in 96 192; do
    scale=$((dpi * 100 / 96))
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    wineserver -k 2>/dev/null; wineserver -w 2>/dev/null
    talvoran_wineserver_start
    mkdir -p "$OUT/$scale"
    for side in before after; do
        bin=$BEFORE; [[ $side == after ]] && bin=$AFTER
        # Both runs start alike: the program's settings (last family, language, window place)
        # are forgotten.
        rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Talvoran
        python3 "$ROOT/tests/e2e/looks.py" "$bin" "$OUT/$scale/$side" >"$OUT/$scale/$side.log" 2>&1 ||
            { echo "FAILED screenshots of $side at $scale %"; tail -5 "$OUT/$scale/$side.log"; }
    done
    for shot in "$OUT/$scale/before/looks/"*.png; do
        name=$(basename "$shot")
        other="$OUT/$scale/after/looks/$name"
        [[ -f $other ]] || { echo "$scale % $name: no after"; continue; }
        ae=$(compare -metric AE "$shot" "$other" "$OUT/$scale/diff-$name" 2>&1 >/dev/null)
        echo "$scale % $name: $ae differing pixels"
    done
done
wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
# The prefix is shared with tools/dpi-check.sh and tools/e2e-150.sh: leave no window place behind.
rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Talvoran
