#!/usr/bin/env bash
# Drives the real Talvoran.exe of the mingw build under Wine with real X input (xdotool) on a
# simulated light-strip M41: strip mode, effect, colours, loop count, direction, voice and
# power through the light-strip editor, the DPI colour that rewrites entries 16 and 21, and an
# unplug during a write. Checks each change in the simulator's persisted image and takes
# screenshots (build/shots/uartled-*.png), the last at 150 % in Russian. Expects built mingw
# Talvoran and a native talvoran_simctl. Ends with "N passed, N failed".
#
# Clicks go to the controls' centres in the 100 % layout (window-relative, as the headless
# host lays them out), scaled for the 150 % run.
set -uo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="$ROOT/build/mingw/bin"
SIMCTL="$ROOT/build/native/bin/talvoran_simctl"
SHOTS="$ROOT/build/shots"
mkdir -p "$SHOTS" "$ROOT/build/logs"
source "$ROOT/tools/wine-env.sh"
export TALVORAN_XVFB_SCREEN=2560x1600x24
trap 'wine taskkill /f /im Talvoran.exe >/dev/null 2>&1; talvoran_wine_stop' EXIT
talvoran_wine_env "$ROOT/build/wine/uartled"
talvoran_xvfb_start || exit 1
talvoran_wine_prepare test >"$ROOT/build/logs/uartled-prepare.log" 2>&1 || exit 1
talvoran_wineserver_start
STATE="$ROOT/build/uartled-sim"
rm -rf "$STATE" && mkdir -p "$STATE"
# The program reads the folder as a Windows path; the native tool as a Unix one.
export TALVORAN_SIM_STATE="Z:${STATE//\//\\}"
simctl() { TALVORAN_SIM_STATE="$STATE" "$SIMCTL" "$@" >/dev/null; }
IMAGE="$STATE/Corvane_M41.image"

passed=0
failed=0
check() {  # check <what> <got> <expected>
    if [[ "$2" == "$3" ]]; then
        echo "ok     $1 ($2)"; passed=$((passed + 1))
    else
        echo "FAILED $1: got '$2', expected '$3'"; failed=$((failed + 1))
    fi
}
# Centres of the controls used, window-relative at 100 %. The strip editor's parameter
# controls are placed as shown for the flowing-light effect with its colours in use.
declare -A AT=(
    [device_combo]="868 25" [led_Settings_M41]="600 112" [advanced_Settings_M41]="486 112"
    [result_uart_led_mode_M41_2]="475 158" [result_uart_led_mode_M41_3]="521 158"
    [result_led_switch_M41_2]="649 228" [result_uart_LED_transition_bg_color_enable_M41]="981 395"
    [result_uart_LED_loop_count_direction_M41]="443 470" [result_uart_LED_direction_right2left_M41]="427 348"
    [uart_LED_power_on_off_M41]="1170 626" [uart_LED_voice_enable_setting_M41]="358 626"
    [t_red]="813 452" [t_green]="923 452" [t_blue]="1033 452" [t_yellow]="1143 452"
    [t_cyan]="813 486" [t_purple]="923 486" [t_white]="1033 486" [t_orange]="1143 486"
    [dpi1]="641 223" [dpi2]="641 257" [dpi3]="641 291" [dpi4]="641 325" [dpi5]="641 359"
    [dpi6]="641 393" [dpi7]="641 427" [language_Russian]="767 67")
SCALE=100
click() {  # click <name>: the control's centre in the main window
    local xy=(${AT[$1]})
    xdotool mousemove $((X + xy[0] * SCALE / 100)) $((Y + xy[1] * SCALE / 100)) click 1
    sleep 1
}
pick_item() {  # pick_item <combo name> <from> <to>: opens the combo and moves by keys
    click "$1"
    local key=Down n=$(($3 - $2))
    ((n < 0)) && key=Up && n=$((-n))
    for ((i = 0; i < n; i++)); do xdotool key $key; done
    xdotool key Return
    sleep 1.5
}
byte() { od -An -tu1 -j "$1" -N 1 "$IMAGE" | tr -d ' \n'; }
entry() { echo "$(byte $((160 + 3 * $1))) $(byte $((161 + 3 * $1))) $(byte $((162 + 3 * $1)))"; }
shot() { sleep 1; timeout 20 import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$SHOTS/$1"; }
start() {
    wine "$BIN/Talvoran.exe" >>"$ROOT/build/logs/uartled-run.log" 2>&1 </dev/null &
    local id="" i
    for ((i = 0; i < 300; i++)); do
        id=$(xdotool search --onlyvisible --name '^Talvoran$' 2>/dev/null | head -n1)
        [[ -n "$id" ]] && break
        sleep 0.1
    done
    [[ -z "$id" ]] && { echo "no main window"; exit 1; }
    sleep 3  # the start-up read
    eval "$(xdotool getwindowgeometry --shell "$id")"
    # The M41 page is the first mouse page: the window opens on it.
    click led_Settings_M41
}

simctl M41 variant 1
start
shot uartled-m41-en.png

# Strip mode 2 with the flowing-light effect (4), which offers both colours.
click result_uart_led_mode_M41_2
check "strip mode 2 is the LED mode" "$(byte 12)" 1
pick_item result_led_switch_M41_2 "$(byte 25)" 4
check "mode 2 plays effect 4" "$(byte 25)" 4
B=$(byte $((161 + 3 * 4)))
if (( (B & 8) == 0 )); then
    click result_uart_LED_transition_bg_color_enable_M41
    B=$(byte $((161 + 3 * 4)))
fi
check "colours in use" $(( (B >> 3) & 1 )) 1
names=(red green blue yellow cyan purple white orange)
bg=$(( (B >> 4) & 7 )); tr=$(( B & 7 ))
click "t_${names[$bg]}"
check "a transition colour equal to the background is refused" "$(byte $((161 + 3 * 4)))" "$B"
new=$(( (bg > tr ? bg : tr) + 1 ))
new=$(( new % 8 ))
click "t_${names[$new]}"
check "transition colour ${names[$new]}" $(( $(byte $((161 + 3 * 4))) & 7 )) "$new"

# Direction loop count: typing 40 shows 32, leaving writes it.
click result_uart_LED_loop_count_direction_M41
xdotool key ctrl+a BackSpace; xdotool type --delay 80 40; sleep 0.5
shot uartled-m41-typed-40-en.png
xdotool key Tab; sleep 1
check "direction loops 32 stored" $(( ($(byte $((162 + 3 * 4))) >> 3) + 1 )) 32
click result_uart_LED_direction_right2left_M41
check "direction right to left" $(( $(byte $((160 + 3 * 4))) & 7 )) 1
power=$(byte 17)
click uart_LED_power_on_off_M41
check "strip power switched" "$(byte 17)" $(( power ? 0 : 1 ))
voice=$(byte 19)
click uart_LED_voice_enable_setting_M41
check "voice switched" "$(byte 19)" $(( voice ? 0 : 1 ))
shot uartled-m41-changed-en.png

# The colour of the current DPI level, through the colour picker, rewrites entries 16 and 21.
click advanced_Settings_M41
level=$(byte 11)
click "dpi${level}"
# The colour picker: a point in its hue and saturation field, then OK.
picker=$(xdotool search --onlyvisible --name '^colorpicker$' 2>/dev/null | head -n1)
eval "$(xdotool getwindowgeometry --shell "$picker" | sed 's/^/P/')"
xdotool mousemove $((PX + 120)) $((PY + 120)) click 1; sleep 0.5
xdotool mousemove $((PX + 371)) $((PY + 374)) click 1
sleep 1
base=$((100 + 5 * (level - 1)))
red=$(byte $((base + 2))); green=$(byte $((base + 3))); blue=$(byte $((base + 4)))
echo "       level $level colour now $red $green $blue"
check "entry 21 is the DPI colour" "$(entry 21)" "$red $green $blue"
lv() { local v=$1; echo $(( v == 0 ? 0 : ((v + 63) / 64 > 4 ? 4 : (v + 63) / 64) )); }
e16=($(entry 16))
check "entry 16 is the DPI colour in levels" "$(( e16[0] & 7 )) ${e16[1]} ${e16[2]}" "$(lv $red) $(lv $green) $(lv $blue)"

# Unplugged during a slow write: the page ends up disabled, the program keeps answering.
click led_Settings_M41
simctl M41 latency 1500; sleep 0.3
click result_uart_led_mode_M41_3
simctl M41 present 0
sleep 6
mode=$(byte 12)
click result_uart_led_mode_M41_2
sleep 2
check "a click on the unplugged page changes nothing" "$(byte 12)" "$mode"
check "program still runs" "$(xdotool search --onlyvisible --name '^Talvoran$' | wc -l | tr -d ' ')" 1
shot uartled-m41-unplugged-en.png
simctl M41 latency 2
simctl M41 present 1
sleep 3
wine taskkill /f /im Talvoran.exe >/dev/null 2>&1
sleep 1

# 150 % in Russian.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wineserver -k 2>/dev/null; wineserver -w 2>/dev/null
talvoran_wineserver_start
start
SCALE=150
click language_Russian
sleep 2
click led_Settings_M41
shot uartled-m41-ru-150.png
wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
echo "$passed passed, $failed failed"
((failed == 0))
