#!/usr/bin/env bash
# The acceptance journeys with the display at 144 dpi (150 %), in a prefix of their own
# (build/wine/dpi: changing the display DPI needs a restart of Wine's session) on a 3840x2160
# screen. Arguments as for tools/e2e.sh; TALVORAN_E2E_LANGUAGE and TALVORAN_E2E_SHOT_PREFIX
# pass through to the journeys that use them (e.g. language_10 and ru-150 for Russian).
#
#   TALVORAN_E2E_LANGUAGE=language_10 TALVORAN_E2E_SHOT_PREFIX=ru-150 bash tools/e2e-150.sh --no-build sections
set -uo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mkdir -p "$ROOT/build/logs"
source "$ROOT/tools/wine-env.sh"
export TALVORAN_XVFB_SCREEN=3840x2160x24
trap talvoran_wine_stop EXIT
talvoran_wine_env "$ROOT/build/wine/dpi"
talvoran_xvfb_start || exit 1
talvoran_wine_prepare test >"$ROOT/build/logs/e2e-150-prepare.log" 2>&1 || exit 1
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null
talvoran_wineserver_start
bash "$ROOT/tools/e2e.sh" "$@"
