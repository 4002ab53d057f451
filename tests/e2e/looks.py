"""Screenshots of the program's looks, always the same states in the same order, so that two
builds can be compared pixel by pixel (tools/looks-compare.sh):

    python3 tests/e2e/looks.py BIN_DIR WORK_DIR

every family's page as it comes up, the M72's macro screen and lighting section, the M72's key
dialog, the M72 page in Thai and in Simplified Chinese, and the colour picker of the gallery.
Needs DISPLAY and WINEPREFIX of a running Wine session. Prints each file it wrote.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import COMBO_ORDER, closed, control_in, open_tab, show_family  # noqa: E402
from harness import Program, check, wait_until  # noqa: E402


def show_page(p, code):
    """The family's page, connected (the keyboard's page has a root of its own name)."""
    if code != "K30":
        return show_family(p, code)
    combo = p.control("device_combo")
    if combo.value.replace(" ", "_") != code:
        p.click(combo)
        time.sleep(0.3)
        p.keys("Escape", "Home")
        check(wait_until(lambda: (c := p.find("device_combo")) and c.value == code, 10), "no keyboard page")
    return p.wait_enabled("device_keyboard_page")


def settle(p):
    # Away from every control (no hover look), and time for the last paint.
    p.xdotool("mousemove", "--sync", 1, 1)
    time.sleep(0.8)


def shoot(p, shots, name):
    settle(p)
    path = os.path.join(shots, f"{name}.png")
    p.screenshot(path)
    print(path, flush=True)


def window_shot(title, path):
    """The first visible window with that title, cut from the whole screen."""
    found = wait_until(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                                              capture_output=True, text=True).stdout.split(), 30)
    check(found, f"no window {title}")
    time.sleep(1.5)
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", found[0]], capture_output=True, text=True).stdout
    g = dict(line.split("=", 1) for line in out.split() if "=" in line)
    subprocess.run(["import", "-window", "root", "-crop", f"{g['WIDTH']}x{g['HEIGHT']}+{g['X']}+{g['Y']}", "+repage",
                    path], timeout=30, capture_output=True)
    print(path, flush=True)


def main():
    bin_dir, work = sys.argv[1], sys.argv[2]
    shots = os.path.join(work, "looks")
    os.makedirs(shots, exist_ok=True)
    with open(os.path.join(work, "looks-program.log"), "w") as log:
        p = Program(bin_dir, work, log)
        p.start()
        try:
            for code in COMBO_ORDER:
                show_page(p, code)
                shoot(p, shots, f"page-{code}")
            code = "M72"
            show_family(p, code)
            open_tab(p, code, "macro_manager")
            check(wait_until(lambda: (c := p.find(f"Macro_Info_list_{code}")) and c.shown, 10), "no macro screen")
            shoot(p, shots, f"macro-screen-{code}")
            open_tab(p, code, "led_Settings")
            check(wait_until(lambda: (c := p.find(f"result_LED_light_all_{code}")) and c.shown, 10), "no lighting")
            shoot(p, shots, f"lighting-{code}")
            open_tab(p, code, "profile1")
            check(wait_until(lambda: (c := p.find(f"profile_key_{code}_3")) and c.shown, 10), "no profile keys")
            p.click(f"profile_key_{code}_3")
            control_in(p, f"KeyEdit_{code}", f"btn_ok_{code}")
            shoot(p, shots, f"key-dialog-{code}")
            p.click(control_in(p, f"KeyEdit_{code}", f"btn_cancel_{code}"))
            closed(p, f"KeyEdit_{code}", f"btn_cancel_{code}")
            for option, tag in (("language_15", "th"), ("language_11", "zh")):
                p.click(option)
                check(wait_until(lambda: p.find(option).checked, 10), f"{option} is not chosen")
                shoot(p, shots, f"page-{code}-{tag}")
            p.click("language_1")
            check(wait_until(lambda: p.find("language_1").checked, 10), "English is not chosen again")
        finally:
            p.stop()
        gallery = subprocess.Popen(["wine", os.path.join(bin_dir, "TalvoranGallery.exe"), "picker"], env=p.env,
                                   stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        try:
            window_shot("colorpicker", os.path.join(shots, "colour-picker.png"))
        finally:
            subprocess.run(["wine", "taskkill", "/f", "/im", "TalvoranGallery.exe"], capture_output=True)
            gallery.wait(timeout=30)


if __name__ == "__main__":
    main()
