"""What every journey file shares: the journey list, the family order of the device combo, and
the moves that bring a family's page to the front.

A journey file is a module named journeys_<subject>.py beside this one; the runner
(journeys.py) imports them all, so each registers its journeys with @journey on import.
"""

import os
import time
import xml.etree.ElementTree as ElementTree

from harness import JourneyFailure, check, wait_until

# The families whose page is in the program, in the order of the device combo's items.
COMBO_ORDER = ["K30", "M20", "M20_Driver", "M41", "M43", "M72"]
MOUSE_PAGES = ["M41", "M43", "M72"]

# The language options the language journeys choose: Russian, Simplified Chinese, Thai, then
# back to English.
LANGUAGES = [("language_10", "ru"), ("language_11", "zh"), ("language_15", "th"), ("language_1", "en")]

# Offsets of the encoding-A mouse image (sim/README.md).
RATE, LED_MODE, FIRE_SLOTS, LEVELS = 9, 12, 32, 100

JOURNEYS = []


def journey(title):
    def register(fn):
        JOURNEYS.append((title, fn))
        return fn
    return register


def skin_elements(p, code):
    """The elements of the family page's layout as shipped beside the exe."""
    path = os.path.join(p.bin, "res", "Skin", "XML", f"MousePage_{code}.xml")
    return list(ElementTree.parse(path).getroot().iter())


def page_root(code):
    return f"device_Mouse_{code}_page"


def show_family(p, code):
    """Chooses the family in the device combo with the keyboard, as a user would after
    opening it with a click, and waits for its page."""
    combo = p.control("device_combo")
    if combo.value.replace(" ", "_") != code:
        # A click opens the list and takes the focus; in the closed box the list keys choose.
        p.click(combo)
        time.sleep(0.3)
        p.keys("Escape", "Home", *["Down"] * COMBO_ORDER.index(code))
        check(wait_until(lambda: (c := p.find("device_combo")) and c.value.replace(" ", "_") == code, 10),
              f"the device combo did not change to {code}")
    return p.wait_enabled(page_root(code))


def wait_start_up_read(p):
    """Waits until the start-up read has ended: it starts right after the first paint (the
    device combo takes input before), and each family reads on its own device thread behind
    the progress window, which comes to the front. A click while it is up is lost, and a
    window another program brought to the front meanwhile is no longer in front. Ready is two
    seconds without the progress window after it was seen, or five seconds from the call when
    the read was too quick to be seen."""
    began = time.monotonic()
    seen = False
    quiet_since = began

    def read_over():
        nonlocal quiet_since, seen
        if p.find("progress_gif", window="ReadProgress"):
            seen = True
            quiet_since = time.monotonic()
        now = time.monotonic()
        return now - quiet_since >= 2.0 if seen else now - began >= 5.0

    check(wait_until(read_over, 60), "the start-up read did not end")


def open_tab(p, code, tab):
    p.click(f"{tab}_{code}")


def change_rate(p, code):
    show_family(p, code)
    open_tab(p, code, "advanced_Settings")
    before = p.image(code)[RATE]
    target = 0 if before != 0 else 3
    p.click(f"result_report_rate{target + 1}_{code}")
    # The rate write restarts the mouse: wait for the device to hold it and the page to be back.
    check(wait_until(lambda: p.image(code)[RATE] == target, 20), f"{code}: the device rate stays {before}")
    p.wait_enabled(page_root(code))
    check(p.find(f"result_report_rate{target + 1}_{code}").checked, f"{code}: the new rate is not shown")


def choose_lighting(p, code):
    show_family(p, code)
    open_tab(p, code, "led_Settings")
    before = p.image(code)[LED_MODE]
    modes = [e.get("name") for e in skin_elements(p, code)
             if e.tag == "Option" and (e.get("name") or "").startswith("result_LED_mode_")]
    for mode in modes:
        option = p.find(mode)
        if option and option.shown and not option.checked:
            break
    else:
        raise JourneyFailure(f"{code}: no other lighting mode to choose")
    p.click(option)
    check(wait_until(lambda: p.image(code)[LED_MODE] != before, 20), f"{code}: the device's LED mode stays {before}")
    p.wait_enabled(page_root(code))
    check(p.find(option.name).checked, f"{code}: {option.name} is not selected after the write")


# ---- the program's dialogs and menus, found by their window class ----

def find_in(p, window_class, name):
    """The control of the dialog or menu of that window class, or None."""
    return p.find(name, window_class)


def control_in(p, window_class, name, timeout=10.0):
    found = wait_until(lambda: (c := find_in(p, window_class, name)) and c.shown and c, timeout, 0.3)
    check(found, f"{window_class}: control {name} is not shown")
    return found


def closed(p, window_class, name, timeout=10.0):
    check(wait_until(lambda: find_in(p, window_class, name) is None, timeout, 0.3),
          f"{window_class} stays open")


def choose_in_list(p, listing, keys):
    """Clicks the first row of a list or tree and moves the selection with keys."""
    p.xdotool("mousemove", "--sync", listing.left + 40, listing.top + 12)
    time.sleep(0.05)
    p.xdotool("click", "1")
    time.sleep(0.3)
    if keys:
        p.keys(*keys)
    time.sleep(0.3)


def type_into_dialog(p, window_class, edit, text):
    """The dialog's edit has the focus; keys go to the window under the pointer."""
    box = control_in(p, window_class, edit)
    p.xdotool("mousemove", "--sync", *box.center)
    time.sleep(0.2)
    p.type(text)


def ok(p, window_class, code):
    p.click(control_in(p, window_class, f"btn_ok_{code}"))
    closed(p, window_class, f"btn_ok_{code}")


def base36(n, width=6):
    digits = "0123456789abcdefghijklmnopqrstuvwxyz"
    out = ""
    for _ in range(width):
        n, d = divmod(n, 36)
        out = digits[d] + out
    return out


def new_named(p, code, text):
    dialog = f"MacroEdit_{code}"
    type_into_dialog(p, dialog, f"result_value_{code}", text)
    ok(p, dialog, code)


def record_typed_macro(p, code, group, name, text):
    """On the family's macro screen (in front): a new group made through the list's menu, a new
    macro in it, and `text` typed while the record button is down."""
    tree = p.control(f"Macro_Info_list_{code}")
    # The list's menu makes the group.
    p.xdotool("mousemove", "--sync", tree.left + tree.width // 2, tree.top + tree.height // 2)
    p.xdotool("click", "3")
    p.click(control_in(p, "MenuWnd", "menu_Name_New_File"))
    new_named(p, code, group)
    # The new group is the last row; New puts the macro into it, as the group's last child.
    choose_in_list(p, tree, ["End"])
    p.click(f"AddMacroButton_{code}")
    new_named(p, code, name)
    choose_in_list(p, tree, ["End"])
    p.click(f"recordButton_{code}")
    time.sleep(0.7)
    p.xdotool("mousemove", "--sync", tree.left + tree.width + 150, tree.top + tree.height // 2)
    p.type(text)
    time.sleep(0.3)
    p.click(f"recordButton_{code}")
    time.sleep(1.0)


def save_configuration(p, code):
    """Saves the family's whole configuration through its save button and the system file
    dialog into a folder whose name has spaces; checks the file equals what the device holds
    and returns its path and bytes."""
    folder = os.path.join(p.work, "saved configs")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, f"mouse {code}.bin")
    if os.path.exists(path):
        os.remove(path)
    before = p.visible_windows()
    p.click(f"save_data_{code}")
    p.answer_file_dialog(before, path)
    check(wait_until(lambda: os.path.exists(path) and os.path.getsize(path) == len(p.image(code)), 20),
          f"{code}: no whole configuration file was written")
    p.wait_enabled(page_root(code))
    with open(path, "rb") as f:
        saved = f.read()
    device = p.image(code)
    differing = [i for i in range(len(saved)) if saved[i] != device[i]]
    check(not differing, f"{code}: the saved file differs from what the device holds at offsets {differing[:8]}")
    return path, saved


def import_configuration(p, code, path):
    """Imports the file through the family's import button and the system file dialog."""
    before = p.visible_windows()
    p.click(f"import_data_{code}")
    p.answer_file_dialog(before, path)


# ---- texts and message boxes ----

def english(p):
    """Text id -> English text, from the language file beside the exe."""
    path = os.path.join(p.bin, "res", "Skin", "Languages", "English.xml")
    return {e.get("id"): e.get("value") for e in ElementTree.parse(path).getroot()}


def choose_english(p):
    """English, whatever an earlier journey left."""
    if not p.find("language_1").checked:
        p.click("language_1")
        check(wait_until(lambda: p.find("language_1").checked, 10), "English is not chosen")


def answer_message(p, expected, shot=None):
    """Closes the message box and returns what it said: `expected`, or one of them (a list)."""
    box = wait_until(lambda: p.find("label_display", window="MessageBox"), 20)
    check(box, "no message box appeared")
    if shot:
        time.sleep(0.3)  # its first paint
        p.screenshot(os.path.join(p.work, "screenshots", shot))
    # Closed before judging it, so that a wrong text never leaves a modal box for the next journey.
    p.click("btn_ok", window="MessageBox")
    # Gone, or followed by the next notice that waited for it.
    check(wait_until(lambda: (b := p.find("label_display", window="MessageBox")) is None or b.text != box.text, 10),
          "the message box stays open")
    allowed = expected if isinstance(expected, list) else [expected]
    check(box.text in allowed, f"the message box said {box.text!r}, not one of {allowed}")
    return box.text


def answer_lost_write(p, code, timeout=10):
    """A write the device lost when it was pulled out is reported: "*083" when the job ended
    before the removal was seen, the family's not-connected text after it. The box is answered
    so that it never blocks the next step; no box is fine too (the removal came first)."""
    if wait_until(lambda: p.find("label_display", window="MessageBox"), timeout):
        texts = english(p)
        answer_message(p, [texts["*083"], texts["*081"], "Connect Error"],
                       shot=f"fault-{code}-unplugged-during-write.png")
