#!/usr/bin/env bash
# Sets up the machine, builds every tree and runs every test:
#   native       portable code and its tests with AddressSanitizer + UndefinedBehaviorSanitizer
#   native-tsan  the tests labelled "threads" under ThreadSanitizer
#   mingw        the Windows build and its tests, run by ctest under Wine on a private Xvfb
#   e2e          the acceptance journeys of tools/e2e.sh (ctest label "e2e", run here as a script)
#   generated    the files tools/make_*.py write under res/ match their generators (one test)
#   soak         three minutes of tools/soak.sh: random real input, device faults, then the
#                written files checked (one test; TALVORAN_SOAK_SEED picks the seed, 1 by default)
# Build and test logs go to build/logs/ and are shown only when a step fails. The last line is
# "N passed, N failed" over all three suites (a setup, configure or build step that fails, or a
# ctest run that fails outside any test case, counts as one failure; skipped and disabled tests
# count as neither); the exit code is non-zero when anything failed.
set -uo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT" || exit 1
LOGS="$ROOT/build/logs"
mkdir -p "$LOGS"
JOBS="${TALVORAN_JOBS:-2}"

source "$ROOT/tools/wine-env.sh"

PASSED=0
FAILED=0

# Each step runs in its own process group so that an interrupt ends the step with everything
# it started; the wineserver and Xvfb end however the script ends (failure, Ctrl-C, kill).
STEP_PID=""
on_signal() {
    trap - INT TERM HUP
    if [[ -n "$STEP_PID" ]]; then
        kill -TERM -- "-$STEP_PID" 2>/dev/null
        wait "$STEP_PID" 2>/dev/null
    fi
    echo "interrupted"
    exit "$1"
}
trap talvoran_wine_stop EXIT
trap 'on_signal 130' INT
trap 'on_signal 143' TERM
trap 'on_signal 129' HUP

# run_step <title> <log file> <command...>: runs quietly, shows the end of the log on failure.
run_step() {
    local title="$1" log="$2" status
    shift 2
    local began=$SECONDS
    setsid -w "$@" >"$log" 2>&1 </dev/null &
    STEP_PID=$!
    wait "$STEP_PID"
    status=$?
    STEP_PID=""
    if ((status == 0)); then
        printf '%-22s ok (%d s)\n' "$title" $((SECONDS - began))
        return 0
    fi
    printf '%-22s FAILED (%d s), end of %s:\n' "$title" $((SECONDS - began)) "${log#"$ROOT"/}"
    tail -n 120 "$log" | sed 's/^/    /'
    return 1
}

# count_junit <file>: adds the passed and failed test cases of a ctest JUnit report.
count_junit() {
    local file="$1" run fail
    [[ -f "$file" ]] || return 0
    run=$(grep -o '<testcase [^>]*status="run"' "$file" | wc -l)
    fail=$(grep -o '<testcase [^>]*status="fail"' "$file" | wc -l)
    PASSED=$((PASSED + run))
    FAILED=$((FAILED + fail))
}

# suite <preset> native|wine <ctest arguments...>: configure, build, then ctest with a JUnit
# report; for "wine" the tests run inside the private Wine environment, which ends with them.
suite() {
    local preset="$1" where="$2"
    shift 2
    local dir="$ROOT/build/$preset" junit="$LOGS/$preset-tests.xml"
    rm -f "$junit"
    if ! run_step "$preset: configure" "$LOGS/$preset-configure.log" cmake --preset "$preset" ||
        ! run_step "$preset: build" "$LOGS/$preset-build.log" cmake --build "$dir" -j "$JOBS"; then
        FAILED=$((FAILED + 1))
        return 1
    fi
    if [[ $where == wine ]]; then
        local began=$SECONDS
        if ! talvoran_wine_up >"$LOGS/$preset-wine.log" 2>&1 </dev/null; then
            echo "$preset: starting Wine FAILED:"
            sed 's/^/    /' "$LOGS/$preset-wine.log"
            talvoran_wine_stop
            FAILED=$((FAILED + 1))
            return 1
        fi
        printf '%-22s ok (%d s)\n' "$preset: Wine on $DISPLAY" $((SECONDS - began))
    fi
    run_step "$preset: tests" "$LOGS/$preset-tests.log" \
        ctest --test-dir "$dir" --output-on-failure --output-junit "$junit" "$@"
    local status=$?
    [[ $where == wine ]] && talvoran_wine_stop
    count_junit "$junit"
    if ((status != 0)) && ! grep -q 'status="fail"' "$junit" 2>/dev/null; then
        FAILED=$((FAILED + 1))
    fi
    return $status
}

began_all=$SECONDS
if ! run_step "setup" "$LOGS/setup.log" bash "$ROOT/tools/setup.sh"; then
    echo "0 passed, 1 failed"
    exit 1
fi

# The layouts and images tools/make_*.py write under res/ are what the generators write now.
if run_step "generated files" "$LOGS/check-generated.log" bash "$ROOT/tools/check-generated.sh"; then
    PASSED=$((PASSED + 1))
else
    FAILED=$((FAILED + 1))
fi

suite native native -j "$JOBS" --timeout 600 --no-tests=error
suite native-tsan native -j "$JOBS" --timeout 600 -L threads --no-tests=ignore
# One test at a time under Wine: the Windows tests share one display and one Wine session.
suite mingw wine -j 1 --timeout 300 --no-tests=error -LE e2e

# script <title> <log> <command...>: a checking script that ends with "N passed, N failed".
script() {
    local title="$1" log="$2" counts
    shift 2
    run_step "$title" "$log" "$@"
    counts=$(grep -E '^[0-9]+ passed, [0-9]+ failed' "$log" | tail -n1)
    if [[ -z "$counts" ]]; then
        FAILED=$((FAILED + 1))
        return
    fi
    PASSED=$((PASSED + $(cut -d' ' -f1 <<<"$counts")))
    FAILED=$((FAILED + $(cut -d' ' -f3 <<<"$counts")))
}

# The acceptance journeys: the exe driven with real X input, each journey counted.
script "mingw: e2e journeys" "$LOGS/e2e.log" bash "$ROOT/tools/e2e.sh" --no-build

# Three minutes of random real input over every screen, with devices unplugged, failing and
# slow, then a check of every file the program wrote (tools/soak.sh; one test).
script "mingw: soak" "$LOGS/soak.log" bash "$ROOT/tools/soak.sh" --no-build --minutes 3 --seed "${TALVORAN_SOAK_SEED:-1}"

# The program at 150 % and 200 % display DPI, in a Wine session of its own.
script "mingw: display dpi" "$LOGS/dpi-check.log" bash "$ROOT/tools/dpi-check.sh"

echo "total $((SECONDS - began_all)) s; logs in build/logs/"
echo "$PASSED passed, $FAILED failed"
((FAILED == 0))
