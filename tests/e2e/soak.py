"""Long use without a fault: a random walk of real X input over every screen of Talvoran.exe
under Wine, with devices unplugged, failing and slow, then a check of every file it wrote.

    python3 tests/e2e/soak.py BIN_DIR NATIVE_BIN_DIR WORK_DIR --minutes N --seed S

tools/soak.sh prepares the Wine session (DISPLAY, WINEPREFIX) and calls this. The program runs
from a copy of BIN_DIR under WORK_DIR with its own simulator state folder; file dialogs are
answered with paths under WORK_DIR/files. Every step asks the test probe which windows of the
program are shown (topmost first) and which controls the topmost one shows, then draws one
action from the seed's generator: a click, double click or right click on a control, a slider
dragged, text typed into an edit, a key (Tab, arrows, Escape, Enter...), another family or
language, a device unplugged and plugged back, one device call made to fail, a simulator slowed
down, or (in the first four minutes) a close and a new start. Input only ever goes to a point
inside the topmost window of the program. The same seed draws the same actions (step n of a
seed always draws the same numbers); which control an action meets depends on what the window
shows at that moment.

Every 30 s it records the working set and thread count of the process (from /proc), its GDI
and USER object counts (the probe's "#objects") and whether the window answers within 2 s.
Ends with one summary line and "1 passed, 0 failed" or "0 passed, 1 failed" (a crash, a hang
of 10 s, a damaged file or a program that could not be closed normally fails the run).
"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import COMBO_ORDER  # noqa: E402
from harness import FOCUSED, Program  # noqa: E402

# ui::AccessibleRole values as "?controls" reports them.
BUTTON, RADIO, CHECK, SLIDER, COMBO, LIST, LIST_ITEM, TREE, TREE_ITEM, EDIT, TABS = 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13
ROWS = {LIST, LIST_ITEM, TREE, TREE_ITEM}

# Windows of the program that take no input of their own.
PASSIVE_CLASSES = {"UIShadow", "TalvoranLayered", "tooltips_class32", "ReadProgress"}
SYSTEM_DIALOG = "#32770"
SYSTEM_MENU = "#32768"  # the window menu a right click on the caption opens: its Close would end the run
DROP_DOWN = "TalvoranDropDown"
MAIN = "Talvoran"

# Never pressed by the walk: the support button opens a web page in the shell.
NEVER = ("web_data",)
CLOSE_BUTTON = "closebtn"

KEYS = ["Tab", "shift+Tab", "Left", "Right", "Up", "Down", "Home", "End", "Prior", "Next", "Escape",
        "Return", "space", "ctrl+Tab", "BackSpace", "Delete"]
TYPED = "0123456789" * 3 + "abcxyzQW -_.,"

HEARTBEAT_S = 30
HANG_S = 10
ANSWER_S = 2
RESTART_BEFORE_S = 240
FAMILIES = COMBO_ORDER


def now():
    return time.monotonic()


class Window:
    def __init__(self, cls, left, top, width, height):
        self.cls, self.left, self.top, self.width, self.height = cls, left, top, width, height

    def inside(self, x, y):
        return self.left <= x < self.left + self.width and self.top <= y < self.top + self.height

    @property
    def center(self):
        return self.left + self.width // 2, self.top + self.height // 2


class Shown:
    def __init__(self, role, left, top, width, height, states, name):
        self.role, self.left, self.top, self.width, self.height = role, left, top, width, height
        self.states, self.name = states, name

    @property
    def center(self):
        return self.left + self.width // 2, self.top + self.height // 2


class Soak:
    def __init__(self, bin_dir, native_bin, work, minutes, seed, log):
        self.native_bin = native_bin
        self.work = work
        self.minutes = minutes
        self.seed = seed
        self.rng = random.Random(seed)
        self.p = Program(bin_dir, work, log)
        self.files = os.path.join(work, "files")
        os.makedirs(self.files, exist_ok=True)
        self.actions = 0
        self.crashes = 0
        self.hangs = 0
        self.restarts = 0
        self.faults = {"unplug": 0, "fail-call": 0, "slow": 0}
        self.samples = []
        self.pid = None
        self.began = now()
        self.pending = []  # (action number, family, simctl arguments): plug back, speed up
        self.same_dialog = 0
        self.last_top = None
        self.hanging = False
        self.pointer = None
        self.met = {}  # window class -> steps it was the topmost window
        self.launched = {}  # pid -> the start's process, for its exit code
        self.exits = 0
        self.journal = open(os.path.join(work, "actions.log"), "w")
        self.heartbeats = open(os.path.join(work, "samples.tsv"), "w")
        self.heartbeats.write("seconds\tworking_set_kb\tthreads\tgdi\tuser\tanswer_ms\ttopmost\n")

    # ---- the program's process ----

    def find_pid(self):
        """The program's process in this prefix; the oldest when a second start (which hands
        over to the first and ends) runs beside it."""
        prefix = os.environ.get("WINEPREFIX", "")
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    program = f.read().split(b"\0")[0].decode(errors="replace").replace("\\", "/")
                if os.path.basename(program).lower() != "talvoran.exe":
                    continue
                with open(f"/proc/{pid}/environ", "rb") as f:
                    if f"WINEPREFIX={prefix}".encode() not in f.read().split(b"\0"):
                        continue
                with open(f"/proc/{pid}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                if fields[0] == "Z":
                    continue
                found.append((int(fields[19]), int(pid)))  # start time, pid
            except (OSError, ValueError, IndexError):
                continue
        return min(found)[1] if found else None

    def alive(self):
        if self.pid is None:
            return False
        try:
            with open(f"/proc/{self.pid}/status") as f:
                return "zombie" not in f.read()
        except OSError:
            return False

    def proc_figures(self):
        try:
            with open(f"/proc/{self.pid}/status") as f:
                status = dict(line.split(":", 1) for line in f if ":" in line)
            return int(status["VmRSS"].split()[0]), int(status["Threads"])
        except (OSError, KeyError, ValueError, TypeError):
            return None, None

    def launch(self):
        """Starts the program (or, when it runs hidden, a second start that shows it)."""
        if self.p.probe is None:
            self.p.probe = subprocess.Popen(
                ["wine", os.path.join(self.p.bin, "talvoran_probe.exe"), "--serve", "--wait", "100"],
                env=self.p.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.p.log, text=True,
                encoding="utf-8", bufsize=1)
        started = subprocess.Popen(["wine", os.path.join(self.p.bin, "Talvoran.exe")], env=self.p.env,
                                   stdin=subprocess.DEVNULL, stdout=self.p.log, stderr=self.p.log)
        self.launched[started.pid] = started
        end = now() + 60
        while now() < end:
            if not self.alive():  # a first start; a second one only shows the running program
                self.pid = self.find_pid()
            if self.pid and any(w.cls == MAIN for w in self.windows()):
                return True
            time.sleep(0.5)
        return False

    # ---- the probe ----

    def ask(self, line):
        """The probe's answer fields for one line; a hang (no answer within 10 s from a window
        that exists) is counted here, whoever asked."""
        began = now()
        try:
            self.p.probe.stdin.write(line + "\n")
            self.p.probe.stdin.flush()
            answer = self.p.probe.stdout.readline().rstrip("\n")
        except (BrokenPipeError, OSError):
            self.p.probe = None
            self.launch_probe()
            return []
        fields = answer.split("\t")
        hung = len(fields) == 2 and fields[1] == "!" and now() - began >= HANG_S - 0.5 and self.alive()
        if hung and not self.hanging:  # one hang however many questions it leaves unanswered
            self.hangs += 1
            self.note(f"HANG: no answer to {line} within {HANG_S} s")
        self.hanging = hung
        return fields[1:]

    def launch_probe(self):
        self.p.probe = subprocess.Popen(
            ["wine", os.path.join(self.p.bin, "talvoran_probe.exe"), "--serve", "--wait", "100"], env=self.p.env,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.p.log, text=True, encoding="utf-8",
            bufsize=1)

    def windows(self):
        fields = self.ask("?windows")
        if fields == ["!"]:
            return []
        out = []
        for record in fields:
            parts = record.split(" ")
            if len(parts) >= 5:
                try:
                    out.append(Window(" ".join(parts[:-4]), *(int(v) for v in parts[-4:])))
                except ValueError:
                    pass
        return out

    def top_window(self):
        for w in self.windows():
            if w.cls in PASSIVE_CLASSES or w.width < 8 or w.height < 8 or w.left <= -30000:
                continue
            return w
        return None

    def controls(self, window, keep_close=False):
        """What the walk may work in the window; the main window's close button only for the
        restart and the final close (`keep_close`)."""
        line = "?controls" if window.cls == MAIN else f"?controls@{window.cls}"
        fields = self.ask(line)
        out = []
        for record in fields:
            parts = record.split(" ")
            if len(parts) != 7 or not parts[0].isdigit():
                continue
            c = Shown(int(parts[0]), *(int(v) for v in parts[1:6]), parts[6])
            if c.name.startswith(NEVER) or not window.inside(*c.center):
                continue
            if window.cls == MAIN and c.name == CLOSE_BUTTON and not keep_close:
                continue
            out.append(c)
        return out

    # ---- input, only inside the topmost window ----

    def xdotool(self, *args):
        subprocess.run(["xdotool", *[str(a) for a in args]], timeout=30, check=False)

    def point(self, window, x, y):
        if not window.inside(x, y):
            raise RuntimeError(f"input at {x},{y} outside {window.cls}")
        # "--sync" waits for the pointer to move: to where it already is, it would wait long.
        if (x, y) != self.pointer:
            self.xdotool("mousemove", "--sync", x, y)
            self.pointer = (x, y)

    def click_at(self, window, x, y, button=1, repeat=1):
        self.point(window, x, y)
        time.sleep(0.03)
        self.xdotool("click", "--repeat", repeat, "--delay", 80, button)

    def somewhere_in(self, c):
        """A point inside a list or tree (rows have no names), else its centre."""
        if c.role in (LIST, TREE) and c.width > 8 and c.height > 8:
            return (c.left + 4 + self.rng.randrange(c.width - 8), c.top + 4 + self.rng.randrange(c.height - 8))
        return c.center

    # ---- the walk ----

    def note(self, text):
        self.journal.write(f"{now() - self.began:8.1f} {self.actions:6d} {text}\n")
        self.journal.flush()

    def step(self):
        self.actions += 1
        # Each step draws from a generator of its own, seeded by the run's seed and the step's
        # number: step n draws the same whatever the steps before it met.
        self.rng = random.Random(f"{self.seed}:{self.actions}")
        draw = self.rng.random()
        pick = self.rng.random()
        extra = self.rng.random()
        self.plug_back()
        if draw < 0.04:
            self.device_event(pick, extra)
            return
        top = self.top_window()
        if top is None:
            self.recover()
            return
        self.met[top.cls] = self.met.get(top.cls, 0) + 1
        self.same_dialog = self.same_dialog + 1 if top.cls != MAIN and self.last_top == top.cls else 0
        self.last_top = top.cls
        if top.cls == SYSTEM_DIALOG:
            self.system_dialog(top, pick, extra)
            return
        if top.cls == SYSTEM_MENU:
            self.point(top, *top.center)
            self.xdotool("key", "Escape")
            self.note(f"{top.cls}: key Escape")
            return
        if top.cls == DROP_DOWN or self.same_dialog > 15:
            # A drop-down list takes keys and clicks; a dialog kept long is sent away.
            key = ["Down", "Up", "Return", "Escape"][int(pick * 4)] if top.cls == DROP_DOWN else "Escape"
            self.point(top, *top.center)
            self.xdotool("key", key)
            self.note(f"{top.cls}: key {key}")
            return
        controls = self.controls(top)
        if top.cls == MAIN and not controls:
            # Minimised: nothing of it is shown. A second start brings it back, as for a user.
            self.note("start (the window shows no controls: minimised)")
            self.launch()
            return
        if top.cls == MAIN and draw < 0.10:
            self.switch_family(top, controls, pick)
        elif top.cls == MAIN and draw < 0.13:
            self.switch_language(top, controls, pick)
        elif top.cls == MAIN and draw < 0.135 and now() - self.began < RESTART_BEFORE_S:
            self.close_and_restart(top, self.controls(top, keep_close=True))
        elif draw < 0.35:
            self.key(top, controls, pick)
        elif draw < 0.42:
            self.type_into(top, [c for c in controls if c.role == EDIT] or controls, pick, extra)
        elif draw < 0.49:
            self.drag(top, [c for c in controls if c.role == SLIDER] or controls, pick, extra)
        elif draw < 0.54:
            self.click(top, [c for c in controls if c.role in ROWS] or controls, pick, button=3)
        elif draw < 0.59:
            self.click(top, controls, pick, repeat=2)
        else:
            self.click(top, controls, pick)

    def choose(self, controls, pick):
        controls = sorted(controls, key=lambda c: (c.name, c.top, c.left))
        return controls[min(int(pick * len(controls)), len(controls) - 1)] if controls else None

    def click(self, top, controls, pick, button=1, repeat=1):
        c = self.choose(controls, pick)
        if c is None:
            self.click_at(top, *top.center)
            self.note(f"{top.cls}: click at its centre (no controls)")
            return
        x, y = self.somewhere_in(c)
        self.click_at(top, x, y, button, repeat)
        what = {1: "click", 3: "right click"}[button] if repeat == 1 else "double click"
        self.note(f"{top.cls}: {what} {c.name} (role {c.role}) at {x},{y}")

    def key(self, top, controls, pick):
        key = KEYS[min(int(pick * len(KEYS)), len(KEYS) - 1)]
        # Tab can bring the focus to the close button; pressing it would end the run the way
        # the walk only closes on purpose (restart and final close).
        if key in ("space", "Return") and top.cls == MAIN and self.close_button_focused():
            key = "Tab"
        # Without a window manager keys reach the window under the pointer.
        self.point(top, *top.center)
        self.xdotool("key", key)
        self.note(f"{top.cls}: key {key}")

    def close_button_focused(self):
        fields = self.ask(CLOSE_BUTTON)
        parts = fields[0].split() if fields else []
        return len(parts) == 5 and bool(int(parts[4]) & FOCUSED)

    def type_into(self, top, edits, pick, extra):
        c = self.choose(edits, pick)
        if c is None:
            return
        self.click_at(top, *c.center)
        text = "".join(self.rng.choice(TYPED) for _ in range(1 + int(extra * 6)))
        self.xdotool("key", "ctrl+a")
        self.xdotool("type", "--delay", 40, "--", text)
        end = ["Tab", "Return", "Escape", None][self.rng.randrange(4)]
        if end:
            self.xdotool("key", end)
        self.note(f"{top.cls}: typed {text!r} into {c.name}, then {end}")

    def drag(self, top, sliders, pick, extra):
        c = self.choose(sliders, pick)
        if c is None:
            return
        y = c.top + c.height // 2
        x0 = c.left + int(c.width * extra)
        x1 = c.left + int(c.width * self.rng.random())
        x0, x1 = (min(max(x, c.left + 1), c.left + c.width - 2) for x in (x0, x1))
        self.point(top, x0, y)
        self.xdotool("mousedown", 1)
        for i in range(1, 5):
            self.point(top, x0 + (x1 - x0) * i // 4, y)
            time.sleep(0.03)
        self.xdotool("mouseup", 1)
        self.note(f"{top.cls}: dragged {c.name} from {x0} to {x1}")

    def switch_family(self, top, controls, pick):
        combo = next((c for c in controls if c.name == "device_combo"), None)
        if combo is None:
            return
        index = min(int(pick * len(FAMILIES)), len(FAMILIES) - 1)
        self.click_at(top, *combo.center)
        time.sleep(0.2)
        self.xdotool("key", "--delay", 40, "Escape", "Home", *["Down"] * index)
        self.note(f"family {FAMILIES[index]}")

    def switch_language(self, top, controls, pick):
        options = [c for c in controls if c.name.startswith("language_") and c.name[9:].isdigit()]
        if options:
            self.click(top, options, pick)
            return
        combo = next((c for c in controls if c.name == "language_combo"), None)
        if combo:
            self.click_at(top, *combo.center)
            time.sleep(0.2)
            self.xdotool("key", "--delay", 40, *["Down"] * (1 + int(pick * 6)), "Return")
            self.note("language through the combo")

    def device_event(self, pick, extra):
        family = FAMILIES[min(int(pick * len(FAMILIES)), len(FAMILIES) - 1)]
        kind = int(extra * 3)
        later = self.actions + 5 + int(extra * 1000) % 30
        if kind == 0:
            self.simctl(family, "present", "0")
            self.pending.append((later, family, ("present", "1")))
            self.faults["unplug"] += 1
        elif kind == 1:
            self.simctl(family, "fail-call", str(1 + int(pick * 1000) % 6))
            self.pending.append((later, family, ("fail-call", "0")))
            self.faults["fail-call"] += 1
        else:
            self.simctl(family, "latency", str(150 + int(pick * 1000) % 400))
            self.pending.append((later, family, ("latency", "2")))  # the simulators' own 2 ms
            self.faults["slow"] += 1

    def plug_back(self, everything=False):
        due = [e for e in self.pending if everything or e[0] <= self.actions]
        self.pending = [e for e in self.pending if e not in due]
        for _, family, arguments in due:
            self.simctl(family, *arguments)

    def simctl(self, family, *arguments):
        env = dict(os.environ, TALVORAN_SIM_STATE=self.p.state)
        tool = os.path.join(self.native_bin, "talvoran_simctl")
        for _ in range(10):  # a control file the running library holds open is tried again
            if subprocess.run([tool, family, *arguments], env=env, capture_output=True).returncode == 0:
                break
            time.sleep(0.1)
        self.note(f"simulator {family} {' '.join(arguments)}")

    def system_dialog(self, top, pick, extra):
        """A system file dialog gets a path under the run's files folder (an existing file
        half of the time), or Escape; a small system box (replace? not found?) gets Enter."""
        self.point(top, top.left + top.width // 2, top.top + 12)
        time.sleep(0.3)
        if top.height < 250:
            self.xdotool("key", "Return")
            self.note("system box: Return")
            return
        if pick < 0.15:
            self.xdotool("key", "Escape")
            self.note("file dialog: Escape")
            return
        existing = sorted(f for f in os.listdir(self.files) if os.path.isfile(os.path.join(self.files, f)))
        if existing and extra < 0.5:
            name = existing[int(extra * 2 * len(existing)) % len(existing)]
        else:
            name = f"{FAMILIES[int(extra * 6) % 6]}_{self.actions}"
        self.xdotool("key", "ctrl+a")
        self.xdotool("type", "--delay", 20, "--", Program.windows_path(os.path.join(self.files, name)))
        self.xdotool("key", "Return")
        self.note(f"file dialog: {name}")

    def recover(self):
        """No window to work: the program ended (a crash unless the walk closed it) or hides
        (minimised, in the tray); a new start shows it."""
        if not self.alive() and self.pid is not None:
            # Wine runs the program in the process it started; its exit code tells a crash
            # (an exception code) from an exit the walk reached (0).
            started = self.launched.get(self.pid)
            code = started.wait(10) if started else None
            if code == 0:
                self.exits += 1
                self.note("the program ended with exit code 0 (an exit the walk reached)")
            else:
                self.crashes += 1
                self.note(f"CRASH: the program ended (exit code {code})")
        self.note("start (the window was not shown)")
        self.launch()

    def close_and_restart(self, top, controls):
        close = next((c for c in controls if c.name == CLOSE_BUTTON), None)
        if close is None:
            return
        self.click_at(top, *close.center)
        self.note("close and start again")
        end = now() + 20
        while self.alive() and now() < end and any(w.cls == MAIN for w in self.windows()):
            self.discard_held_changes()
            time.sleep(0.5)
        time.sleep(1)
        if not self.alive():
            self.pid = None  # the walk ended it: no crash
        self.restarts += 1
        self.launch()

    # ---- figures ----

    def heartbeat(self):
        if not self.alive():
            return
        rss, threads = self.proc_figures()
        top = self.top_window()
        top = top.cls if top else "-"
        objects = self.ask("#objects")
        began = now()
        answered = self.ask("device_combo")
        answer_ms = int((now() - began) * 1000)
        gdi = user = None
        if objects and len(objects[0].split()) == 5:  # "gdi user 0 0 0"
            gdi, user = (int(v) for v in objects[0].split()[:2])
        slow = not answered or answered == ["!"] or answer_ms > ANSWER_S * 1000
        self.samples.append({"t": now() - self.began, "rss": rss, "threads": threads, "gdi": gdi, "user": user,
                             "answer_ms": answer_ms, "slow": slow, "top": top})
        self.heartbeats.write(f"{now() - self.began:.0f}\t{rss}\t{threads}\t{gdi}\t{user}\t{answer_ms}\t{top}\n")
        self.heartbeats.flush()

    # ---- the end ----

    def close_normally(self):
        """Dialogs sent away, then the close button; from the tray its menu's Exit."""
        from journeys_restart import choose_from_tray_menu  # the tray's menu, as the journeys open it
        self.plug_back(everything=True)
        for _ in range(20):
            top = self.top_window()
            if top is None or top.cls == MAIN:
                break
            self.point(top, top.left + top.width // 2, top.top + min(12, top.height // 2))
            self.xdotool("key", "Escape")
            time.sleep(0.5)
        for _ in range(3):
            if not self.alive():
                return True
            top = self.top_window()
            if top is not None and top.cls == MAIN:
                close = next((c for c in self.controls(top, keep_close=True) if c.name == CLOSE_BUTTON), None)
                if close:
                    self.click_at(top, *close.center)
            elif top is None:
                try:
                    choose_from_tray_menu(self.p, 0)  # the last item is Exit
                except Exception as e:  # noqa: BLE001 - the next round tries again
                    self.note(f"tray menu: {e}")
            end = now() + 20
            while self.alive() and now() < end:
                self.discard_held_changes()
                time.sleep(0.5)
        return not self.alive()

    def discard_held_changes(self):
        """Closing asks about changes a device does not hold yet: the walk's are let go."""
        top = self.top_window()
        if top is None or top.cls != "MessageBox":
            return
        discard = next((c for c in self.controls(top) if c.name == "btn_discard"), None)
        if discard:
            self.click_at(top, *discard.center)

    def growth(self):
        """Figures from the 5th minute (the 1st in runs under 10 minutes) to the end: medians
        of the samples of the two minutes from there and of the last three samples. Samples
        taken while a dialog was open (its windows count as USER objects, its bitmaps as GDI
        objects) are left out when there are others."""
        start = 300 if self.minutes >= 10 else 60
        plain = [s for s in self.samples if s["top"] == MAIN]
        samples = plain if len([s for s in plain if s["t"] >= start]) >= 4 else self.samples
        early = [s for s in samples if start <= s["t"] < start + 120]
        late = samples[-3:]
        out = {}
        for key in ("rss", "gdi", "user", "threads"):
            a = [s[key] for s in early if s[key] is not None]
            b = [s[key] for s in late if s[key] is not None]
            out[key] = (statistics.median(a), statistics.median(b)) if a and b else None
        return start, out


def written_files(roots, since):
    found = []
    for root in roots:
        for folder, _, names in os.walk(root):
            for name in names:
                path = os.path.join(folder, name)
                try:
                    if os.path.getmtime(path) >= since:
                        found.append(path)
                except OSError:
                    pass
    return sorted(found)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin")
    parser.add_argument("native_bin")
    parser.add_argument("work")
    parser.add_argument("--minutes", type=float, default=30)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    # The program runs from a copy: what it writes beside itself stays in this run.
    program = os.path.join(work, "bin")
    shutil.copytree(args.bin, program, ignore=shutil.ignore_patterns("*_tests.exe", "*test*.exe", "*.pdb"))
    users = os.path.join(os.environ["WINEPREFIX"], "drive_c", "users")
    for folder, _, _ in os.walk(users):
        if os.path.basename(folder) in ("Talvoran", "Corvane_MacroBin"):
            shutil.rmtree(folder, ignore_errors=True)
    started = time.time() - 2

    log = open(os.path.join(work, "program.log"), "w")
    soak = Soak(program, os.path.abspath(args.native_bin), work, args.minutes, args.seed, log)
    os.makedirs(soak.p.state, exist_ok=True)
    if not soak.launch():
        print("soak: the program did not start")
        print("0 passed, 1 failed")
        return 1
    next_beat = now()
    deadline = soak.began + args.minutes * 60
    errors = 0
    while now() < deadline:
        if now() >= next_beat:
            soak.heartbeat()
            next_beat += HEARTBEAT_S
        try:
            soak.step()
        except Exception as e:  # noqa: BLE001 - a fault of the walk itself is logged, the walk goes on
            errors += 1
            soak.note(f"walk error: {e!r}")
        time.sleep(0.1)
    soak.heartbeat()
    minutes = (now() - soak.began) / 60
    closed = soak.close_normally()
    soak.note(f"closed normally: {closed}")
    if not closed:
        soak.p.wine("taskkill.exe", "/f", "/im", "Talvoran.exe")
    if soak.p.probe:
        soak.p.probe.stdin.close()
        soak.p.probe.wait(10)

    # Every file the program wrote, checked as the program would load it, and every image.
    roots = [program, users, soak.files]
    files = [f for f in written_files(roots, started) if not f.endswith((".exe", ".dll"))]
    check = [os.path.join(soak.native_bin, "talvoran_filecheck")]
    for f in files:
        # The walk names any file in any dialog: a macro list may be exported as "x.bin".
        check += ["--chosen", f] if os.path.dirname(f) == soak.files else [f]
    for code in FAMILIES:
        check += ["--image", code, os.path.join(soak.p.state, f"Corvane_{code}.image")]
    result = subprocess.run(check, capture_output=True, text=True)
    with open(os.path.join(work, "files.log"), "w") as f:
        f.write(result.stdout + result.stderr)
    lines = result.stdout.splitlines()
    damaged = [line for line in lines if line.startswith("DAMAGED")]
    checked = [line for line in lines if line.startswith(("ok", "DAMAGED"))]
    for line in damaged:
        print("soak:", line)

    start, growth = soak.growth()

    def grew(key, percent=False):
        if not growth[key]:
            return "n/a"
        a, b = growth[key]
        return f"{100.0 * (b - a) / a:+.1f} %" if percent else f"{b - a:+g} ({a:g} -> {b:g})"

    print("soak: steps per topmost window:", ", ".join(f"{k} {v}" for k, v in sorted(soak.met.items())))
    slow = sum(1 for s in soak.samples if s["slow"])
    print(f"soak: seed {args.seed}: {soak.actions} actions in {minutes:.1f} minutes, {soak.crashes} crashes, "
          f"{soak.hangs} hangs, {len(damaged)} files damaged of {len(checked)} checked, "
          f"working set {grew('rss', True)}, GDI {grew('gdi')}, USER {grew('user')}, threads {grew('threads')} "
          f"from minute {start // 60} to the end; {slow} of {len(soak.samples)} samples answered late; "
          f"{soak.restarts} restarts, {soak.exits} other exits, faults {soak.faults}, {errors} walk errors; "
          f"closed {'normally' if closed else 'BY FORCE'}")
    ok = soak.crashes == 0 and soak.hangs == 0 and not damaged and closed and result.returncode in (0, 1)
    print("1 passed, 0 failed" if ok else "0 passed, 1 failed")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
