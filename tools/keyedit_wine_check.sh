#!/bin/bash
# Drives TalvoranKeyEditDemo.exe of the mingw build under Wine with real X input (xdotool):
# a two-key chord through the keyboard hook reaches the simulator, Escape and the close button
# change nothing; screenshots go to build/shots/. Prints what the dialog and the device hold.
set -u
cd "$(dirname "$0")/.."
source tools/wine-env.sh
mkdir -p build/shots build/logs
trap 'cd "$ROOT"; talvoran_wine_stop' EXIT
ROOT=$PWD
talvoran_wine_up > build/logs/wine-up.log 2>&1 || { echo "wine up failed"; cat build/logs/wine-up.log; exit 1; }
echo "DISPLAY=$DISPLAY"
BIN=build/mingw/bin
SHOTS=build/shots
cd "$BIN"
rm -f r*.txt

winpos() {  # prints X Y of the window named $1
    local id
    for i in $(seq 1 50); do
        id=$(xdotool search --name "$1" 2>/dev/null | head -1)
        [[ -n "$id" ]] && break
        sleep 0.2
    done
    [[ -z "$id" ]] && { echo "no window $1" >&2; return 1; }
    eval "$(xdotool getwindowgeometry --shell "$id")"
    echo "$X $Y $WIDTH $HEIGHT"
}
click() {  # window-relative click
    xdotool mousemove $(( WX + $1 )) $(( WY + $2 )) click 1
    sleep 0.4
}

# 1. Chord through real keys, OK, then the device has it.
wine TalvoranKeyEditDemo.exe clear r0.txt; echo "before: $(cat r0.txt)"
wine TalvoranKeyEditDemo.exe key r1.txt &
PID=$!
read WX WY WW WH < <(winpos KeyEdit_M72) || exit 1
echo "dialog at $WX $WY size $WW x $WH"
click 67 100            # keyboard tab
click 45 228            # Ctrl
xdotool key --delay 60 c d
sleep 0.5
import -window root "$OLDPWD/$SHOTS/keyedit-m72-chord.png"
click 587 470           # OK
wait $PID
echo "dialog: $(cat r1.txt)"
wine TalvoranKeyEditDemo.exe read r2.txt; echo "device: $(cat r2.txt)"

# 2. Escape and the close button change nothing.
for how in escape close; do
    wine TalvoranKeyEditDemo.exe key r3.txt &
    PID=$!
    read WX WY WW WH < <(winpos KeyEdit_M72) || exit 1
    click 67 100
    xdotool key --delay 60 x
    if [[ $how == escape ]]; then xdotool key Escape; else click $(( WW - 18 )) 18; fi
    wait $PID
    wine TalvoranKeyEditDemo.exe read r4.txt
    echo "$how: dialog $(cat r3.txt) / device $(cat r4.txt)"
done

# 3. Macro tab in folder mode (screenshot), then cancel.
wine TalvoranKeyEditDemo.exe folders r5.txt &
PID=$!
read WX WY WW WH < <(winpos KeyEdit_M72) || exit 1
click 165 100
sleep 0.5
import -window root "$OLDPWD/$SHOTS/keyedit-m72-folders.png"
xdotool key Escape
wait $PID
echo "folders: $(cat r5.txt)"

# 4. The M41 fire key editor on preset 6.
wine TalvoranKeyEditDemo.exe fire41 &
PID=$!
read WX WY WW WH < <(winpos "key assignment demo") || exit 1
sleep 1
import -window root "$OLDPWD/$SHOTS/firekeyedit-m41.png"
click $(( WW - 18 )) 18
sleep 1
kill $PID 2>/dev/null
wait $PID 2>/dev/null
