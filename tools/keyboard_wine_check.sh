#!/bin/bash
# Drives the K30 keyboard page of build/mingw/bin/Talvoran.exe under Wine with real X input
# (xdotool) against the keyboard simulator: profiles, lighting, write, export, import, reset and
# unplugging. Screenshots go to build/shots/; the keyboard's state is read from the simulator's
# image file (profile images at 80 and 304, lighting at 16, active profile at 8).
set -u
cd "$(dirname "$0")/.."
ROOT=$PWD
source tools/wine-env.sh
mkdir -p build/shots build/logs
STATE=$ROOT/build/k30-wine-state
rm -rf "$STATE" && mkdir -p "$STATE"
export TALVORAN_SIM_STATE="Z:${STATE//\//\\}"
IMAGE=$STATE/Corvane_K30.image
BIN=$ROOT/build/mingw/bin
SHOTS=$ROOT/build/shots
trap 'talvoran_wine_stop' EXIT
talvoran_wine_up >build/logs/wine-up.log 2>&1 || { echo "wine up failed"; cat build/logs/wine-up.log; exit 1; }
export TALVORAN_SIM_STATE="Z:${STATE//\//\\}"

a11y() { wine "$BIN/talvoran_a11y.exe" --class Talvoran "$@" 2>/dev/null | tr -d '\r'; }
click() {  # click the control named $1
    local at
    at=$(a11y --name "$1" --center) || { echo "no control $1"; return 1; }
    xdotool mousemove $at click 1
    sleep 0.6
}
byte() { od -An -tu1 -j "$1" -N1 "$IMAGE" | tr -d ' '; }
lighting() { echo "$(byte $((16 + 4 * $1))) $(byte $((17 + 4 * $1))) $(byte $((18 + 4 * $1))) $(byte $((19 + 4 * $1)))"; }
shot() { sleep 0.5; import -window root "$SHOTS/$1.png"; }
# Types a path into the open or save dialog of the program and confirms it.
answer_file_dialog() {
    local id=""
    for _ in $(seq 1 50); do
        id=$(xdotool search --name "Please Seleted File" 2>/dev/null | head -1)
        [[ -n "$id" ]] && break
        sleep 0.2
    done
    [[ -z "$id" ]] && { echo "no file dialog"; return 1; }
    sleep 0.5
    shot "$2"
    xdotool type --delay 20 "$1"
    xdotool key Return
    sleep 2
}
# Drags the slider named $1 to the fraction $2 (percent) of its width, with the button held.
drag_slider() {
    local rect x y w h
    rect=$(a11y --name "$1" --rect)
    read -r x y w h <<<"$rect"
    xdotool mousemove $((x + 4)) $((y + h / 2)) mousedown 1
    for step in 1 2 3 4; do
        xdotool mousemove $((x + w * $2 * step / 400)) $((y + h / 2))
        sleep 0.1
    done
    echo "while dragging: led_light_display=$(a11y --name led_light_display | grep -o 'name="[^"]*"' | head -1)"
    xdotool mouseup 1
    sleep 0.5
}

cd "$BIN" || exit 1
wine Talvoran.exe >"$ROOT/build/logs/keyboard-wine.log" 2>&1 &
sleep 4
a11y --name device_keyboard_page --wait 8000 >/dev/null || { echo "no keyboard page"; exit 1; }
sleep 1
echo "device: active profile $(byte 8), profile 0 lighting $(lighting 0), profile 1 lighting $(lighting 1)"
shot keyboard-page-profile1

# Profile 2 shows its own lighting; nothing is written until "Write to keyboard".
click profile1
shot keyboard-page-profile2
echo "page after profile 2: $(a11y --name led_light) / $(a11y --name led_type_combo)"
drag_slider led_light 80
echo "after the drag, before the write: device profile 1 lighting $(lighting 1)"
click write_data_K30
sleep 2
echo "after the write: active profile $(byte 8), profile 1 lighting $(lighting 1)"

# Export, change, import back.
EXPORT=$ROOT/build/k30-export.bin
rm -f "$EXPORT"
click save_data_K30
answer_file_dialog "Z:${EXPORT//\//\\}" keyboard-save-dialog
echo "export: $(stat -c %s "$EXPORT" 2>/dev/null || echo missing) bytes, same as the device: $(cmp -s "$EXPORT" "$IMAGE" && echo yes || echo no)"
drag_slider led_light 20
click write_data_K30
sleep 2
echo "changed: profile 1 lighting $(lighting 1)"
click import_data_K30
answer_file_dialog "Z:${EXPORT//\//\\}" keyboard-open-dialog
echo "imported: profile 1 lighting $(lighting 1); page $(a11y --name led_light)"

# Reset to the default data.
click reset_data_K30
sleep 2
echo "reset: active profile $(byte 8), profile 0 lighting $(lighting 0), profile 1 lighting $(lighting 1)," \
    "same as DefaultData_1.bin from byte 8: $(cmp -s -i 8 "$BIN/DefaultData_1.bin" "$IMAGE" && echo yes || echo no)"
shot keyboard-page-after-reset

# Unplugged: the body goes grey, the grid keeps its images.
wine "$BIN/talvoran_simctl.exe" K30 present 0 >/dev/null 2>&1
sleep 3
echo "unplugged: $(a11y --name write_data_K30)"
shot keyboard-page-unplugged
wine "$BIN/talvoran_simctl.exe" K30 present 1 >/dev/null 2>&1
sleep 3
echo "plugged in: $(a11y --name write_data_K30)"

a11y --name closebtn --do >/dev/null 2>&1 || xdotool key alt+F4
sleep 2
wait
