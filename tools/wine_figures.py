#!/usr/bin/env python3
"""Figures of the running program under Wine, beside a bare Win32 window in the same session
(tools/bench.sh runs this after tools/startup-figures.sh):

  - working set (resident memory of the Wine process, and its peak) after the start-up read
    with only the first page shown, and after every page has been shown, against the bare
    window after its start;
  - how fast the window answers while the start-up read runs with every simulator at 40 ms per
    call (and, before it, while the pages not shown at start are built), against the same when
    idle: the round trip of a question to the window (the test
    probe's message, answered on the window thread), and a key press in the family combo
    until the combo shows the next family.

    python3 tools/wine_figures.py BIN_DIR WORK_DIR [RUNS]   (inside a Wine session: tools/wine-env.sh)

The working sets are the medians of RUNS (default 10) pairs of a fresh start of the program
and a start of the bare window, alternating.
"""

import os
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from common import COMBO_ORDER, page_root, show_family  # noqa: E402
from harness import Program, wait_until  # noqa: E402

LATENCY_MS = 40


def process_memory(exe):
    """(resident, peak resident) bytes of the Wine process running `exe` in this prefix."""
    prefix = os.environ.get("WINEPREFIX", "")
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                program = f.read().split(b"\0")[0].decode(errors="replace").replace("\\", "/")
            if os.path.basename(program).lower() != exe.lower():
                continue
            with open(f"/proc/{pid}/environ", "rb") as f:
                if f"WINEPREFIX={prefix}".encode() not in f.read().split(b"\0"):
                    continue
            with open(f"/proc/{pid}/status") as f:
                status = dict(line.split(":", 1) for line in f if ":" in line)
            return int(status["VmRSS"].split()[0]) * 1024, int(status["VmHWM"].split()[0]) * 1024
        except (OSError, KeyError, ValueError):
            continue
    return None


def set_latency(p, ms):
    """Every simulator at `ms` per call; a control file the running library holds open is
    tried again."""
    for code in COMBO_ORDER:
        for attempt in range(10):
            if p.wine("talvoran_simctl.exe", code, "latency", str(ms)).returncode == 0:
                break
            time.sleep(0.2)


def mb(n):
    return f"{n / 1048576:.1f} MB"


def bare_window_memory(p):
    """Starts the bare window, waits for it to show, and returns its memory."""
    bare = subprocess.Popen(["wine", os.path.join(p.bin, "bare_window.exe")], env=p.env,
                            stdin=subprocess.DEVNULL, stdout=p.log, stderr=p.log)
    try:
        shown = wait_until(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Bare window$"],
                                                  capture_output=True, text=True).stdout.split(), 30)
        time.sleep(2)  # settled, as the program is when measured
        return process_memory("bare_window.exe") if shown else None
    finally:
        subprocess.run(["wine", "taskkill.exe", "/f", "/im", "bare_window.exe"], env=p.env, capture_output=True,
                       timeout=60)
        try:
            bare.wait(20)
        except subprocess.TimeoutExpired:
            bare.kill()
            bare.wait()


def timed_question(p, name):
    began = time.monotonic()
    control = p.find(name)
    return time.monotonic() - began, control


def next_family_answer(p):
    """Seconds from a Down key in the closed family combo until the combo shows the next
    family (the combo has the focus)."""
    before = p.find("device_combo").value
    began = time.monotonic()
    p.xdotool("key", "Down")
    changed = wait_until(lambda: (c := p.find("device_combo")) and c.value != before, 30, step=0.01)
    return time.monotonic() - began if changed else None


def focus_family_combo(p):
    p.click("device_combo")
    time.sleep(0.3)
    p.keys("Escape", "Home")
    time.sleep(0.5)


def describe(label, samples):
    samples = [s * 1000 for s in samples if s is not None]
    if not samples:
        return f"{label}: no samples"
    return f"{label}: median {statistics.median(samples):.0f} ms, worst {max(samples):.0f} ms (n={len(samples)})"


def forget_settings():
    """The program's own settings in the prefix (last family, language, window place): each
    measured start begins from none, as a first start does."""
    users = os.path.join(os.environ.get("WINEPREFIX", ""), "drive_c", "users")
    for user in os.listdir(users) if os.path.isdir(users) else []:
        shutil.rmtree(os.path.join(users, user, "AppData", "Roaming", "Talvoran"), ignore_errors=True)


def memory_run(p):
    """One start from a fresh state: the working set once the start-up read is over with only
    the first family's page shown, then after every family's page was shown and the first
    shown again; (resident, peak) pairs, or None."""
    forget_settings()
    p.start()
    try:
        last = page_root(COMBO_ORDER[-1])
        if not wait_until(lambda: (r := p.find(last)) and r.enabled, 180):
            return None
        time.sleep(2)  # the last paint, and the progress window gone
        after_read = process_memory("Talvoran.exe")
        for code in COMBO_ORDER[1:]:
            show_family(p, code)
            time.sleep(1.5)  # the page paints
        focus_family_combo(p)  # back to the first family, the keyboard
        p.wait_enabled("device_keyboard_page")
        time.sleep(1.5)
        return after_read, process_memory("Talvoran.exe")
    finally:
        p.stop()


def memory_pairs(p, runs):
    """`runs` pairs of a program start and a bare window start, alternating; prints the
    medians and their ratios (resident and peak), and one "ratio:" line for each."""
    figures = {"after the start-up read": [], "after every page was shown": [], "bare": []}
    for _ in range(runs):
        measured = memory_run(p)
        bare = bare_window_memory(p)
        if not (measured and all(measured) and bare):
            print("working set: not measured (a process was not found)")
            return 1
        figures["after the start-up read"].append(measured[0])
        figures["after every page was shown"].append(measured[1])
        figures["bare"].append(bare)
    median = lambda pairs, i: statistics.median(pair[i] for pair in pairs)  # noqa: E731
    bare_resident, bare_peak = median(figures["bare"], 0), median(figures["bare"], 1)
    for label, key in (("after the start-up read", "read"), ("after every page was shown", "pages")):
        resident, peak = median(figures[label], 0), median(figures[label], 1)
        print(f"working set {label} (median of {runs} pairs): Talvoran {mb(resident)}, bare window "
              f"{mb(bare_resident)}: {resident / bare_resident:.2f}x; peak {mb(peak)} vs {mb(bare_peak)}: "
              f"{peak / bare_peak:.2f}x")
        print(f"ratio: {key} {resident / bare_resident:.2f}")
    return 0


def main():
    bin_dir, work = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    os.makedirs(work, exist_ok=True)
    with open(os.path.join(work, "figures.log"), "w") as log:
        p = Program(bin_dir, work, log)
        shutil.rmtree(p.state, ignore_errors=True)
        os.makedirs(p.state)
        set_latency(p, LATENCY_MS)
        try:
            p.start(fresh=False)
            # While the pages not shown are built, one by one after the first paint (the
            # M72 page comes last; the start-up read starts right after it).
            last = page_root(COMBO_ORDER[-1])
            building_questions = []
            while True:
                took, root = timed_question(p, last)
                if root:
                    break
                building_questions.append(took)
            # The progress window is up now and has the focus: the click brings the main
            # window back to the front, as a user would.
            time.sleep(0.3)
            # While the start-up read runs (the M72 page, read last, is still disabled).
            busy_questions, busy_keys = [], []
            focus_family_combo(p)
            while True:
                took, root = timed_question(p, last)
                if root and root.enabled:
                    break
                busy_questions.append(took)
                if len(busy_keys) < 3 and len(busy_questions) % 5 == 0:
                    busy_keys.append(next_family_answer(p))
            set_latency(p, 0)
            # Idle, the same questions and keys.
            idle_questions = [timed_question(p, last)[0] for _ in range(len(busy_questions) or 20)]
            focus_family_combo(p)
            idle_keys = [next_family_answer(p) for _ in range(3)]
            print(describe("window answers a question while the pages are built", building_questions))
            print(describe("window answers a question during the start-up read", busy_questions))
            print(describe("window answers a question when idle", idle_questions))
            print(describe("family combo answers a key during the start-up read", busy_keys))
            print(describe("family combo answers a key when idle", idle_keys))
            if len(busy_keys) < 3:
                print(f"  (the read ended after {len(busy_keys)} key presses)")
        finally:
            p.stop()
        return memory_pairs(p, runs)


if __name__ == "__main__":
    sys.exit(main())
