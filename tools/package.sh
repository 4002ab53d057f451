#!/usr/bin/env bash
# Builds the portable release zip: the stripped exe, the six simulator libraries (so the package
# can be tried without hardware), the factory images and default keyboard data, and the skin
# with its languages. build/package/Talvoran-<version>.zip; its size is printed.
#
#   bash tools/package.sh [--check]
#
# --check unpacks the zip under Wine into a folder whose path has spaces and non-ASCII letters,
# starts the program from there and checks that it shows its window with every family page
# (the keyboard, both M20-series mice and the three other mice) connected to its simulator, and
# saves a screenshot of the window as build/package/unpacked.png; ends with "N passed, N failed".
# Inside a running Wine session (DISPLAY and WINEPREFIX set) it uses that session.
set -uo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="$ROOT/build/mingw/bin"
OUT="$ROOT/build/package"
cmake --preset mingw >/dev/null && cmake --build "$ROOT/build/mingw" -j "${TALVORAN_JOBS:-2}" \
    --target Talvoran talvoran_probe >/dev/null || { echo "package: the build failed"; exit 1; }
version=$(sed -n 's/^project([^)]*VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt" | head -n1)
stage="$OUT/Talvoran"
rm -rf "$OUT" && mkdir -p "$stage/res"
cp "$BIN/Talvoran.exe" "$BIN"/Corvane_*.dll "$BIN"/*.bin "$stage/"
cp -r "$BIN/res/Skin" "$BIN/res/TalvoranSkin" "$stage/res/"
x86_64-w64-mingw32-strip --strip-unneeded "$stage/Talvoran.exe" "$stage"/Corvane_*.dll
zip="$OUT/Talvoran-${version:-0}.zip"
(cd "$OUT" && zip -qr9 "$zip" Talvoran) || exit 1
echo "package: ${zip#"$ROOT"/} $(du -b "$zip" | cut -f1) bytes zipped, $(du -sb "$stage" | cut -f1) bytes unpacked"

[[ ${1:-} == --check ]] || exit 0
passed=0
failed=0
source "$ROOT/tools/wine-env.sh"
mkdir -p "$ROOT/build/logs"
if ! [[ -n ${WINEPREFIX:-} && -n ${DISPLAY:-} ]] || ! xdpyinfo >/dev/null 2>&1; then
    trap talvoran_wine_stop EXIT
    talvoran_wine_up >"$ROOT/build/logs/package-wine.log" 2>&1 || { cat "$ROOT/build/logs/package-wine.log"; exit 1; }
fi
where="$OUT/unpacked here/Tälvoran ü 設定"
mkdir -p "$where" "$OUT/state"
unzip -q "$zip" -d "$where"
export TALVORAN_SIM_STATE="Z:${OUT//\//\\}\\state" TALVORAN_TEST_PROBE=1
wine "$where/Talvoran/Talvoran.exe" >"$ROOT/build/logs/package-run.log" 2>&1 </dev/null &
for page in device_keyboard_page device_Mouse_M20_page device_Mouse_M20_Driver_page device_Mouse_M41_page \
    device_Mouse_M43_page device_Mouse_M72_page; do
    ok=0
    for ((i = 0; i < 120; i++)); do
        answer=$(wine "$BIN/talvoran_probe.exe" --wait 1000 "$page" 2>/dev/null | tr -d '\r')
        states=$(cut -f2 <<<"$answer" | awk '{print $5}')
        # Found, and not unavailable (32): the page read its simulator.
        if [[ -n "$states" && "$states" =~ ^[0-9]+$ ]] && ((!(states & 32))); then
            ok=1
            break
        fi
        sleep 0.5
    done
    if ((ok)); then
        echo "ok     unpacked under \"${where#"$OUT"/}\": $page connected"
        passed=$((passed + 1))
    else
        echo "FAILED unpacked under \"${where#"$OUT"/}\": $page not connected ($answer)"
        failed=$((failed + 1))
    fi
done
# The program's window cut from the whole screen (grabbing a single Wine window can hang).
window=$(xdotool search --onlyvisible --name '^Talvoran$' 2>/dev/null | head -n1)
crop=()
if [[ -n "$window" ]]; then
    eval "$(xdotool getwindowgeometry --shell "$window")"
    crop=(-crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage)
fi
rm -f "$OUT/unpacked.png"
timeout 20 import -window root "${crop[@]}" "$OUT/unpacked.png" 2>/dev/null
if [[ -s "$OUT/unpacked.png" ]]; then
    echo "ok     screenshot of the unpacked program: ${OUT#"$ROOT"/}/unpacked.png"
    passed=$((passed + 1))
else
    echo "FAILED no screenshot of the unpacked program"
    failed=$((failed + 1))
fi
wine taskkill /f /im Talvoran.exe >/dev/null 2>&1
echo "$passed passed, $failed failed"
((failed == 0))
