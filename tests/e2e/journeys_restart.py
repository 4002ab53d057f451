"""Journeys across restarts of the program and through its tray icon: what it remembers (the
language, the window's place and size), closing to the tray, starting minimised, a second
start handing its command line to the running copy, and the M72's key mode following the
application in front.

Each journey that needs preferences of its own writes them into a portable.ini beside the
exe (portable mode), and removes it again before the program starts for the next journey.
"""

import os
import subprocess
import time

from common import COMBO_ORDER, journey, show_family, wait_start_up_read
from harness import check, wait_until

KEY_MODE = 8           # offset of the key mode in the simulated M72's image
TRAY_MESSAGE = 3001    # the main window's tray icon callback message
WM_LBUTTONUP, WM_RBUTTONUP = 0x0202, 0x0205
GAME_TITLE = "Talvoran probe game"
# A rule for the probe game: the M72 in key mode 2 while it is in front, else key mode 1.
GAME_RULES = ("[General]\nautoSwitch=1\n[Default]\nM72=1\n"
              f"[Rule1]\nname=Probe\ntitle={GAME_TITLE}*\nM72=2\n")


# ---- starting and stopping with arguments and preferences ----

def start_program(p, *args, shown=True, timeout=60):
    """Like Program.start(fresh=False), with command-line arguments; `shown` waits for the
    window and the end of its start-up read, False for the process only."""
    os.makedirs(p.state, exist_ok=True)
    p.process = subprocess.Popen(["wine", os.path.join(p.bin, "Talvoran.exe"), *args], env=p.env,
                                 stdin=subprocess.DEVNULL, stdout=p.log, stderr=p.log)
    p.probe = subprocess.Popen(["wine", os.path.join(p.bin, "talvoran_probe.exe"), "--serve", "--wait", "100"],
                               env=p.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=p.log,
                               text=True, encoding="utf-8", bufsize=1)
    if shown:
        check(wait_until(lambda: p.find("device_combo"), timeout), "the main window did not appear")
        p.wait_enabled("device_combo", timeout)
        wait_start_up_read(p)
    else:
        check(wait_until(lambda: talvoran_windows(p), timeout), "the program made no window")


def stop_program(p):
    """Ends the program from outside however it is shown (Exit from the tray when hidden)."""
    if p.running() and not p.find("device_combo"):
        choose_from_tray_menu(p, 0)  # the last item is Exit
        p.answer_held_changes("btn_discard", timeout=3.0)
        wait_until(lambda: not p.running(), 15)
    p.stop()


def talvoran_windows(p):
    """The program's top-level windows, shown or not (X windows of its class)."""
    out = subprocess.run(["xdotool", "search", "--class", "talvoran.exe"], capture_output=True, text=True)
    return out.stdout.split()


def portable_file(p):
    return os.path.join(p.bin, "portable.ini")


class Preferences:
    """Preferences of one journey in a portable.ini beside the exe; the program is stopped
    around the change, and runs again with the user's own preferences afterwards."""

    def __init__(self, p, text):
        self.p, self.text = p, text

    def __enter__(self):
        stop_program(self.p)
        with open(portable_file(self.p), "w", newline="\r\n") as f:
            f.write(self.text)
        return self

    def read(self):
        with open(portable_file(self.p), encoding="utf-8") as f:
            return f.read()

    def __exit__(self, *exc):
        stop_program(self.p)
        for suffix in ("", ".bak"):
            try:
                os.remove(portable_file(self.p) + suffix)
            except FileNotFoundError:
                pass
        self.p.start(fresh=False)
        return False


def post(p, message, lparam, wparam=0):
    result = p.wine("talvoran_post_message.exe", "Talvoran", str(message), str(wparam), str(lparam))
    check(result.returncode == 0, f"could not post {message} to the main window (exit {result.returncode})")


def open_tray_menu(p):
    """Opens the icon's menu the way the shell does on a right click: its callback message."""
    post(p, TRAY_MESSAGE, WM_RBUTTONUP)
    menus = wait_until(lambda: visible_menu(p), 5)
    check(menus, "the tray icon's menu did not open")
    return geometry(menus[0])


def choose_from_tray_menu(p, rows_above_last):
    """Clicks the item `rows_above_last` rows above the menu's last one (Exit). Keys do not
    reach a tray menu under Wine while the main window is hidden, so the mouse chooses: the
    last item lights up under the pointer, and its band gives the height of a row."""
    g = open_tray_menu(p)
    x = g["X"] + g["WIDTH"] // 2
    p.xdotool("mousemove", "--sync", x, g["Y"] + g["HEIGHT"] - 6)
    time.sleep(0.4)
    band = highlighted_band(g)
    check(band, "no item of the tray menu lights up under the pointer")
    top, bottom = band
    p.xdotool("mousemove", "--sync", x, (top + bottom) // 2 - rows_above_last * (bottom - top + 1))
    time.sleep(0.3)
    p.xdotool("click", "1")
    check(wait_until(lambda: not visible_menu(p), 5), "the tray menu stayed open after a click on an item")


def point_at_menu_row(p, g, index):
    """Rests the pointer on item `index` of the open menu whose geometry is `g`: the first item
    lights up under the pointer, and its band gives the height of a row."""
    x = g["X"] + g["WIDTH"] // 2
    p.xdotool("mousemove", "--sync", x, g["Y"] + 8)
    time.sleep(0.4)
    first = highlighted_band(g)
    check(first, "the menu's first item does not light up under the pointer")
    row = first[1] - first[0] + 1
    p.xdotool("mousemove", "--sync", x, (first[0] + first[1]) // 2 + index * row)


def highlighted_band(g):
    """The screen rows of the menu's lit item: the longest run of rows in a column near its
    left edge whose colour is not the menu's own background."""
    out = subprocess.run(["import", "-window", "root", "-crop", f"1x{g['HEIGHT']}+{g['X'] + 5}+{g['Y']}", "txt:-"],
                         capture_output=True, text=True, timeout=30).stdout
    colours = [line.split()[2] for line in out.splitlines()[1:] if len(line.split()) > 2]
    if not colours:
        return None
    background = max(set(colours), key=colours.count)
    best, run_start = None, None
    for row, colour in enumerate(colours + [background]):
        if colour != background and run_start is None:
            run_start = row
        elif colour == background and run_start is not None:
            if best is None or row - run_start > best[1] - best[0] + 1:
                best = (run_start, row - 1)
            run_start = None
    return best and (g["Y"] + best[0], g["Y"] + best[1])


def visible_menu(p):
    """The program's shown pop-up windows other than its main window and its boxes: the open menu."""
    shown = set(subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "talvoran.exe"],
                               capture_output=True, text=True).stdout.split())
    main = set(main_window(p) or [])
    return [w for w in shown - main
            if geometry(w).get("HEIGHT", 0) > 20 and window_name(w) not in ("ReadProgress", "MessageBox")]


def main_window(p):
    """The program's shown main windows; the job progress window, as wide, is not one."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "talvoran.exe"], capture_output=True,
                         text=True).stdout.split()
    return [w for w in out if geometry(w).get("WIDTH", 0) >= 900 and window_name(w) != "ReadProgress"]


def window_name(window):
    return subprocess.run(["xdotool", "getwindowname", window], capture_output=True, text=True).stdout.strip()


def geometry(window):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True,
                         text=True).stdout
    return {k: int(v) for k, v in (line.split("=", 1) for line in out.split() if "=" in line) if v.lstrip("-").isdigit()}


def key_mode(p):
    image = p.image("M72")
    return image[KEY_MODE] if len(image) > KEY_MODE else -1


def start_window(p, title):
    """A stand-in for another program, its window brought to the front. Returns once the
    window is on screen: starting a Wine process takes seconds on a busy machine, and the
    program's own delays are measured from the window's arrival, not from the start."""
    process = subprocess.Popen(["wine", os.path.join(p.bin, "talvoran_probe_window.exe"), title], env=p.env,
                               stdin=subprocess.DEVNULL, stdout=p.log, stderr=p.log)
    shown = wait_until(lambda: window_shown(title), 60)
    if not shown:
        end_window(process)
        check(False, f"the window {title!r} did not appear")
    return process


def window_shown(title):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"], capture_output=True,
                         text=True)
    return out.stdout.split()


def end_window(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()


def second_start(p, *args):
    """Starts Talvoran.exe once more and waits for that start to end."""
    began = time.monotonic()
    result = p.wine("Talvoran.exe", *args, timeout=40)
    return result.returncode, time.monotonic() - began


# ---- journeys ----

@journey("restart: the language chosen survives a restart")
def language_survives_restart(p):
    russian = p.control("language_10")
    check(not russian.checked, "the program started in Russian already")
    p.click(russian)
    check(wait_until(lambda: p.find("language_10").checked, 10), "Russian did not become the language")
    title = p.find("closebtn").text
    p.stop()
    p.start(fresh=False)
    try:
        check(p.control("language_10").checked, "the program did not start in the language chosen before")
        check(p.find("closebtn").text == title, "the texts are not the Russian ones after the restart")
    finally:
        p.click("language_1")
        wait_until(lambda: p.find("language_1").checked, 10)


@journey("restart: the window's place and size survive a restart")
def place_survives_restart(p):
    with Preferences(p, "[General]\nautoSwitch=0\n"):
        start_program(p)
        window = main_window(p)
        check(window, "no main window on screen")
        before = geometry(window[0])
        # Drag the caption just left of the family selector (its label's margin), then the
        # bottom-right corner.
        combo = p.control("device_combo")
        x, y = combo.left - 4, combo.top + combo.height // 2
        p.xdotool("mousemove", "--sync", x, y)
        p.xdotool("mousedown", "1")
        for step in range(1, 6):
            p.xdotool("mousemove", "--sync", x + 16 * step, y + 10 * step)
            time.sleep(0.05)
        p.xdotool("mouseup", "1")
        moved = wait_until(lambda: (g := geometry(main_window(p)[0])) and g["X"] != before["X"] and g, 5)
        check(moved, f"dragging the caption did not move the window ({before})")
        corner_x, corner_y = moved["X"] + moved["WIDTH"] - 2, moved["Y"] + moved["HEIGHT"] - 2
        p.xdotool("mousemove", "--sync", corner_x, corner_y)
        p.xdotool("mousedown", "1")
        for step in range(1, 6):
            p.xdotool("mousemove", "--sync", corner_x + 12 * step, corner_y + 8 * step)
            time.sleep(0.05)
        p.xdotool("mouseup", "1")
        placed = wait_until(lambda: (g := geometry(main_window(p)[0])) and g["WIDTH"] != moved["WIDTH"] and g, 5)
        check(placed, f"dragging the corner did not resize the window ({moved})")
        time.sleep(0.5)
        placed = geometry(main_window(p)[0])
        stop_program(p)

        start_program(p)
        again = geometry(main_window(p)[0])
        for key in ("X", "Y", "WIDTH", "HEIGHT"):
            check(abs(again[key] - placed[key]) <= 2, f"{key} was {placed[key]} and is {again[key]} after a restart")

        # A window left maximised starts maximised.
        stop_program(p)
        with open(portable_file(p), "w", newline="\r\n") as f:
            f.write("[General]\nautoSwitch=0\n[Window]\nx=100\ny=80\nwidth=1200\nheight=700\nmaximised=1\n")
        start_program(p)
        screen = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True).stdout.split()
        g = geometry(main_window(p)[0])
        check(g["WIDTH"] >= int(screen[0]) - 20 and g["HEIGHT"] >= int(screen[1]) - 80,
              f"the window saved maximised starts at {g['WIDTH']} x {g['HEIGHT']}")


@journey("restart: close to tray keeps the program and its icon; Open and a second start show it")
def close_to_tray(p):
    with Preferences(p, "[General]\ncloseToTray=1\nautoSwitch=0\n"):
        start_program(p)
        p.click("closebtn")
        check(wait_until(lambda: not p.find("device_combo"), 10), "closing left the window on screen")
        time.sleep(1.0)
        check(p.running(), "closing ended the program instead of keeping it in the tray")

        # The icon is there: its callback opens the menu; Open is the item above Exit.
        choose_from_tray_menu(p, 1)
        check(wait_until(lambda: p.find("device_combo"), 10), "the tray menu's Open did not show the window")

        # Hidden again, a plain second start brings the running window back, and ends.
        p.click("closebtn")
        check(wait_until(lambda: not p.find("device_combo"), 10), "closing left the window on screen")
        code, took = second_start(p)
        check(code == 0, f"the second start ended with {code}")
        check(wait_until(lambda: p.find("device_combo"), 10), "a second start did not show the running window")
        check(len(main_window(p)) == 1, f"{len(main_window(p))} main windows on screen")


@journey("restart: start minimised starts with no visible window")
def start_minimised(p):
    with Preferences(p, "[General]\nstartMinimised=1\nautoSwitch=0\n"):
        start_program(p, shown=False)
        # The start-up read has run while nothing showed.
        check(wait_until(lambda: key_mode(p) >= 0, 30), "the devices were not read")
        time.sleep(2.0)
        check(p.running(), "the program ended")
        check(not p.find("device_combo") and not main_window(p), "the window showed although minimised")
        post(p, TRAY_MESSAGE, WM_LBUTTONUP)
        check(wait_until(lambda: p.find("device_combo"), 10), "a click on the tray icon did not show the window")
        stop_program(p)
    # The start-at-login entry's argument does the same without the preference.
    with Preferences(p, "[General]\nautoSwitch=0\n"):
        start_program(p, "minimised", shown=False)
        time.sleep(3.0)
        check(p.running() and not p.find("device_combo"), "\"minimised\" on the command line showed the window")


@journey("restart: a game in front switches the M72's key mode and leaving it returns to Default")
def game_switches_key_mode(p):
    with Preferences(p, GAME_RULES):
        start_program(p)
        check(wait_until(lambda: key_mode(p) == 0, 10), f"the M72 did not start in key mode 1 ({key_mode(p)})")
        game = start_window(p, GAME_TITLE)
        other = None
        try:
            check(wait_until(lambda: key_mode(p) == 1, 8),
                  f"the game in front did not switch the M72 to key mode 2 ({key_mode(p) + 1})")
            other = start_window(p, "Some other program")
            time.sleep(1.0)
            check(key_mode(p) == 1, "returned to Default before 2 s")
            check(wait_until(lambda: key_mode(p) == 0, 8), "leaving the game did not return the M72 to Default")
        finally:
            end_window(game)
            if other:
                end_window(other)


@journey("restart: --lock from a second start pins the profile and --unlock releases it")
def command_line_lock(p):
    with Preferences(p, GAME_RULES) as preferences:
        start_program(p)
        check(wait_until(lambda: key_mode(p) == 0, 10), f"the M72 did not start in key mode 1 ({key_mode(p)})")
        code, took = second_start(p, "--lock")
        check(code == 0 and took < 30, f"the second start with --lock ended with {code} after {took:.0f} s")
        shown = main_window(p)
        check(len(shown) == 1, f"a second window opened: {[window_name(w) for w in shown]}")
        check(wait_until(lambda: "locked=1" in preferences.read(), 5), "the lock was not remembered")
        game = start_window(p, GAME_TITLE)
        try:
            time.sleep(3.0)
            check(key_mode(p) == 0, "the game switched the M72 although the profile is locked")
            end_window(game)
            second_start(p, "--unlock")
            check(wait_until(lambda: "locked=0" in preferences.read(), 5), "the unlock was not remembered")
            game = start_window(p, GAME_TITLE)
            check(wait_until(lambda: key_mode(p) == 1, 8), "after --unlock the game did not switch the M72")
        finally:
            end_window(game)


@journey("tray: the icon's menu lists the devices with their active profiles")
def tray_menu_screenshot(p):
    show_family(p, "M72")
    p.wait_enabled("device_combo")
    g = open_tray_menu(p)
    # Six connected devices, the two switches, Open and Exit, and two separators.
    check(g["HEIGHT"] > 150, f"the menu is too short to list the devices ({g['HEIGHT']} px)")
    # The M72's row (the devices come in the selector's order) opens its profiles.
    point_at_menu_row(p, g, COMBO_ORDER.index("M72"))
    menus = wait_until(lambda: len(m := visible_menu(p)) >= 2 and m, 5)
    check(menus, "the M72's item opened no submenu of profiles")
    time.sleep(0.5)
    boxes = [geometry(m) for m in menus]
    left, top = min(b["X"] for b in boxes) - 20, min(b["Y"] for b in boxes) - 20
    right, bottom = max(b["X"] + b["WIDTH"] for b in boxes) + 20, max(b["Y"] + b["HEIGHT"] for b in boxes) + 20
    shots = os.path.join(p.work, "screenshots")
    os.makedirs(shots, exist_ok=True)
    subprocess.run(["import", "-window", "root", "-crop", f"{right - left}x{bottom - top}+{max(left, 0)}+{max(top, 0)}",
                    "+repage", os.path.join(shots, "tray-menu.png")], timeout=30, capture_output=True)
    # A click beside the menu closes it without a choice.
    p.xdotool("mousemove", "--sync", max(g["X"] - 60, 0), g["Y"] + g["HEIGHT"] // 2)
    p.xdotool("click", "1")
    check(wait_until(lambda: not visible_menu(p), 5), "the menu stayed open")
