"""The Profiles screen worked by mouse and keyboard: a rule added from a running program and one
from an exe file, reordered, a path tested against the rules, and starting at login ticked and
seen in the registry."""

import glob
import os
import subprocess
import time

from common import journey
from harness import check, wait_until

RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"


def rows(p, prefix):
    """The texts of the list rows named prefix1, prefix2, ... while they exist."""
    texts = []
    while (row := p.find(f"{prefix}{len(texts) + 1}")) is not None:
        texts.append(row.text)
    return texts


def open_profiles(p):
    if not ((screen := p.find("profiles_rules")) and screen.shown):
        p.click("profiles_btn")
    return p.control("profiles_rules")


def saved_preferences():
    found = glob.glob(os.path.join(os.environ["WINEPREFIX"], "drive_c", "users", "*", "AppData", "Roaming",
                                   "Talvoran", "Talvoran.ini"))
    if not found:
        return ""
    with open(found[0], encoding="utf-8") as f:
        return f.read()


def run_entry(p):
    out = subprocess.run(["wine", "reg", "query", RUN_KEY, "/v", "Talvoran"], env=p.env, stdin=subprocess.DEVNULL,
                         capture_output=True, text=True, encoding="utf-8", errors="replace", timeout=60).stdout
    return next((line for line in out.splitlines() if "Talvoran" in line and "REG_SZ" in line), None)


@journey("profiles: add a running program and an exe, reorder, test a path, start at login")
def profiles_screen(p):
    game = subprocess.Popen(["wine", os.path.join(p.bin, "talvoran_probe_window.exe"), "Probe game"], env=p.env,
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.5)
        open_profiles(p)
        before = rows(p, "profiles_rule_")
        p.click("profiles_add_running")
        p.control("profiles_running_panel")
        programs = wait_until(lambda: rows(p, "profiles_running_"), 10)
        check(programs, "the list of running programs is empty")
        index = next((i for i, text in enumerate(programs) if "talvoran_probe_window.exe" in text), None)
        check(index is not None, f"the running test window is not offered: {programs}")
        p.click(f"profiles_running_{index + 1}")
        p.click("profiles_running_add")
        check(wait_until(lambda: len(rows(p, "profiles_rule_")) == len(before) + 1, 10),
              "adding the running program added no rule")
        # New rules go last before Default, which stays the last row.
        check("talvoran_probe_window" in p.find(f"profiles_rule_{len(before)}").text,
              f"the new rule is not last before Default: {rows(p, 'profiles_rule_')}")
        check(wait_until(lambda: "talvoran_probe_window.exe" in saved_preferences(), 5),
              "the new rule was not saved in Talvoran.ini")

        # A rule from an exe file, then moved up above the first.
        windows = p.visible_windows()
        p.click("profiles_add_file")
        p.answer_file_dialog(windows, os.path.join(p.bin, "talvoran_simctl.exe"))
        check(wait_until(lambda: len(rows(p, "profiles_rule_")) == len(before) + 2, 10),
              "the chosen exe added no rule")
        p.click("profiles_up")
        check(wait_until(lambda: "talvoran_simctl" in p.find(f"profiles_rule_{len(before)}").text, 5),
              f"moving up did not reorder the rules: {rows(p, 'profiles_rule_')}")
        ini = saved_preferences()
        check(-1 < ini.rfind("talvoran_simctl") < ini.rfind("talvoran_probe_window"), "the saved order is the old one")

        # The test box names the rule a path matches.
        p.click("profiles_test_path")
        p.type(p.windows_path(os.path.join(p.bin, "talvoran_probe_window.exe")))
        p.click("profiles_test")
        check(wait_until(lambda: "talvoran_probe_window" in p.find("profiles_test_result").text, 5),
              f"the test matched no rule: {p.find('profiles_test_result').text!r}")
        p.screenshot(os.path.join(p.work, "screenshots", "profiles-en.png"))

        # Start at login: the box makes and removes the Run entry.
        if p.find("pref_run_at_login").checked:
            p.click("pref_run_at_login")
        p.click("pref_run_at_login")
        entry = wait_until(lambda: run_entry(p), 10)
        check(entry and "Talvoran.exe" in entry and "minimised" in entry, f"no Run entry: {entry!r}")
        check(p.find("pref_run_at_login").checked, "the box does not show the entry")
        p.click("pref_run_at_login")
        check(wait_until(lambda: run_entry(p) is None, 10), "unticking left the Run entry")

        # Deleting puts the rules back as they were.
        for program in ("talvoran_simctl", "talvoran_probe_window"):
            row = next(i for i, text in enumerate(rows(p, "profiles_rule_")) if program in text)
            p.click(f"profiles_rule_{row + 1}")
            p.click("profiles_delete")
        check(wait_until(lambda: rows(p, "profiles_rule_") == before, 10),
              f"deleting did not leave the rules as before: {rows(p, 'profiles_rule_')}")
    finally:
        # The next journeys expect the family page in front.
        if (screen := p.find("profiles_rules")) and screen.shown:
            p.click("profiles_btn")
        # Wine starts the Run entries with every new session: never leave one behind.
        subprocess.run(["wine", "reg", "delete", RUN_KEY, "/v", "Talvoran", "/f"], env=p.env,
                       stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        game.terminate()
        try:
            game.wait(10)
        except subprocess.TimeoutExpired:
            game.kill()
