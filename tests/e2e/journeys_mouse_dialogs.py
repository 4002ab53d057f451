"""The mouse pages' dialogs and embedded editors worked by a user: a button assigned in the key
dialog, a macro recorded by typing and assigned to a button, a fire preset edited, and the
light-strip editor of the light-strip M41. Each result is read back from the simulator's image.

Runs for the M72, the M41 without the strip (variant 0), the M41 with it (variant 1) and the
M43. Screenshots of every section go to WORK_DIR/screenshots/sections/.
"""

import os
import struct
import subprocess
import time
import xml.etree.ElementTree as ElementTree

from common import (answer_lost_write, base36, choose_in_list, closed, control_in, journey, ok, page_root,
                    open_tab, record_typed_macro, show_family)
from harness import Control, JourneyFailure, check, wait_until

# Offsets of the encoding-A mouse image (sim/README.md).
KEY_TABLE, KEY_RECORDS = 256, 3 * 24
FIRE_MACROS, FIRE_RECORD, FIRE_COUNT = 544, 40, 10
MACRO_COUNT, MACRO_TABLE = 944, 946
KEY_MODE, RATE, LEVEL_COUNT, CURRENT_LEVEL, LED_MODE, LIGHT_POWER = 8, 9, 10, 11, 12, 17
STRIP_MODES, STRIP_ENTRIES = 24, 160
MACRO_KIND = 16  # a button's record that plays a macro: kind 16, the macro's index in p1 p2
HID_A, HID_B = 0x04, 0x05


def shoot(p, name):
    time.sleep(0.4)
    p.screenshot(os.path.join(p.work, "screenshots", "sections", f"{name}.png"))


# ---- the device ----

def key_records(image):
    return [tuple(image[KEY_TABLE + 4 * i:KEY_TABLE + 4 * i + 4]) for i in range(KEY_RECORDS)]


def changed_key_records(before, after):
    return [(i, b, a) for i, (b, a) in enumerate(zip(key_records(before), key_records(after))) if a != b]


def device_macros(image):
    """(name, bytes) of every macro in the image's packed table."""
    out, at = [], MACRO_TABLE
    for _ in range(image[MACRO_COUNT]):
        name = image[at:at + 16].decode("utf-16-be").rstrip("\0")
        length = struct.unpack_from(">H", image, at + 16)[0]
        out.append((name, image[at + 18:at + 18 + length]))
        at += 18 + length
    return out


def list_values(p, code, list_name):
    path = os.path.join(p.bin, "res", "Skin", "XML", f"KeyEdit_{code}.xml")
    for element in ElementTree.parse(path).getroot().iter():
        if element.get("name") == list_name:
            return [int(item.get("userdata")) for item in element]
    raise AssertionError(f"KeyEdit_{code}.xml has no {list_name}")


# ---- the family's page ----

def simctl(p, *args):
    """The control file can be held for a moment by the program's own simulator: try again."""
    for attempt in range(5):
        try:
            return p.simctl(*args)
        except JourneyFailure:
            if attempt == 4:
                raise
            time.sleep(0.5)


def replug(p, code):
    simctl(p, code, "present", "0")
    check(wait_until(lambda: not p.find(page_root(code)).enabled, 20), f"the {code} page stays enabled unplugged")
    simctl(p, code, "present", "1")
    p.wait_enabled(page_root(code))
    # The arrival can bring a second read that shows the first section again.
    time.sleep(3)
    p.wait_enabled(page_root(code))


def bring_up(p, code, variant):
    """The family's page, connected; the M41 as the hardware variant asked for."""
    show_family(p, code)
    if code == "M41" and current_variant(p) != variant:
        # The other hardware variant arrives as a replug.
        simctl(p, code, "variant", str(variant))
        replug(p, code)
        CURRENT_VARIANT[0] = variant
    if code == "M41":
        # Only the light-strip variant's lighting section is the strip editor.
        tab(p, code, "led_Settings")
        for name, wanted in (("result_uart_led_mode_M41_1", variant == 1), ("result_LED_light_all_M41", variant == 0)):
            c = p.find(name)
            check(bool(c and c.shown) == wanted, f"M41 variant {variant}: {name} {c}")
    return p.wait_enabled(page_root(code))


CURRENT_VARIANT = [0]


def current_variant(p):
    """The M41 variant the simulator was last switched to (its control file; 0 without one)."""
    try:
        with open(os.path.join(p.state, "Corvane_M41.control")) as f:
            values = dict(line.strip().split("=", 1) for line in f if "=" in line)
        CURRENT_VARIANT[0] = int(values.get("variant", "0"))
    except OSError:
        CURRENT_VARIANT[0] = 0
    return CURRENT_VARIANT[0]


# A control that is shown only when its section is in front.
SECTION_CONTENT = {"profile1": "profile_key_{code}_1", "macro_manager": "Macro_Info_list_{code}",
                   "fire_macro_Settings": "gun_M16_{code}", "led_Settings": "result_LED_light_all_{code}",
                   "advanced_Settings": "result_report_rate1_{code}"}


def tab(p, code, name):
    """Brings a section to the front; a click while a job holds the page is lost, so it retries."""
    content = SECTION_CONTENT[name].format(code=code)
    if code == "M41" and name == "led_Settings" and current_variant(p) == 1:
        content = "result_uart_led_mode_M41_1"

    def shown():
        if not ((c := p.find(content)) and c.shown):
            p.wait_enabled(page_root(code))
            p.click(f"{name}_{code}")
            time.sleep(0.5)
        return (c := p.find(content)) and c.shown
    check(wait_until(shown, 20, 0.5), f"{code}: section {name} does not come to the front ({content})")


def open_key_dialog(p, code, button):
    tab(p, code, "profile1")
    p.click(f"profile_key_{code}_{button}")
    return control_in(p, f"KeyEdit_{code}", f"btn_ok_{code}")


def assign_from_list(p, code, variant, tag):
    """Button 3 of profile 1 gets a multimedia function."""
    bring_up(p, code, variant)
    before = p.image(code)
    tab(p, code, "profile1")
    shown_before = p.control(f"profile_key_{code}_3").text
    open_key_dialog(p, code, 3)
    shoot(p, f"{tag}-key-dialog")
    dialog = f"KeyEdit_{code}"
    p.click(control_in(p, dialog, f"multimedia_setting_{code}"))
    # Each page takes another item, so that the two M41 variants (one device) each change it.
    item = 1 + TAGS.index(tag)
    choose_in_list(p, control_in(p, dialog, f"result_multimedia_value_{code}"), ["Home"] + ["Down"] * item)
    value = list_values(p, code, f"result_multimedia_value_{code}")[item]
    expected = (value >> 24, (value >> 16) & 255, (value >> 8) & 255, value & 255)
    ok(p, dialog, code)
    check(wait_until(lambda: any(a == expected for _, _, a in changed_key_records(before, p.image(code))), 20),
          f"{code}: no button record became {expected}: {changed_key_records(before, p.image(code))}")
    p.wait_enabled(page_root(code))
    shown = p.find(f"profile_key_{code}_3").text
    check(shown and shown != shown_before, f"{code}: button 3 still shows {shown_before!r}")


def record_macro_and_assign(p, code, variant, tag):
    """A new group and macro on the macro screen, recorded by typing "ab", then put on button 4."""
    bring_up(p, code, variant)
    # Groups and macros stay in the user's folder from run to run, names are unique among them
    # and short (seven characters on the M72), and groups show sorted by name: this group sorts
    # last and both names are new.
    stamp = base36(int(time.time()))
    group, name = "z" + stamp, "abcd"[TAGS.index(tag)] + stamp[-5:]
    tab(p, code, "macro_manager")
    record_typed_macro(p, code, group, name, "ab")
    shoot(p, f"{tag}-macro-screen")

    before = p.image(code)
    open_key_dialog(p, code, 4)
    dialog = f"KeyEdit_{code}"
    p.click(control_in(p, dialog, f"base_macro_setting_{code}"))
    choose_in_list(p, control_in(p, dialog, f"result_macro_folder_value_{code}"), ["End"])
    shoot(p, f"{tag}-key-dialog-macro")
    ok(p, dialog, code)

    def on_device():
        macros = device_macros(p.image(code))
        return next(((i, data) for i, (n, data) in enumerate(macros) if n == name), None)
    found = wait_until(on_device, 20)
    check(found, f"{code}: macro {name} is not on the device: {[n for n, _ in device_macros(p.image(code))]}")
    index, data = found
    # The typed keys are in the macro: press and release of A, then of B.
    presses = [data[i + 1] for i in range(len(data) - 1) if data[i] == 0x82]
    check(presses[:2] == [HID_A, HID_B], f"{code}: the macro's key presses are {presses}, bytes {data.hex()}")
    # The record may hold these bytes already (the M41 variants share one device); the
    # button's text then tells that it is this macro's button.
    # The macro goes to the device before the button's record: wait for both.
    check(wait_until(lambda: any(a[0] == MACRO_KIND and a[1] * 256 + a[2] == index
                                 for a in key_records(p.image(code))), 20),
          f"{code}: no button plays macro {index}: {changed_key_records(before, p.image(code))}")
    p.wait_enabled(page_root(code))
    check(p.find(f"profile_key_{code}_4").text == name, f"{code}: button 4 shows {p.find(f'profile_key_{code}_4').text!r}")


def fire_buffers(image):
    return [image[FIRE_MACROS + FIRE_RECORD * i:FIRE_MACROS + FIRE_RECORD * (i + 1)] for i in range(FIRE_COUNT)]


def edit_fire_preset(p, code, variant, tag):
    """The M16 preset's X correction typed in the fire editor."""
    bring_up(p, code, variant)
    tab(p, code, "fire_macro_Settings")
    p.click(f"gun_M16_{code}")
    edit_name = next(n for n in (f"result_fire_X_Adjustment_Value_{code}", f"result_fire_X_Adjustment_Value1_{code}")
                     if p.find(n))
    edit = p.control(edit_name)
    before = p.image(code)
    typed = 7 if edit.value != "7" and edit.text != "7" else 4
    p.click(edit)
    p.keys("ctrl+a", "BackSpace")
    p.type(str(typed))
    p.keys("Tab")

    def changed():
        after = fire_buffers(p.image(code))
        return [i for i, (b, a) in enumerate(zip(fire_buffers(before), after)) if a != b]
    check(wait_until(changed, 20), f"{code}: no fire buffer changed")
    buffers = fire_buffers(p.image(code))
    check(all(buffers[i][0] == typed for i in changed()),
          f"{code}: changed buffers {changed()} hold X {[buffers[i][0] for i in changed()]}, not {typed}")
    shoot(p, f"{tag}-fire-editor")


def level_count_by_keys(p, code, variant, tag):
    """The DPI level count chosen in its drop-down with the arrow keys: the last level becomes
    the current one and the levels above the count are disabled."""
    bring_up(p, code, variant)
    tab(p, code, "advanced_Settings")
    before = p.image(code)
    count = before[LEVEL_COUNT]
    target = 3 if count != 3 else 5
    p.click(f"result_DPI_count_setting_{code}")
    time.sleep(0.4)
    p.keys(*(["Down"] * (target - count) if target > count else ["Up"] * (count - target)), "Return")
    check(wait_until(lambda: p.image(code)[LEVEL_COUNT] == target, 20),
          f"{code}: the device holds {p.image(code)[LEVEL_COUNT]} levels, not {target}")
    p.wait_enabled(page_root(code))
    current = p.image(code)[CURRENT_LEVEL]
    check(current == target, f"{code}: level {current} is current with {target} levels")
    for level in range(1, 8):
        slider = p.find(f"result_DPI{level}_slider_{code}")
        check(slider.enabled == (level <= target), f"{code}: level {level}'s slider enabled={slider.enabled}")
    shoot(p, f"{tag}-level-count-{target}")


PAGES = [("M72", 0, "M72"), ("M41", 0, "M41v0"), ("M41", 1, "M41v1"), ("M43", 0, "M43")]
TAGS = [tag for _, _, tag in PAGES]
for _code, _variant, _tag in PAGES:
    journey(f"{_tag}: a button assigned in the key dialog reaches the device")(
        lambda p, c=_code, v=_variant, t=_tag: assign_from_list(p, c, v, t))
    journey(f"{_tag}: a macro recorded by typing and assigned to a button reaches the device")(
        lambda p, c=_code, v=_variant, t=_tag: record_macro_and_assign(p, c, v, t))
    journey(f"{_tag}: a fire preset edited in the fire editor reaches the device")(
        lambda p, c=_code, v=_variant, t=_tag: edit_fire_preset(p, c, v, t))
    journey(f"{_tag}: the DPI level count chosen by keys reaches the device")(
        lambda p, c=_code, v=_variant, t=_tag: level_count_by_keys(p, c, v, t))


# ---- the light-strip editor ----

def strip_entry(image, index):
    return tuple(image[STRIP_ENTRIES + 3 * index:STRIP_ENTRIES + 3 * index + 3])


@journey("M41v1: the light-strip editor's mode, loop count, direction and power reach the device")
def strip_editor(p):
    code = "M41"
    bring_up(p, code, 1)
    tab(p, code, "led_Settings")
    shoot(p, "M41v1-strip-editor")
    # Strip mode 2.
    p.click("result_uart_led_mode_M41_2")
    check(wait_until(lambda: p.image(code)[LED_MODE] == 1, 20), f"strip mode 2: LED mode {p.image(code)[LED_MODE]}")
    p.wait_enabled(page_root(code))
    # Mode 2 plays the flowing light (effect 4), whose rule shows the loop counts and colours:
    # the open list moves from the current effect with the arrow keys.
    effect, flowing = p.image(code)[STRIP_MODES + 1], 4
    if effect != flowing:
        p.click("result_led_switch_M41_2")
        time.sleep(0.4)
        p.keys(*(["Down"] * (flowing - effect) if flowing > effect else ["Up"] * (effect - flowing)), "Return")
        check(wait_until(lambda: p.image(code)[STRIP_MODES + 1] == flowing, 20),
              f"mode 2 plays effect {p.image(code)[STRIP_MODES + 1]}, not {flowing}")
        p.wait_enabled(page_root(code))
        effect = flowing
    # The direction loop count: 40 typed is kept as 32.
    box = p.control("result_uart_LED_loop_count_direction_M41")
    p.click(box)
    p.keys("ctrl+a", "BackSpace")
    p.type("40")
    p.keys("Tab")
    check(wait_until(lambda: (strip_entry(p.image(code), effect)[2] >> 3) + 1 == 32, 20),
          f"entry {effect}: loop count byte {strip_entry(p.image(code), effect)}")
    check(p.find(box.name).text == "32" or p.find(box.name).value == "32", f"the box shows {p.find(box.name)}")
    p.wait_enabled(page_root(code))
    # Direction right to left: bits 0-2 of byte A.
    direction = p.find("result_uart_LED_direction_right2left_M41")
    if direction and direction.shown:
        p.click(direction)
        check(wait_until(lambda: strip_entry(p.image(code), effect)[0] & 7 == 1, 20),
              f"entry {effect}: direction {strip_entry(p.image(code), effect)}")
        p.wait_enabled(page_root(code))
    # Power off and on again: the device keeps each, and after a replug the page shows what
    # the device holds.
    for _ in range(2):
        power = p.image(code)[LIGHT_POWER]
        p.click("uart_LED_power_on_off_M41")
        check(wait_until(lambda: p.image(code)[LIGHT_POWER] == (0 if power else 1), 20),
              f"the power flag stays {power}")
        p.wait_enabled(page_root(code))
        replug(p, code)
        tab(p, code, "led_Settings")
        shown = p.find("uart_LED_power_on_off_M41").checked
        check(shown == bool(p.image(code)[LIGHT_POWER]),
              f"read again, the power switch shows {shown} for the device's {p.image(code)[LIGHT_POWER]}")
    shoot(p, "M41v1-strip-editor-changed")


def strip_level(value):
    """A colour channel as the strip's stepped colour keeps it: 0..4."""
    return 0 if value == 0 else min(4, (value + 63) // 64)


@journey("M41v1: the current DPI level's colour rewrites strip entries 16 and 21")
def dpi_colour_rewrites_strip(p):
    code = "M41"
    bring_up(p, code, 1)
    tab(p, code, "advanced_Settings")
    level = p.image(code)[CURRENT_LEVEL]
    at = 100 + 5 * (level - 1) + 2
    before = tuple(p.image(code)[at:at + 3])
    wanted = (0x20, 0xC0, 0x60) if before != (0x20, 0xC0, 0x60) else (0xF0, 0x10, 0x80)
    p.click(f"result_DPI{level}_color_{code}")
    p.control("okbtn", window="ColorPicker")
    for edit, value in zip(("r_edit", "g_edit", "b_edit"), wanted):
        p.click(edit, window="ColorPicker")
        p.keys("ctrl+a", "End", *["BackSpace"] * 4)
        p.type(str(value))
    p.keys("Tab")
    p.click("okbtn", window="ColorPicker")
    check(wait_until(lambda: tuple(p.image(code)[at:at + 3]) == wanted, 20),
          f"level {level} holds {tuple(p.image(code)[at:at + 3])}, not {wanted}")
    check(wait_until(lambda: strip_entry(p.image(code), 21) == wanted, 20),
          f"entry 21 is {strip_entry(p.image(code), 21)}, not the level colour {wanted}")
    levels = tuple(strip_level(v) for v in wanted)
    e16 = strip_entry(p.image(code), 16)
    check((e16[0] & 7, e16[1], e16[2]) == levels, f"entry 16 is {e16}, not the colour in levels {levels}")
    p.wait_enabled(page_root(code))


# ---- pulled out during a write ----

@journey("M41v1: unplugged during a slow strip write, the page disables and the program answers")
def unplug_during_write(p):
    code = "M41"
    bring_up(p, code, 1)
    tab(p, code, "led_Settings")
    simctl(p, code, "latency", "1500")
    try:
        p.click("result_uart_led_mode_M41_3")
        simctl(p, code, "present", "0")
        check(wait_until(lambda: not p.find(page_root(code)).enabled, 30), "the page stays enabled without its mouse")
        check(p.running(), "the program ended")
        check(p.find("device_combo") is not None, "the main window does not answer")
    finally:
        simctl(p, code, "latency", "2")
        simctl(p, code, "present", "1")
    answer_lost_write(p, code)
    p.wait_enabled(page_root(code))


# ---- every section, for the eye ----

@journey("sections: every section and the key dialog of each mouse page (screenshots)")
def every_section(p):
    """TALVORAN_E2E_LANGUAGE names the language option to show them in (English otherwise)."""
    language = os.environ.get("TALVORAN_E2E_LANGUAGE", "language_1")
    p.click(language)
    check(wait_until(lambda: p.find(language).checked, 10), f"{language} is not chosen")
    prefix = os.environ.get("TALVORAN_E2E_SHOT_PREFIX", "en-100")
    try:
        for code, variant, tag in PAGES:
            bring_up(p, code, variant)
            for section in ("profile1", "macro_manager", "advanced_Settings", "led_Settings", "fire_macro_Settings"):
                tab(p, code, section)
                shoot(p, f"{prefix}-{tag}-{section}")
            open_key_dialog(p, code, 3)
            shoot(p, f"{prefix}-{tag}-key-dialog")
            p.click(control_in(p, f"KeyEdit_{code}", f"btn_cancel_{code}"))
            closed(p, f"KeyEdit_{code}", f"btn_cancel_{code}")
    finally:
        p.click("language_1")


# ---- the lighting animation ----

def grab(p, c, path):
    subprocess.run(["import", "-window", "root", "-crop", f"{c.width}x{c.height}+{c.left}+{c.top}", "+repage", path],
                   timeout=30, capture_output=True)


def differing_pixels(a, b):
    # ImageMagick's compare prints the count of differing pixels on standard error.
    out = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    return int(float(out.stderr.split()[0]))


@journey("M72: the lighting animation plays while the pointer is on the mouse picture")
def lighting_animation(p):
    code = "M72"
    bring_up(p, code, 0)
    gif = p.control(f"mouse_led_gif_{code}")
    p.xdotool("mousemove", "--sync", *p.control(f"mouse_led_gif_button_{code}").center)
    time.sleep(0.5)
    folder = os.path.join(p.work, "screenshots", "animation")
    os.makedirs(folder, exist_ok=True)
    frames = []
    for i in range(4):
        frames.append(os.path.join(folder, f"frame{i}.png"))
        grab(p, gif, frames[-1])
        time.sleep(0.3)
    changes = [differing_pixels(a, b) for a, b in zip(frames, frames[1:])]
    check(any(changes), f"the animation area stays the same over {len(frames)} grabs: {changes}")
    p.xdotool("mousemove", "--sync", 5, 5)


@journey("M41v0: back from the light-strip variant, the page shows the plain lighting and profile 3's keys")
def back_to_variant_zero(p):
    """Also leaves the M41 as the journeys of other files expect it: without the strip."""
    code = "M41"
    bring_up(p, code, 1)
    bring_up(p, code, 0)
    tab(p, code, "profile1")
    p.click(f"profile3_{code}")
    check(wait_until(lambda: p.find(f"profile_key_{code}_1").text, 10),
          "profile 3 of the plain M41 shows an empty first button")


@journey("pointer settings: a speed set on the M72 page shows on the M41 page and survives ticking precision there")
def pointer_speed_across_pages(p):
    show_family(p, "M72")
    open_tab(p, "M72", "advanced_Settings")
    slider = p.control("mouse_system_speed_M72")
    start = (int(slider.value) - 1) / 10  # the slider runs 1..11
    p.drag(slider.name, start, 0.8 if start < 0.5 else 0.2)
    check(wait_until(lambda: p.find(slider.name).value != slider.value, 10), "dragging the pointer speed changed nothing")
    time.sleep(0.5)
    speed = p.find(slider.name).value

    show_family(p, "M41")
    open_tab(p, "M41", "advanced_Settings")
    check(wait_until(lambda: p.find("mouse_system_speed_M41").value == speed, 5),
          f"the M41 page shows speed {p.find('mouse_system_speed_M41').value}, set to {speed} on the M72 page")
    precision = p.control("result_mouse_system_iscontrol_M41")
    try:
        p.click(precision)
        check(wait_until(lambda: p.find(precision.name).checked != precision.checked, 5), "precision did not tick")
        time.sleep(0.5)
        check(p.find("mouse_system_speed_M41").value == speed, "ticking precision moved the M41 page's speed")
        show_family(p, "M72")
        open_tab(p, "M72", "advanced_Settings")
        check(wait_until(lambda: p.find(slider.name).value == speed, 5),
              f"after ticking precision on the M41 page the speed is {p.find(slider.name).value}, not {speed}")
        check(p.find("result_mouse_system_iscontrol_M72").checked != precision.checked,
              "the M72 page does not show the precision ticked on the M41 page")
    finally:
        # Precision as it was, for the journeys after this one.
        if p.find("result_mouse_system_iscontrol_M72").checked != precision.checked:
            p.click("result_mouse_system_iscontrol_M72")
