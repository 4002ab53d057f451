"""Damaged files the program meets in use: a language file (saved as the language, or chosen by
a click), a family page's layout, configuration images imported through the file dialog, and a
macro group file. The program starts, says what is wrong or refuses, and stays usable; the
devices and the files keep what they held.

A journey that damages a file of the program runs a copy of the program folder
(harness.program_copy), so the build's own files are never changed.
"""

import getpass
import os
import subprocess
import time
import xml.etree.ElementTree as ElementTree

from common import (COMBO_ORDER, answer_message, change_rate, choose_english, english, import_configuration, journey,
                    open_tab, page_root, save_configuration, show_family, wait_start_up_read)
from harness import check, program_copy, wait_until


def text_id_in_layout(p, layout, control):
    """The text id ("*119") a layout gives a control as its "%{*119}" text."""
    path = os.path.join(p.bin, "res", "Skin", "XML", layout)
    for e in ElementTree.parse(path).getroot().iter():
        if e.get("name") == control:
            return e.get("text", "").removeprefix("%{").removesuffix("}")
    raise AssertionError(f"{layout} has no {control}")


def cut_in_half(path):
    with open(path, "rb") as f:
        data = f.read()
    with open(path, "wb") as f:
        f.write(data[: len(data) // 2])


def screenshot(p, name):
    # A copy of the program shoots into the main run's folder, beside the other journeys' shots.
    p.screenshot(os.path.join(getattr(p, "shots", os.path.join(p.work, "screenshots")), name))


def choose_in_combo(p, code):
    """The family chosen in the device combo, without waiting for its page to connect."""
    p.click(p.control("device_combo"))
    time.sleep(0.3)
    p.keys("Escape", "Home", *["Down"] * COMBO_ORDER.index(code))
    check(wait_until(lambda: (c := p.find("device_combo")) and c.value.replace(" ", "_") == code, 10),
          f"the device combo did not change to {code}")


def start_ready(p):
    """Starts the program and waits until its device combo takes input: the pages are built
    after the first paint, and a click before that is lost."""
    p.start(fresh=False)
    p.wait_enabled("device_combo", 60)
    wait_start_up_read(p)


def run_copy(p, name, prepare, body):
    """Runs `body` against a copy of the program whose files `prepare` damaged."""
    q = program_copy(p, name)
    q.shots = os.path.join(p.work, "screenshots")
    prepare(q)
    try:
        start_ready(q)
        body(q)
        check(q.running(), "the program ended")
    finally:
        q.stop()
        start_ready(p)  # the runner's program, for the next journey


# ---- a damaged language file ----

def tab_texts(p, code):
    return {name: p.control(name).text for name in (f"profile1_{code}", f"advanced_Settings_{code}")}


def check_english_tabs(p, code, why):
    texts, expected = tab_texts(p, code), english(p)
    for name, text in texts.items():
        wanted = expected[text_id_in_layout(p, f"MousePage_{code}.xml", name)]
        check(text == wanted, f"{why}: {name} shows {text!r}, not the English {wanted!r}")


@journey("damaged language files: saved or clicked, the page shows English texts and stays usable (screenshot)")
def damaged_language(p):
    code = "M72"

    def prepare(q):
        languages = os.path.join(q.bin, "res", "Skin", "Languages")
        cut_in_half(os.path.join(languages, "Russian.xml"))
        # Thai too large to be a language file (a padded copy of a good one).
        thai = os.path.join(languages, "Thailand.xml")
        with open(thai, "ab") as f:
            f.write(b"<!--" + b"x" * (5 * 1024 * 1024) + b"-->")
        with open(os.path.join(q.bin, "portable.ini"), "w") as f:
            f.write("[General]\nlanguage=Russian.xml\n")

    def body(q):
        show_family(q, code)
        open_tab(q, code, "advanced_Settings")
        check_english_tabs(q, code, "started with the cut Russian file")
        time.sleep(0.3)  # the last paint
        screenshot(q, "damaged-language-start.png")
        # A good language still changes the texts; the damaged ones clicked give English back.
        q.click("language_11")
        check(wait_until(lambda: q.find("language_11").checked, 10), "Simplified Chinese is not chosen")
        chinese = tab_texts(q, code)
        check(all(chinese.values()) and chinese != tab_texts_in_english(q, code),
              f"Simplified Chinese shows {chinese}")
        for option, what in (("language_15", "the oversized Thai file"), ("language_10", "the cut Russian file")):
            q.click(option)
            check(wait_until(lambda: q.find(option).checked, 10), f"{option} is not chosen")
            check_english_tabs(q, code, f"clicked {what}")
        change_rate(q, code)

    run_copy(p, "damaged language", prepare, body)


def tab_texts_in_english(p, code):
    expected = english(p)
    return {name: expected[text_id_in_layout(p, f"MousePage_{code}.xml", name)]
            for name in (f"profile1_{code}", f"advanced_Settings_{code}")}


# ---- a damaged page layout ----

# The keyboard's, the M20's and the M72's page layouts, each cut in half.
DAMAGED_LAYOUTS = {"K30": "KeyboardPage.xml", "M20": "MousePage_M20.xml", "M72": "MousePage_M72.xml"}


@journey("damaged layouts: cut K30, M20 and M72 page layouts show the notice naming the file; "
         "the other pages work (screenshots)")
def damaged_layouts(p):
    def prepare(q):
        for layout in DAMAGED_LAYOUTS.values():
            cut_in_half(os.path.join(q.bin, "res", "Skin", "XML", layout))

    def body(q):
        for code, layout in DAMAGED_LAYOUTS.items():
            choose_in_combo(q, code)
            notice = q.control(f"layout_error_{code}", timeout=30)
            check(english(q)["*680"] in notice.text and layout in notice.text,
                  f"{code}: the notice says {notice.text!r}")
            time.sleep(0.3)
            screenshot(q, f"damaged-layout-{code}.png")
        # The pages with their own layouts connect and work as always.
        show_family(q, "M20_Driver")
        change_rate(q, "M41")

    run_copy(p, "damaged layouts", prepare, body)


# ---- configuration images of the wrong size ----

def refused_images(p, code, refusal_id):
    """A saved configuration cut in half and one padded to twice its size, imported through
    the file dialog: each is refused with the message, the mouse keeps what it held and the
    files are left as they were."""
    choose_english(p)
    show_family(p, code)
    path, saved = save_configuration(p, code)
    before = p.image(code)
    damaged = {"cut": saved[: len(saved) // 2], "oversized": saved + saved}
    for label, data in damaged.items():
        file = os.path.join(os.path.dirname(path), f"{label} {code}.bin")
        with open(file, "wb") as f:
            f.write(data)
        import_configuration(p, code, file)
        answer_message(p, english(p)[refusal_id])
        p.wait_enabled(page_root(code))
        check(p.image(code) == before, f"{code}: the {label} file changed the mouse's image")
        with open(file, "rb") as f:
            check(f.read() == data, f"{code}: the {label} file was changed")
    with open(path, "rb") as f:
        check(f.read() == saved, f"{code}: the good saved file was changed")


journey("M72: a cut and an oversized configuration file are refused, the mouse keeps its settings")(
    lambda p: refused_images(p, "M72", "*520"))
journey("M20: a cut and an oversized configuration file are refused, the mouse keeps its settings")(
    lambda p: refused_images(p, "M20", "*800"))


# ---- a cut macro group file ----

def macro_folder():
    return os.path.join(os.environ["WINEPREFIX"], "drive_c", "users", getpass.getuser(), "Corvane_MacroBin")


def macro_record(name, name_field, data_field):
    """One record of a group file: the name in UTF-16BE, an empty stream."""
    return name.encode("utf-16-be").ljust(name_field, b"\0") + bytes(data_field)


@journey("M72: a cut macro group file: the macro screen lists the whole records and the other groups")
def cut_macro_group(p):
    code, name_field, data_field = "M72", 16, 488
    folder = os.path.join(macro_folder(), "MacroMouseM72Data")
    stamp = str(int(time.time()) % 100000)
    good, cut = os.path.join(folder, f"zg{stamp}.hex"), os.path.join(folder, f"zc{stamp}.hex")
    good_names, whole, partial = [f"g{stamp}a", f"g{stamp}b"], f"c{stamp}a", f"c{stamp}b"
    cut_bytes = macro_record(whole, name_field, data_field) + macro_record(partial, name_field, data_field)[:100]
    p.stop()
    os.makedirs(folder, exist_ok=True)
    with open(good, "wb") as f:
        f.write(b"".join(macro_record(n, name_field, data_field) for n in good_names))
    with open(cut, "wb") as f:
        f.write(cut_bytes)
    try:
        start_ready(p)
        show_family(p, code)
        open_tab(p, code, "macro_manager")
        p.control(f"Macro_Info_list_{code}")
        listed = p.item_texts(f"Macro_Info_list_{code}")
        for shown in [f"zg{stamp}", f"zc{stamp}", whole, *good_names]:
            check(any(shown in row for row in listed), f"{shown} is not listed: {listed}")
        check(not any(partial in row for row in listed), f"the cut record {partial} is listed: {listed}")
        screenshot(p, "cut-macro-group.png")
        with open(cut, "rb") as f:
            check(f.read() == cut_bytes, "the cut group file was changed by only showing it")
    finally:
        p.stop()
        for path in (good, cut):
            if os.path.exists(path):
                os.remove(path)
        start_ready(p)


@journey("damaged main window layout: a message box in the saved language names the file; the program "
         "ends when it is closed (screenshot)")
def damaged_main_layout(p):
    q = program_copy(p, "damaged main layout")
    cut_in_half(os.path.join(q.bin, "res", "Skin", "XML", "main_frame.xml"))
    with open(os.path.join(q.bin, "portable.ini"), "w") as f:
        f.write("[General]\nlanguage=Russian.xml\n")
    q.process = subprocess.Popen(["wine", os.path.join(q.bin, "Talvoran.exe")], env=q.env,
                                 stdin=subprocess.DEVNULL, stdout=p.log, stderr=p.log)
    try:
        box = wait_until(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Talvoran$"],
                                                capture_output=True, text=True).stdout.split(), 30)
        check(box, "no message box: the program " + ("runs without a window" if q.running() else "ended silently"))
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", box[0]], capture_output=True,
                             text=True).stdout
        g = dict(line.split("=", 1) for line in out.split() if "=" in line)
        time.sleep(0.5)  # its first paint
        shot = os.path.join(p.work, "screenshots", "damaged-main-layout.png")
        os.makedirs(os.path.dirname(shot), exist_ok=True)
        subprocess.run(["import", "-window", "root", "-crop", f"{g['WIDTH']}x{g['HEIGHT']}+{g['X']}+{g['Y']}",
                        "+repage", shot], timeout=30, capture_output=True)
        check(q.running(), "the program ended with its message still shown")
        # Keys go to the window under the pointer (no window manager).
        q.xdotool("mousemove", "--sync", int(g["X"]) + int(g["WIDTH"]) // 2, int(g["Y"]) + int(g["HEIGHT"]) // 2)
        q.keys("Return")
        check(wait_until(lambda: not q.running(), 20), "the program stays after its message was closed")
        check(q.process.returncode != 0, "a start without a window ended with exit code 0")
    finally:
        if q.running():
            q.wine("taskkill.exe", "/f", "/im", "Talvoran.exe")
        start_ready(p)
