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
# One walk of the window's accessible tree gives every control's screen rectangle; the page
# does not move, so later clicks use it (a walk per click is slow under Wine).
RECTS=$ROOT/build/logs/keyboard-a11y.txt
rect_of() { grep -m1 "help=\"$1\"" "${2:-$RECTS}" | sed -E 's/.*rect=(-?[0-9]+),(-?[0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3 \4/'; }
click() {  # click the control named $1 (of the window whose walk is in $2, the main window's by default)
    local x y w h
    read -r x y w h <<<"$(rect_of "$1" "${2:-$RECTS}")"
    [[ -z "$h" ]] && { echo "no control $1"; return 1; }
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
    sleep 0.8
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
    read -r x y w h <<<"$(rect_of "$1")"
    xdotool mousemove $((x + 4)) $((y + h / 2)) mousedown 1
    for step in 1 2 3 4; do
        xdotool mousemove $((x + w * $2 * step / 400)) $((y + h / 2))
        sleep 0.1
    done
    shot "$3"
    xdotool mouseup 1
    sleep 0.5
}

# The keyboard starts from its default data with two keys of profile 2 changed: Caps Lock plays
# the Space bar and A plays B.
cp "$BIN/DefaultData_1.bin" "$IMAGE"
printf '\x2C\x05' | dd of="$IMAGE" bs=1 seek=$((304 + 58)) conv=notrunc status=none

cd "$BIN" || exit 1
wine Talvoran.exe >"$ROOT/build/logs/keyboard-wine.log" 2>&1 &
PROGRAM=$!
sleep 4
a11y --name device_keyboard_page --wait 8000 >/dev/null || { echo "no keyboard page"; exit 1; }
sleep 1
a11y >"$RECTS"
echo "accessible controls: $(wc -l <"$RECTS"), keys: $(grep -c 'help="KB_' "$RECTS")"
echo "device: profile 2 Caps $(byte $((304 + 58))) A $(byte $((304 + 59))), active profile $(byte 8), profile 0 lighting $(lighting 0), profile 1 lighting $(lighting 1)"
shot keyboard-page-profile1

# Profile 2 shows its own lighting; nothing is written until "Write to keyboard".
click profile1
shot keyboard-page-profile2
drag_slider led_light 80 keyboard-page-dragging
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
drag_slider led_light 20 keyboard-page-dragging2
click write_data_K30
sleep 2
echo "changed: profile 1 lighting $(lighting 1)"
click import_data_K30
answer_file_dialog "Z:${EXPORT//\//\\}" keyboard-open-dialog
echo "imported: profile 1 lighting $(lighting 1)"
shot keyboard-page-after-import

# Reset to the default data.
click reset_data_K30
sleep 2
echo "reset: profile 2 Caps $(byte $((304 + 58))) A $(byte $((304 + 59))), active profile $(byte 8), profile 0 lighting $(lighting 0), profile 1 lighting $(lighting 1)," \
    "same as DefaultData_1.bin from byte 8: $(cmp -s -i 8 "$BIN/DefaultData_1.bin" "$IMAGE" && echo yes || echo no)"
shot keyboard-page-after-reset

# The key dialog with real keys: A plays B, S plays the two-key chord C+D, and D plays a macro
# recorded in the macro manager. They reach the keyboard with "Write to keyboard".
walk_window() {  # walks the window of class $1 into $2 once it is up
    wine "$BIN/talvoran_a11y.exe" --class "$1" --wait 8000 2>/dev/null | tr -d '\r' >"$2"
}
KEYEDIT=$ROOT/build/logs/keyboard-keyedit-a11y.txt
MANAGER=$ROOT/build/logs/keyboard-manager-a11y.txt
click KB_3B
walk_window KeyEdit "$KEYEDIT"
click key_setting "$KEYEDIT"
xdotool key b
sleep 0.5
shot keyboard-keyedit-capture
click btn_ok "$KEYEDIT"
click KB_3C
sleep 2
click key_setting "$KEYEDIT"
xdotool key --delay 80 c d
sleep 0.5
shot keyboard-keyedit-chord
click btn_ok "$KEYEDIT"
click macro_manager
walk_window MacroManagerPage "$MANAGER"
click AddMacroButton "$MANAGER"
click recordButton "$MANAGER"
xdotool key --delay 150 h i
click recordButton "$MANAGER"
shot keyboard-macro-manager
click okbtn "$MANAGER"
sleep 1
click KB_3D
sleep 2
click macro_setting "$KEYEDIT"
read -r lx ly lw lh <<<"$(rect_of result_macro_value "$KEYEDIT")"
xdotool mousemove $((lx + 40)) $((ly + 12)) click 1
sleep 0.5
shot keyboard-keyedit-macro
click btn_ok "$KEYEDIT"
sleep 1
shot keyboard-page-assigned
click write_data_K30
sleep 3
echo "written: profile 1 A $(byte $((80 + 59))) S $(byte $((80 + 60))) D $(byte $((80 + 61)))," \
    "combination 0 $(byte 232) $(byte 233), macro slot 0 name $(dd if="$IMAGE" bs=1 skip=528 count=32 status=none | iconv -f UTF-16BE -t UTF-8 | tr -d '\0')," \
    "events $(od -An -tx1 -j 560 -N 24 "$IMAGE" | tr -s ' ')"

# Unplugged: the body goes grey, the grid keeps its images.
wine "$BIN/talvoran_simctl.exe" K30 present 0 >/dev/null 2>&1
sleep 3
echo "unplugged: $(a11y --name write_data_K30 | grep -o 'states=[^ ]*')"
shot keyboard-page-unplugged
wine "$BIN/talvoran_simctl.exe" K30 present 1 >/dev/null 2>&1
sleep 3
echo "plugged in: $(a11y --name write_data_K30 | grep -o 'states=[^ ]*')"

click closebtn
wait "$PROGRAM"
echo "program ended: $?"
