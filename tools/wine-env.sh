# shellcheck shell=bash
# Shared Wine environment for running the Windows build here: a private Wine prefix under
# build/ and, when there is no screen, a private Xvfb display. Source it, then:
#
#   talvoran_wine_env [prefix]     export WINEPREFIX, WINEARCH, WINEDEBUG, WINEDLLOVERRIDES
#   talvoran_xvfb_start            start a private Xvfb and export DISPLAY
#   talvoran_wine_prepare [desktop] create and set up the prefix once (needs DISPLAY);
#                                   "desktop" keeps Wine's windows managed by the window manager
#   talvoran_wineserver_start      keep one wineserver (and Wine's session) alive between programs
#   talvoran_wine_up               all of the above for tests: env, Xvfb, prefix, wineserver
#   talvoran_wine_stop             end the wineserver and the private Xvfb (safe to call twice)
#
# For example, to run the Windows tests by hand after a build of the mingw tree:
#   source tools/wine-env.sh && talvoran_wine_up && ctest --test-dir build/mingw; talvoran_wine_stop
#
# Defaults: prefix build/wine/prefix, Xvfb screen 1920x1080x24 (TALVORAN_XVFB_SCREEN
# overrides) on the first free display from :90 (TALVORAN_XVFB_FIRST overrides). Nothing outside build/ and the display is touched.

TALVORAN_ROOT="${TALVORAN_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
TALVORAN_XVFB_PID=""

talvoran_wine_env() {
    export WINEPREFIX="${1:-${TALVORAN_WINEPREFIX:-$TALVORAN_ROOT/build/wine/prefix}}"
    export WINEARCH=win64
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
}

# Displays :71 and :72 are kept for other people's private servers on this machine.
talvoran_xvfb_start() {
    if [[ -n "$TALVORAN_XVFB_PID" ]] && kill -0 "$TALVORAN_XVFB_PID" 2>/dev/null; then
        return 0  # this shell's display is already up
    fi
    local n="${TALVORAN_XVFB_FIRST:-90}" last=$(( ${TALVORAN_XVFB_FIRST:-90} + 100 ))
    local log="$TALVORAN_ROOT/build/logs/xvfb.log"
    mkdir -p "$(dirname "$log")"
    for (( ; n < last; n++ )); do
        [[ $n == 71 || $n == 72 ]] && continue
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
        Xvfb ":$n" -screen 0 "${TALVORAN_XVFB_SCREEN:-1920x1080x24}" -nolisten tcp -noreset >"$log" 2>&1 &
        local pid=$!
        local i
        for (( i = 0; i < 100; i++ )); do
            if ! kill -0 "$pid" 2>/dev/null; then
                break  # lost a race for this number, or failed: try the next one
            fi
            if [[ -S /tmp/.X11-unix/X$n ]] && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
                TALVORAN_XVFB_PID=$pid
                export DISPLAY=":$n"
                return 0
            fi
            sleep 0.1
        done
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    echo "wine-env: could not start Xvfb (see $log)" >&2
    return 1
}

# Sets up the prefix the first time; later calls only check the marker. The skin's faces that a
# stock Windows has and Wine lacks are replaced by installed fonts of the same scripts: Segoe
# UI and Arial (Latin, Cyrillic), Microsoft YaHei and JhengHei (Simplified and Traditional
# Chinese, Noto CJK), Leelawadee UI (Thai, Waree of the Thai fonts package). Tahoma is Wine's
# own (Latin, Cyrillic). With "desktop" the windows stay under the real window manager;
# otherwise (Xvfb, no window manager) Wine must not wait for one, or every hide/destroy costs
# 2 s and keys only reach the window under the pointer.
talvoran_wine_prepare() {
    local mode="${1:-test}"
    local marker="$WINEPREFIX/.talvoran-$mode-v3"
    [[ -f "$marker" ]] && return 0
    local log="$TALVORAN_ROOT/build/logs/wineprefix.log"
    mkdir -p "$(dirname "$log")" "$(dirname "$WINEPREFIX")"
    {
        wineboot -i </dev/null &&
        wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f &&
        if [[ $mode == desktop ]]; then
            wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f || true
        else
            wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
        fi &&
        cp /usr/share/wine/fonts/tahoma*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" &&
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans' /f &&
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Segoe UI' /d 'DejaVu Sans' /f &&
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Microsoft YaHei' /d 'Noto Sans CJK SC' /f &&
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Microsoft JhengHei' /d 'Noto Sans CJK TC' /f &&
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Leelawadee UI' /d 'Waree' /f &&
        wineserver -w
    } >"$log" 2>&1 || {
        echo "wine-env: preparing $WINEPREFIX failed:" >&2
        cat "$log" >&2
        return 1
    }
    talvoran_wine_unlink_home
    touch "$marker"
}

# The prefix's Documents, Desktop and similar folders are links into the real home folder;
# replace them with plain folders so programs under test never write there.
talvoran_wine_unlink_home() {
    local link
    for link in "$WINEPREFIX"/drive_c/users/*/*; do
        if [[ -L "$link" ]]; then
            rm -f "$link"
            mkdir -p "$link"
        fi
    done
}

# Keeps one wineserver alive for the whole run and starts the session's own processes
# (services, explorer, device manager) now, with their output going to a log: started later
# by a test, they would hold that test's output pipe open and ctest would wait for them.
talvoran_wineserver_start() {
    local log="$TALVORAN_ROOT/build/logs/wineserver.log"
    mkdir -p "$(dirname "$log")"
    wineserver -p >"$log" 2>&1 </dev/null && wineboot >>"$log" 2>&1 </dev/null
}

talvoran_wine_up() {
    talvoran_wine_env "$@" && talvoran_xvfb_start && talvoran_wine_prepare test && talvoran_wineserver_start
}

talvoran_wine_stop() {
    if [[ -n "${WINEPREFIX:-}" && -d "$WINEPREFIX" ]]; then
        wineserver -k >/dev/null 2>&1 || true
    fi
    if [[ -n "$TALVORAN_XVFB_PID" ]]; then
        kill "$TALVORAN_XVFB_PID" 2>/dev/null || true
        wait "$TALVORAN_XVFB_PID" 2>/dev/null || true
        TALVORAN_XVFB_PID=""
    fi
}
