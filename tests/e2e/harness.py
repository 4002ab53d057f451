"""The program as a user meets it: Talvoran.exe under Wine on a private X display, driven only
from outside with real X input (xdotool), controls found through the program's probe
(talvoran_probe.exe), results read from the simulators' state folder and from files.

Used by journeys.py; needs DISPLAY and WINEPREFIX of a running Wine session (tools/e2e.sh).
"""

import os
import shutil
import subprocess
import time
from dataclasses import dataclass

# ui::AccessibleState bits as the probe reports them.
FOCUSED, CHECKED, UNAVAILABLE, INVISIBLE = 1, 16, 32, 64
SELECTED = 4


class JourneyFailure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise JourneyFailure(message)


@dataclass
class Control:
    name: str
    left: int
    top: int
    width: int
    height: int
    states: int
    text: str
    value: str

    @property
    def center(self):
        return self.left + self.width // 2, self.top + self.height // 2

    @property
    def shown(self):
        return not self.states & INVISIBLE and self.width > 0 and self.height > 0

    @property
    def enabled(self):
        return not self.states & UNAVAILABLE

    @property
    def checked(self):
        return bool(self.states & (CHECKED | SELECTED))


def wait_until(what, timeout=20.0, step=0.2):
    """Polls `what` until it returns something true; returns that value or None."""
    end = time.monotonic() + timeout
    while True:
        value = what()
        if value:
            return value
        if time.monotonic() > end:
            return None
        time.sleep(step)


# Calls the simulators saw while another thread was inside the same library, summed over the
# state folders of the whole run (each is counted before it is wiped).
OVERLAPS = {"count": 0}


def tally_overlaps(state_dir):
    for name in ("K30", "M20", "M20_Driver", "M41", "M43", "M72"):
        path = os.path.join(state_dir, f"Corvane_{name}.overlaps")
        try:
            with open(path) as f:
                OVERLAPS["count"] += int(f.read().strip() or 0)
            os.remove(path)
        except (OSError, ValueError):
            pass


class Program:
    """One run of Talvoran.exe with a fresh simulator state folder."""

    def __init__(self, bin_dir, work_dir, log):
        self.bin = bin_dir
        self.work = work_dir
        self.log = log
        self.state = os.path.join(work_dir, "state")
        self.process = None
        self.probe = None
        self.env = dict(os.environ)
        self.env["TALVORAN_SIM_STATE"] = self.windows_path(self.state)
        self.env["TALVORAN_TEST_PROBE"] = "1"

    # ---- Wine and files ----

    @staticmethod
    def windows_path(path):
        # Wine maps the Unix root to Z:, so no call to winepath is needed.
        return "Z:" + os.path.abspath(path).replace("/", "\\")

    def wine(self, exe, *args, timeout=60):
        return subprocess.run(["wine", os.path.join(self.bin, exe), *args], env=self.env,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout,
                              text=True, encoding="utf-8", errors="replace")

    def simctl(self, code, *args):
        result = self.wine("talvoran_simctl.exe", code, *args)
        check(result.returncode == 0,
              f"talvoran_simctl {code} {' '.join(args)} ended with {result.returncode}: {result.stderr}{result.stdout}")

    def image(self, code):
        with open(os.path.join(self.state, f"Corvane_{code}.image"), "rb") as f:
            return f.read()

    # ---- the program ----

    def start(self, fresh=True, timeout=60):
        tally_overlaps(self.state)
        if fresh:
            shutil.rmtree(self.state, ignore_errors=True)
        os.makedirs(self.state, exist_ok=True)
        self.process = subprocess.Popen(["wine", os.path.join(self.bin, "Talvoran.exe")], env=self.env,
                                        stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log)
        self.probe = subprocess.Popen(["wine", os.path.join(self.bin, "talvoran_probe.exe"), "--serve",
                                       "--wait", "100"], env=self.env, stdin=subprocess.PIPE,
                                      stdout=subprocess.PIPE, stderr=self.log, text=True, encoding="utf-8",
                                      bufsize=1)
        check(wait_until(lambda: self.find("device_combo"), timeout), "the main window did not appear")

    def running(self):
        return self.process is not None and self.process.poll() is None

    def stop(self):
        # The close button is found while the probe still runs: a program ended by taskkill
        # never writes what it keeps for the next start.
        closer = self.find("closebtn") if self.process else None
        if closer and self.process.poll() is None:
            self.click(closer)
            # Changes a device does not hold yet are asked about first: a journey's leftovers go.
            try:
                self.answer_held_changes("btn_discard", timeout=3.0)
            except JourneyFailure:
                pass  # taken by force below
        if self.probe:
            self.probe.stdin.close()
            try:
                self.probe.wait(10)
            except subprocess.TimeoutExpired:
                self.probe.kill()
            self.probe = None
        if self.process:
            if closer:
                try:
                    self.process.wait(20)
                except subprocess.TimeoutExpired:
                    pass
            if self.process.poll() is None:
                self.wine("taskkill.exe", "/f", "/im", "Talvoran.exe")
                try:
                    self.process.wait(10)
                except subprocess.TimeoutExpired:
                    self.process.kill()
            self.process = None
        tally_overlaps(self.state)

    def answer_held_changes(self, button, timeout=10.0):
        """Clicks `button` ("btn_write", "btn_discard" or "btn_stay") of the question about
        changes a device does not hold yet, when it comes up within `timeout`; returns its text,
        or None when no question came."""
        box = None

        def asked_or_ended():
            nonlocal box
            box = self.find(button, window="MessageBox")
            return box or not self.running()

        wait_until(asked_or_ended, timeout)
        if not box:
            return None
        text = self.find("label_display", window="MessageBox")
        self.click(box)
        check(wait_until(lambda: self.find(button, window="MessageBox") is None, 10), "the question stays open")
        return text.text if text else ""

    # ---- finding controls ----

    def find(self, name, window=None):
        """The control of that skin name, or None when the window has none (or no window).
        `window` names the window class of a dialog ("KeyEdit", "ColorPicker", "MessageBox",
        "MacroManagerPage"); without it the main window is asked."""
        if not self.probe:
            return None
        self.probe.stdin.write(name + (f"@{window}" if window else "") + "\n")
        self.probe.stdin.flush()
        line = self.probe.stdout.readline().rstrip("\n")
        fields = line.split("\t")
        if len(fields) < 4:
            return None
        left, top, width, height, states = (int(v) for v in fields[1].split())
        return Control(name, left, top, width, height, states, fields[2], fields[3])

    def control(self, name, timeout=10.0, window=None):
        """The control, once it is shown; fails the journey otherwise."""
        found = wait_until(lambda: (c := self.find(name, window)) and c.shown and c, timeout)
        check(found, f"control {name} is not shown")
        return found

    # ---- real input ----

    @staticmethod
    def xdotool(*args):
        subprocess.run(["xdotool", *[str(a) for a in args]], check=True, timeout=30)

    def click(self, target, window=None):
        c = target if isinstance(target, Control) else self.control(target, window=window)
        x, y = c.center
        self.xdotool("mousemove", "--sync", x, y)
        time.sleep(0.05)
        self.xdotool("click", "1")

    def drag(self, name, from_fraction, to_fraction):
        c = self.control(name)
        y = c.top + c.height // 2
        x0 = c.left + int(c.width * from_fraction)
        x1 = c.left + int(c.width * to_fraction)
        self.xdotool("mousemove", "--sync", x0, y)
        self.xdotool("mousedown", "1")
        for i in range(1, 6):
            self.xdotool("mousemove", "--sync", x0 + (x1 - x0) * i // 5, y)
            time.sleep(0.05)
        self.xdotool("mouseup", "1")

    def keys(self, *keys):
        self.xdotool("key", "--delay", "60", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "60", text)

    @staticmethod
    def visible_windows():
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."], capture_output=True,
                             text=True).stdout
        return set(out.split())

    def answer_file_dialog(self, before, path, timeout=20.0):
        """Types `path` into the system file dialog that opened since `before` (a set of
        windows) and presses Enter. Without a window manager Wine sends keys to the window
        under the pointer, so the pointer goes to the dialog first."""
        opened = wait_until(lambda: [w for w in self.visible_windows() - before
                                     if subprocess.run(["xdotool", "getwindowname", w], capture_output=True,
                                                       text=True).stdout.strip()], timeout)
        check(opened, "no file dialog opened")
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", opened[0]], capture_output=True,
                             text=True).stdout
        g = dict(line.split("=", 1) for line in out.split() if "=" in line)
        self.xdotool("mousemove", "--sync", int(g["X"]) + int(g["WIDTH"]) // 2, int(g["Y"]) + 12)
        time.sleep(0.5)
        # The file name box has the focus; replace whatever it proposes.
        self.keys("ctrl+a")
        self.type(self.windows_path(path))
        self.keys("Return")
        check(wait_until(lambda: opened[0] not in self.visible_windows(), timeout), "the file dialog stays open")

    def wait_enabled(self, name, timeout=30.0, window=None):
        """Waits until the control is shown and enabled (a job holds its page disabled)."""
        found = wait_until(lambda: (c := self.find(name, window)) and c.shown and c.enabled and c, timeout)
        check(found, f"{name} did not become enabled: {self.find(name, window)}")
        return found

    def item_texts(self, name, window=None):
        """The texts of every row of a list or tree (its items, shown or folded away), asked
        one by one through the probe as "name#N"."""
        texts = []
        while (row := self.find(f"{name}#{len(texts)}", window)) is not None:
            texts.append(row.text)
        return texts

    def screenshot(self, path):
        # Cut from the whole screen: grabbing a single Wine window can hang in import.
        window = self.find("device_combo")
        frame = wait_until(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Talvoran$"],
                                                  capture_output=True, text=True).stdout.split(), 5)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        geometry = {}
        if frame:
            out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", frame[0]], capture_output=True,
                                 text=True).stdout
            geometry = dict(line.split("=", 1) for line in out.split() if "=" in line)
        if geometry and window:
            crop = f"{geometry['WIDTH']}x{geometry['HEIGHT']}+{geometry['X']}+{geometry['Y']}"
            subprocess.run(["import", "-window", "root", "-crop", crop, "+repage", path], timeout=30,
                           capture_output=True)
        else:
            subprocess.run(["import", "-window", "root", path], timeout=30, capture_output=True)


def program_copy(p, name):
    """A second Program started from a copy of p's program folder (exe, libraries, skin,
    languages, factory images) under p's work folder, with its own simulator state: the
    journey damages files of the copy, never those of the build. Only one copy of the program
    runs at a time, so p is stopped first; the runner starts it again for the next journey."""
    p.stop()
    work = os.path.join(p.work, name)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    shutil.copytree(p.bin, os.path.join(work, "bin"))
    return Program(os.path.join(work, "bin"), work, p.log)
