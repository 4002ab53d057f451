#!/bin/bash
# Drives TalvoranKeyboardDialogsDemo.exe of the mingw build under Wine with real X input
# (xdotool), finding controls through talvoran_a11y.exe: records a macro with Shift+A in the
# keyboard macro manager, then through the key dialog reassigns a key by pressing a real key,
# makes a two-key combination and assigns the recorded macro, each written to the keyboard
# simulator; reads the three keys back in fresh processes. Screenshots go to build/shots/.
set -u
cd "$(dirname "$0")/.."
source tools/wine-env.sh
mkdir -p build/shots build/logs
ROOT=$PWD
trap 'cd "$ROOT"; talvoran_wine_stop' EXIT
talvoran_wine_up > build/logs/wine-up.log 2>&1 || { echo "wine up failed"; cat build/logs/wine-up.log; exit 1; }
SHOTS=$ROOT/build/shots
cd build/mingw/bin
rm -f k*.txt

at() {  # centre of control $2 in window class $1
    local xy
    for _ in $(seq 1 30); do
        xy=$(wine talvoran_a11y.exe --class "$1" --name "$2" --center 2>/dev/null) && break
        sleep 0.3
    done
    echo "$xy"
}
finish() {  # waits for the demo; a demo that did not close in 30 s is ended
    for _ in $(seq 1 60); do
        kill -0 "$PID" 2>/dev/null || { wait "$PID"; return; }
        sleep 0.5
    done
    echo "the demo did not close" >&2
    kill "$PID"
}
press() {  # clicks control $2 of window class $1
    xdotool mousemove $(at "$1" "$2") click 1
    sleep 0.5
}
item() {  # clicks the item named $3 of list $2 in window class $1
    local rect
    rect=$(wine talvoran_a11y.exe --class "$1" --name "$2" --tree 2>/dev/null | grep "name=\"$3\"" | head -1 |
           sed 's/.*rect=\([0-9]*\),\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3 \4/')
    read -r x y w h <<< "$rect"
    xdotool mousemove $(( x + w / 2 )) $(( y + h / 2 )) click 1
    sleep 0.5
}

# 1. Record "ShiftA" in the macro manager: Shift down, A down, A up, Shift up.
wine TalvoranKeyboardDialogsDemo.exe macros &
PID=$!
press MacroManagerPage AddMacroButton
xdotool type --delay 80 ShiftA
press MacroEdit btn_ok
item MacroManagerPage listex ShiftA
press MacroManagerPage delay_no
press MacroManagerPage circle_stop
REC=$(at MacroManagerPage recordButton)
xdotool mousemove $REC click 1
sleep 0.5
xdotool mousemove $(at MacroManagerPage listex1)
sleep 0.3
xdotool keydown Shift_L; sleep 0.1; xdotool keydown a; sleep 0.1; xdotool keyup a; sleep 0.1; xdotool keyup Shift_L
sleep 0.5
xdotool mousemove $REC click 1
sleep 1
import -window root "$SHOTS/k30-macro-manager.png"
press MacroManagerPage okbtn
finish
echo "macro file: $(xxd -s 32 -l 16 -p "$WINEPREFIX/drive_c/users/${USER:-root}/Corvane_MacroBin/MacroKeyBoardData_M20.hex" 2>/dev/null)"

# 2. KB_10 gets the key X, pressed for real.
wine TalvoranKeyboardDialogsDemo.exe key 10 k1.txt &
PID=$!
at KeyEdit btn_ok > /dev/null  # the dialog is up
xdotool key x
sleep 0.5
import -window root "$SHOTS/k30-keyedit-key.png"
press KeyEdit btn_ok
finish
echo "KB_10 after OK: $(cat k1.txt)"

# 3. KB_11 gets C and D pressed quickly one after the other, with no box ticked.
wine TalvoranKeyboardDialogsDemo.exe key 11 k2.txt &
PID=$!
at KeyEdit btn_ok > /dev/null  # the dialog is up
xdotool key --delay 120 c d
sleep 0.5
import -window root "$SHOTS/k30-keyedit-combination.png"
press KeyEdit btn_ok
finish
echo "KB_11 after OK: $(cat k2.txt)"

# 4. KB_12 plays the recorded macro.
wine TalvoranKeyboardDialogsDemo.exe key 12 k3.txt &
PID=$!
press KeyEdit macro_setting
item KeyEdit result_macro_value ShiftA
import -window root "$SHOTS/k30-keyedit-macro.png"
press KeyEdit btn_ok
finish
echo "KB_12 after OK: $(cat k3.txt)"

# 5. What the keyboard holds, read by fresh processes.
for j in 10 11 12; do
    wine TalvoranKeyboardDialogsDemo.exe read $j k-read.txt
    echo "device KB_$j: $(cat k-read.txt)"
done

# 6. The FN opening: FN_1 first, then FN_3 becomes Mute.
wine TalvoranKeyboardDialogsDemo.exe fn k4.txt &
PID=$!
item KeyEdit FN_key_setting FN_3
press KeyEdit multimedia_setting
item KeyEdit result_mulitmedia_value Mute
import -window root "$SHOTS/k30-keyedit-fn.png"
press KeyEdit btn_ok
finish
echo "FN edit: $(cat k4.txt)"
