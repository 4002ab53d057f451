"""Journeys of the K30 keyboard page: keys reassigned through the key dialog by real key presses,
a two-key combination, a macro recorded by typing in the keyboard macro manager and assigned to a
key, lighting and profile, the device image to a file and back, reset, unplugging, languages.
Each change is found in the keyboard simulator's image after "Write to keyboard".

The key dialog ("KeyEdit"), the macro manager ("MacroManagerPage") and the name box
("MacroEdit") are windows of their own; the probe is asked for their controls by class.
"""

import os
import subprocess
import time

from common import COMBO_ORDER, LANGUAGES, journey
from harness import JourneyFailure, check, wait_until

CODE = "K30"
ROOT = "device_keyboard_page"

# The K30 image (sim/README.md): active profile, lighting (type, speed, brightness, sync per
# profile), the two profile images (key codes, big-endian combinations, FN keys), macro slots.
ACTIVE, LIGHTING = 8, 16
PROFILES = (80, 304)
COMBINATIONS, FN_CODES = 152, 184
MACRO_SLOTS, SLOT_SIZE, NAME_SIZE = 528, 176, 32
MACRO_SLOT_CODE, COMBINATION_SLOT_CODE = 0xC0, 0xE0
# Key buttons by the key they play on the factory image: KB_3B is A, KB_3C S, KB_3D D, KB_3E F.
KEY_A, KEY_S, KEY_D, KEY_F = 0x3B, 0x3C, 0x3D, 0x3E
# HID usages of the letters the journeys press.
USAGE = {c: 0x04 + i for i, c in enumerate("abcdefghijklmnopqrstuvwxyz")}
# The keyboard's macro events: key down, key up, end.
MACRO_DOWN, MACRO_UP, MACRO_END = 0x81, 0x01, 0x06


# ---- windows besides the main one ----

def find_in(p, window_class, name):
    """The control of that skin name in the top-level window of that class, or None."""
    return p.find(name, window_class)


def control_in(p, window_class, name, timeout=15.0):
    return p.control(name, timeout, window=window_class)


def click_in(p, window_class, name):
    p.click(name, window=window_class)
    time.sleep(0.3)


def wait_closed(p, window_class, probe_name, timeout=15.0):
    check(wait_until(lambda: find_in(p, window_class, probe_name) is None, timeout),
          f"the {window_class} window stays open")


def shot_screen(p, name):
    """The whole screen: the dialogs are windows of their own beside the main one."""
    path = os.path.join(p.work, "screenshots", name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run(["import", "-window", "root", path], timeout=30, capture_output=True)


# ---- the page and the keyboard's image ----

def show_keyboard(p):
    combo = p.control("device_combo")
    if combo.value.replace(" ", "_") != CODE:
        p.click(combo)
        time.sleep(0.3)
        p.keys("Escape", "Home", *["Down"] * COMBO_ORDER.index(CODE))
        check(wait_until(lambda: (c := p.find("device_combo")) and c.value == CODE, 10),
              "the device combo did not change to the keyboard")
    return p.wait_enabled(ROOT)


def profile_base(p):
    return PROFILES[p.image(CODE)[ACTIVE] & 1]


def key_code(p, key):
    return p.image(CODE)[profile_base(p) + key]


def write_and_wait(p, what, timeout=20.0):
    """Presses "Write to keyboard" and waits until `what(image)` holds and the page is back."""
    p.click("write_data_K30")
    check(wait_until(lambda: what(p.image(CODE)), timeout), "the keyboard does not hold the change after the write")
    p.wait_enabled(ROOT)


def open_key_dialog(p, key):
    p.click(f"KB_{key:02X}")
    return control_in(p, "KeyEdit", "btn_ok")


def capture(p, *keys, modifiers=()):
    """On the key dialog's key tab, presses real keys (quickly one after the other) and
    returns what the dialog shows it will store."""
    click_in(p, "KeyEdit", "key_setting")
    for box in modifiers:
        click_in(p, "KeyEdit", box)
    p.xdotool("mousemove", "--sync", *control_in(p, "KeyEdit", "result_key_value").center)
    p.xdotool("key", "--delay", "120", *keys)
    time.sleep(0.8)  # past the two-key window
    return find_in(p, "KeyEdit", "result_key_value").text


def confirm_key_dialog(p):
    click_in(p, "KeyEdit", "btn_ok")
    wait_closed(p, "KeyEdit", "btn_ok")


def assign_key(p, key, letter):
    open_key_dialog(p, key)
    shown = capture(p, letter)
    check(shown == letter.upper(), f"the dialog shows {shown!r} for the key {letter}")
    confirm_key_dialog(p)


def combination_value(image, base, code):
    check(COMBINATION_SLOT_CODE <= code < COMBINATION_SLOT_CODE + 16, f"code {code:#x} is no combination entry")
    at = base + COMBINATIONS + 2 * (code - COMBINATION_SLOT_CODE)
    return image[at] << 8 | image[at + 1]


def macro_slot(image, code):
    check(MACRO_SLOT_CODE <= code < MACRO_SLOT_CODE + 6, f"code {code:#x} is no macro slot")
    at = MACRO_SLOTS + SLOT_SIZE * (code - MACRO_SLOT_CODE)
    name = image[at:at + NAME_SIZE].decode("utf-16-be").rstrip("\0")
    return name, image[at + NAME_SIZE:at + SLOT_SIZE]


def contains(haystack, needle):
    return any(haystack[i:i + len(needle)] == needle for i in range(len(haystack) - len(needle) + 1))


# ---- journeys ----

@journey("K30: the keyboard page is connected after the start and shows the keyboard's profile and lighting")
def keyboard_connected(p):
    show_keyboard(p)
    image = p.image(CODE)
    profile = image[ACTIVE] & 1
    check(p.find(f"profile{profile}").checked, f"profile {profile} of the keyboard is not the selected option")
    brightness = image[LIGHTING + 4 * profile + 2]
    check(p.find("led_light_display").text == str(brightness),
          f"brightness {brightness} on the keyboard, {p.find('led_light_display').text!r} on the page")
    check(p.control(f"KB_{KEY_A:02X}").shown, "the key grid is not shown")
    shot_screen(p, f"k30-page-profile{profile + 1}.png")


@journey("K30: a key reassigned in the key dialog by pressing a real key reaches the keyboard")
def key_by_real_press(p):
    show_keyboard(p)
    target = "b" if key_code(p, KEY_A) != USAGE["b"] else "x"
    assign_key(p, KEY_A, target)
    write_and_wait(p, lambda image: image[profile_base(p) + KEY_A] == USAGE[target])


@journey("K30: two keys pressed within the two-key window make a combination on the keyboard")
def two_key_combination(p):
    show_keyboard(p)
    open_key_dialog(p, KEY_S)
    shown = capture(p, "c", "d")
    check(shown == "C+D", f"the dialog shows {shown!r} for C then D")
    shot_screen(p, "k30-keyedit-combination.png")
    confirm_key_dialog(p)
    expected = USAGE["c"] << 8 | USAGE["d"]

    def combination_written(image):
        base = PROFILES[image[ACTIVE] & 1]
        code = image[base + KEY_S]
        return COMBINATION_SLOT_CODE <= code < COMBINATION_SLOT_CODE + 16 and \
            combination_value(image, base, code) == expected

    write_and_wait(p, combination_written)


@journey("K30: a key pressed with the Ctrl box ticked becomes a modifier combination on the keyboard")
def modifier_combination(p):
    show_keyboard(p)
    key_g = KEY_F + 1
    open_key_dialog(p, key_g)
    shown = capture(p, "a", modifiers=("ctrl_check",))
    check(shown == "Ctrl+A", f"the dialog shows {shown!r} for Ctrl ticked and A")
    confirm_key_dialog(p)
    expected = 0x81 << 8 | USAGE["a"]  # (0x80 | Ctrl) * 256 + key

    def written(image):
        base = PROFILES[image[ACTIVE] & 1]
        code = image[base + key_g]
        return COMBINATION_SLOT_CODE <= code < COMBINATION_SLOT_CODE + 16 and \
            combination_value(image, base, code) == expected

    write_and_wait(p, written)


def record_into_last_macro(p, letters):
    """In the open macro manager, records `letters` typed with real keys into the list's last
    macro, without delays and played once."""
    # Chosen with the keyboard in the name list before the recording: the events go to the
    # chosen macro.
    p.click(control_in(p, "MacroManagerPage", "listex"))
    p.keys("End")
    time.sleep(0.3)
    click_in(p, "MacroManagerPage", "delay_no")
    click_in(p, "MacroManagerPage", "circle_stop")
    click_in(p, "MacroManagerPage", "recordButton")
    p.xdotool("mousemove", "--sync", *control_in(p, "MacroManagerPage", "listex1").center)
    p.xdotool("key", "--delay", "150", *letters)
    time.sleep(0.3)
    click_in(p, "MacroManagerPage", "recordButton")


def close_macro_manager(p):
    click_in(p, "MacroManagerPage", "okbtn")
    wait_closed(p, "MacroManagerPage", "okbtn")


def record_macro(p, name, letters):
    """A new macro in the keyboard macro manager, recorded by typing `letters`."""
    p.click("macro_manager")
    click_in(p, "MacroManagerPage", "AddMacroButton")
    control_in(p, "MacroEdit", "btn_ok")
    p.xdotool("mousemove", "--sync", *control_in(p, "MacroEdit", "result_value").center)
    p.type(name)
    click_in(p, "MacroEdit", "btn_ok")
    wait_closed(p, "MacroEdit", "btn_ok")
    record_into_last_macro(p, letters)
    shot_screen(p, "k30-macro-manager.png")
    close_macro_manager(p)


def typed_events(*letters):
    events = b""
    for letter in letters:
        events += bytes([MACRO_DOWN, USAGE[letter], MACRO_UP, USAGE[letter]])
    return events


def key_macro(image, key):
    """The name and events of the macro slot a key of the active profile plays, or None."""
    code = image[PROFILES[image[ACTIVE] & 1] + key]
    return macro_slot(image, code) if MACRO_SLOT_CODE <= code < MACRO_SLOT_CODE + 6 else None


@journey("K30: a macro recorded by typing in the macro manager, assigned to a key, reaches the keyboard")
def recorded_macro_on_a_key(p):
    show_keyboard(p)
    name = f"typed{int(time.time()) % 100000}"  # the macro folder outlives the run: a new name
    record_macro(p, name, "h i".split())
    open_key_dialog(p, KEY_D)
    click_in(p, "KeyEdit", "macro_setting")
    p.click(control_in(p, "KeyEdit", "result_macro_value"))
    p.keys("End")  # the newest macro is the list's last
    time.sleep(0.3)
    shot_screen(p, "k30-keyedit-macro.png")
    confirm_key_dialog(p)
    typed = typed_events("h", "i")
    write_and_wait(p, lambda image: (m := key_macro(image, KEY_D)) and m[0] == name and contains(m[1], typed))
    _, events = key_macro(p.image(CODE), KEY_D)
    check(MACRO_END in events, "the macro's events on the keyboard have no end")
    shot_screen(p, "k30-page-assigned.png")


@journey("K30: a macro on a key recorded again in the manager reaches the keyboard with the next write")
def macro_recorded_again(p):
    show_keyboard(p)
    if not key_macro(p.image(CODE), KEY_D):
        recorded_macro_on_a_key(p)
    name, _ = key_macro(p.image(CODE), KEY_D)
    p.click("macro_manager")
    record_into_last_macro(p, ["j", "k"])
    close_macro_manager(p)
    typed = typed_events("j", "k")
    write_and_wait(p, lambda image: (m := key_macro(image, KEY_D)) and m[0] == name and contains(m[1], typed))
    check(not contains(key_macro(p.image(CODE), KEY_D)[1], typed_events("h")), "the old recording is still there")


@journey("K30: an FN-layer key given a multimedia function through the FN list reaches the keyboard")
def fn_layer_key(p):
    show_keyboard(p)
    p.click("FN_Setting")
    fn_list = control_in(p, "KeyEdit", "FN_key_setting")
    # FN_3 with the keyboard, then the multimedia list's first function.
    p.click(fn_list)
    p.keys("Home", "Down", "Down")
    click_in(p, "KeyEdit", "multimedia_setting")
    p.click(control_in(p, "KeyEdit", "result_mulitmedia_value"))
    p.keys("Home")
    time.sleep(0.3)
    shot_screen(p, "k30-keyedit-fn.png")
    confirm_key_dialog(p)
    fn3 = FN_CODES + 2
    first_function = 0xA0  # the list's first item, "Scan Next Track"
    check(p.image(CODE)[profile_base(p) + fn3] != first_function, "FN_3 already plays the first function")
    write_and_wait(p, lambda image: image[PROFILES[image[ACTIVE] & 1] + fn3] == first_function)
    base = profile_base(p)
    check(p.image(CODE)[base + FN_CODES:base + FN_CODES + 2] == bytes([0xA0, 0xA1]),
          "FN_1 and FN_2 changed with FN_3")


@journey("K30: the other profile and a dragged brightness reach the keyboard")
def profile_and_brightness(p):
    show_keyboard(p)
    before = p.image(CODE)
    other = 1 - (before[ACTIVE] & 1)
    p.click(f"profile{other}")
    check(wait_until(lambda: p.find(f"profile{other}").checked, 5), f"profile{other} is not chosen")
    shot_screen(p, f"k30-page-profile{other + 1}.png")
    at = LIGHTING + 4 * other + 2
    target = 0.9 if before[at] < 5 else 0.1
    p.drag("led_light", 0.5, target)
    shown = p.find("led_light_display").text
    check(shown.isdigit() and int(shown) != before[at], f"the brightness label shows {shown!r} after the drag")
    check(p.image(CODE)[at] == before[at], "the keyboard changed before the write")
    write_and_wait(p, lambda image: image[ACTIVE] == other and image[at] == int(shown))


@journey("K30: the keyboard's image exported to a file, a key changed, the image imported back")
def export_and_import(p):
    show_keyboard(p)
    folder = os.path.join(p.work, "keyboard images")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "k30 saved.bin")
    before = p.visible_windows()
    p.click("save_data_K30")
    p.answer_file_dialog(before, path)
    check(wait_until(lambda: os.path.exists(path) and os.path.getsize(path) == 2048, 20), "no 2048-byte file")
    p.wait_enabled(ROOT)
    with open(path, "rb") as f:
        saved = f.read()
    check(saved == p.image(CODE), "the exported file differs from the keyboard's image")
    base = profile_base(p)
    kept = saved[base + KEY_F]
    target = "q" if kept != USAGE["q"] else "w"
    assign_key(p, KEY_F, target)
    write_and_wait(p, lambda image: image[base + KEY_F] == USAGE[target])
    before = p.visible_windows()
    p.click("import_data_K30")
    p.answer_file_dialog(before, path)
    check(wait_until(lambda: p.image(CODE)[base + KEY_F] == kept, 20), "the import did not restore the key")
    p.wait_enabled(ROOT)
    check(p.image(CODE) == saved, "the keyboard's image differs from the imported file")


@journey("K30: reset brings back the keyboard's default data")
def reset_to_defaults(p):
    show_keyboard(p)
    with open(os.path.join(p.bin, "DefaultData_1.bin"), "rb") as f:
        defaults = f.read()
    if p.image(CODE)[8:] == defaults[8:]:
        assign_key(p, KEY_A, "z")
        write_and_wait(p, lambda image: image[profile_base(p) + KEY_A] == USAGE["z"])
    p.click("reset_data_K30")
    check(wait_until(lambda: p.image(CODE)[8:] == defaults[8:], 20), "the keyboard does not hold the default data")
    p.wait_enabled(ROOT)
    check(p.find("profile0").checked, "the page does not show the default profile")


@journey("K30: unplugged, the page disables and keeps its keys; replugged, it reads again")
def unplug_and_replug(p):
    show_keyboard(p)
    p.simctl(CODE, "present", "0")
    check(wait_until(lambda: not p.find(ROOT).enabled, 20), "the page stays enabled without its keyboard")
    check(p.find(f"KB_{KEY_A:02X}").shown, "the key grid went away with the keyboard")
    shot_screen(p, "k30-page-unplugged.png")
    p.simctl(CODE, "present", "1")
    p.wait_enabled(ROOT)
    profile = p.image(CODE)[ACTIVE] & 1
    check(p.find(f"profile{profile}").checked, "the page does not show the keyboard's profile after the replug")




@journey("K30: an edit not yet written is asked about when the program closes: Stay keeps the window, "
         "Write from the tray's Exit sends it to the keyboard and ends")
def unwritten_edit_on_exit(p):
    # Imported here: at load time it would register its journeys ahead of their turn.
    from journeys_restart import choose_from_tray_menu, start_program
    show_keyboard(p)
    base = profile_base(p)
    target = "u" if key_code(p, KEY_A) != USAGE["u"] else "v"
    assign_key(p, KEY_A, target)
    p.click("closebtn")
    time.sleep(0.5)
    shot_screen(p, "k30-held-changes-question.png")
    asked = p.answer_held_changes("btn_stay")
    check(asked is not None and "K30" in asked, f"closing with an unwritten key asked {asked!r}")
    time.sleep(1.0)
    check(p.running() and p.find("device_combo"), "Stay ended the program")
    check(p.image(CODE)[base + KEY_A] != USAGE[target], "the key reached the keyboard without a write")

    choose_from_tray_menu(p, 0)  # the last item is Exit
    check(p.answer_held_changes("btn_write") is not None, "the tray's Exit asked nothing about the unwritten key")
    check(wait_until(lambda: not p.running(), 30), "the program did not end after writing")
    check(p.image(CODE)[base + KEY_A] == USAGE[target], "Write did not send the key to the keyboard")
    p.stop()
    start_program(p)


@journey("K30: Russian, Simplified Chinese and Thai change the keyboard page's texts (screenshots)")
def keyboard_languages(p):
    texts = {}
    for option, tag in LANGUAGES:
        p.click(option)
        check(wait_until(lambda: p.find(option).checked, 10), f"{option} is not chosen")
        show_keyboard(p)
        seen = tuple(p.find(n).text for n in ("write_data_K30", "macro_manager", "reset_data_K30", "led_sync"))
        check(all(seen), f"{tag}: empty texts {seen}")
        texts[tag] = seen
        time.sleep(0.3)
        p.screenshot(os.path.join(p.work, "screenshots", f"{tag}-K30.png"))
    if len(set(texts.values())) != len(LANGUAGES):
        raise JourneyFailure(f"some languages show the same texts: {texts}")
