"""Journeys of the two M20-series pages (M20 and M20_Driver) in the real exe.

Both mice stage every change until the page's commit button ("write_data") writes it into the
mouse, so each change is looked for in the simulator's stored image only after that click; the
image must not move before it. The driver keeps its LED mode and current level in its
level-and-lighting record (bytes 160..163), which only the commit sends.
"""

import os
import struct
import time

from common import (LANGUAGES, answer_message, base36, choose_english, choose_in_list, control_in, english,
                    import_configuration, journey, ok, open_tab, page_root, record_typed_macro, save_configuration,
                    show_family, skin_elements)
from harness import JourneyFailure, check, wait_until

M20_PAGES = ["M20", "M20_Driver"]

# Offsets of the M20-series image (sim/README.md).
CURRENT_LEVEL, FIRE_COUNT, LED_MODE, LEVELS, RECORD = 10, 11, 15, 40, 160
MOUSE_LED_MODE = 12  # the M41, M43 and M72 image


def level1(p, code):
    return struct.unpack_from("<H", p.image(code), LEVELS)[0]


def led_mode(p, code):
    """The LED mode the mouse keeps: the driver's in its record (bits 0-2 of byte 1)."""
    image = p.image(code)
    return image[RECORD + 1] & 7 if code == "M20_Driver" else image[LED_MODE]


def current_level(p, code):
    image = p.image(code)
    return image[RECORD] & 15 if code == "M20_Driver" else image[CURRENT_LEVEL]


def commit(p, code):
    """Clicks the page's write button and waits for the job to end."""
    p.click(f"write_data_{code}")
    p.wait_enabled(page_root(code))


def staged_then_committed(p, code, read, before, what):
    """The change waits in the mouse until the commit; after it the stored image holds it."""
    time.sleep(0.5)
    check(read() == before, f"{code}: {what} reached the stored image before the commit")
    commit(p, code)
    check(wait_until(lambda: read() != before, 20), f"{code}: {what} stays {before} after the commit")


@journey("M20 series: both pages connected after the start-up read, showing the mouse's level")
def m20_pages_connected(p):
    for code in M20_PAGES:
        show_family(p, code)
        open_tab(p, code, "advanced_Settings")
        level = current_level(p, code)
        check(p.find(f"result_DPI{level + 1}_check_{code}").checked,
              f"{code}: level {level + 1} of the mouse is not the chosen one")
        edit = p.control(f"result_DPI1_edit_{code}")
        check(edit.value.isdigit(), f"{code}: the DPI box shows {edit.value!r}")


def m20_drag_dpi(p, code):
    show_family(p, code)
    open_tab(p, code, "advanced_Settings")
    before, before_text = level1(p, code), p.control(f"result_DPI1_edit_{code}").value
    slider = p.control(f"result_DPI1_slider_{code}")
    top = next(int(e.get("max")) for e in skin_elements(p, code) if e.get("name") == slider.name)
    start = (int(slider.value) - 1) / (top - 1)
    target = 0.75 if start < 0.5 else 0.25
    p.drag(slider.name, start, target)
    check(wait_until(lambda: p.find(f"result_DPI1_edit_{code}").value != before_text, 10),
          f"{code}: the DPI box still shows {before_text}")
    staged_then_committed(p, code, lambda: level1(p, code), before, "DPI level 1")
    # The slider counts steps of the sensor; where the pointer let go decides.
    expected = 1 + round((top - 1) * target)
    check(abs(level1(p, code) - expected) <= 3, f"{code}: released near step {expected}, "
          f"the mouse holds {level1(p, code)}")


def m20_choose_lighting(p, code):
    show_family(p, code)
    open_tab(p, code, "led_Settings")
    before = led_mode(p, code)
    modes = [e.get("name") for e in skin_elements(p, code)
             if e.tag == "Option" and (e.get("name") or "").startswith("result_LED_mode_")]
    for mode in modes:
        option = p.find(mode)
        if option and option.shown and option.enabled and not option.checked:
            break
    else:
        raise JourneyFailure(f"{code}: no other lighting mode to choose")
    p.click(option)
    check(wait_until(lambda: p.find(option.name).checked, 10), f"{code}: {option.name} is not chosen")
    staged_then_committed(p, code, lambda: led_mode(p, code), before, "the LED mode")
    check(p.find(option.name).checked, f"{code}: {option.name} is not selected after the commit")


def m20_fire_count(p, code):
    show_family(p, code)
    open_tab(p, code, "advanced_Settings")
    continuous = p.control(f"result_fire_continue_{code}")
    if continuous.checked:
        p.click(continuous)
        p.wait_enabled(f"result_fire_count_{code}")
    count = lambda: p.image(code)[FIRE_COUNT]  # noqa: E731  (the mouse keeps the count less one)
    before = count()
    typed = 5 if before != 4 else 9
    edit = p.control(f"result_fire_count_{code}")
    p.click(edit)
    p.keys("End", "BackSpace", "BackSpace", "BackSpace")
    p.type(str(typed))
    p.keys("Tab")
    check(wait_until(lambda: p.find(edit.name).value == str(typed), 5), f"{code}: the box shows "
          f"{p.find(edit.name).value!r}")
    staged_then_committed(p, code, count, before, "the fire count")
    check(count() == typed - 1, f"{code}: the mouse keeps {count()} for a typed {typed}")


for _code in M20_PAGES:
    journey(f"{_code}: DPI level 1 dragged, then written by the commit button")(
        lambda p, c=_code: m20_drag_dpi(p, c))
    journey(f"{_code}: lighting mode clicked, then written by the commit button")(
        lambda p, c=_code: m20_choose_lighting(p, c))
    journey(f"{_code}: fire count typed into its box, then written by the commit button")(
        lambda p, c=_code: m20_fire_count(p, c))


def m20_save_and_import(p, code):
    show_family(p, code)
    open_tab(p, code, "led_Settings")
    path, _ = save_configuration(p, code)
    saved_mode = led_mode(p, code)
    # Another lighting mode committed, then the import brings the saved one back.
    m20_choose_lighting(p, code)
    check(led_mode(p, code) != saved_mode, "the lighting did not change before the import")
    import_configuration(p, code, path)
    check(wait_until(lambda: led_mode(p, code) == saved_mode, 30),
          f"{code}: the import did not bring LED mode {saved_mode} back")
    p.wait_enabled(page_root(code))
    shown = [e.get("name") for e in skin_elements(p, code)
             if (e.get("name") or "").startswith("result_LED_mode_") and p.find(e.get("name")).checked]
    check(len(shown) == 1, f"{code}: after the import the page shows the modes {shown}")


def m20_unplug_and_replug(p, code):
    show_family(p, code)
    open_tab(p, code, "advanced_Settings")
    p.simctl(code, "present", "0")
    check(wait_until(lambda: not p.find(page_root(code)).enabled, 20), f"{code}: the page stays enabled "
          "without its mouse")
    # The DPI button pressed while away changes nothing; once back the page reads the mouse.
    p.simctl(code, "present", "1")
    p.wait_enabled(page_root(code))
    level = current_level(p, code)
    check(p.find(f"result_DPI{level + 1}_check_{code}").checked, f"{code}: the page does not show "
          f"the mouse's level {level + 1} after the replug")


for _code in M20_PAGES:
    journey(f"{_code}: configuration saved to a file and imported back (folder name with spaces)")(
        lambda p, c=_code: m20_save_and_import(p, c))
    journey(f"{_code}: unplugged while the program runs, the page disables; replugged, it reads again")(
        lambda p, c=_code: m20_unplug_and_replug(p, c))




@journey("M20 series: Russian, Simplified Chinese and Thai change the page texts (screenshots)")
def m20_languages(p):
    texts = {}
    for option, tag in LANGUAGES:
        p.click(option)
        check(wait_until(lambda: p.find(option).checked, 10), f"{option} is not chosen")
        for code in M20_PAGES:
            show_family(p, code)
            for tab in ("advanced_Settings", "led_Settings"):
                open_tab(p, code, tab)
                time.sleep(0.4)  # the last paint
                p.screenshot(os.path.join(p.work, "screenshots", f"{tag}-{code}-{tab.split('_')[0]}.png"))
            seen = (p.find(f"profile1_{code}").text, p.find(f"advanced_Settings_{code}").text,
                    p.find(f"write_data_{code}").text)
            check(all(seen), f"{tag} {code}: empty texts {seen}")
            texts.setdefault(code, {})[tag] = seen
    for code, by_language in texts.items():
        check(len(set(by_language.values())) == len(LANGUAGES),
              f"{code}: some languages show the same texts: {by_language}")


# ---- faults under Wine: a refused write, the mouse pulled out at a call, a failing read ----

def other_lighting_mode(p, code):
    for e in skin_elements(p, code):
        name = e.get("name") or ""
        if e.tag == "Option" and name.startswith("result_LED_mode_"):
            option = p.find(name)
            if option and option.shown and option.enabled and not option.checked:
                return option
    raise JourneyFailure(f"{code}: no other lighting mode to choose")


@journey("M20 series faults: a refused commit and a mouse pulled out during one are reported; "
         "replugged with a failing call, the page ends usable")
def m20_faults(p):
    refused = english(p)["*083"]
    choose_english(p)
    for code in M20_PAGES:
        show_family(p, code)
        open_tab(p, code, "led_Settings")
        before = led_mode(p, code)
        # The mouse refuses the commit: the user is told, nothing is written, the page works on.
        p.simctl(code, "fail-export", f"WriteMCUDevice_{code}")
        time.sleep(0.3)  # the library reads its control file ten times a second
        p.click(other_lighting_mode(p, code))
        p.click(f"write_data_{code}")
        answer_message(p, refused, shot=f"fault-{code}-refused-commit.png")
        check(p.running(), f"{code}: the program ended")
        p.wait_enabled(page_root(code))
        check(led_mode(p, code) == before, f"{code}: a refused commit changed the stored LED mode")
        p.simctl(code, "fail-export", "-")
        # Pulled out as the commit's write goes out (open, then the write): reported, page disabled.
        p.simctl(code, "unplug-call", "2")
        time.sleep(0.3)
        p.click(f"write_data_{code}")
        # The refusal, and that the mouse took the changes it kept aside with it (either first).
        lost = english(p)["*797"].replace("%s", code)
        said = [answer_message(p, [refused, lost]) for _ in range(2)]
        check(sorted(said) == sorted([refused, lost]), f"{code}: the boxes said {said}")
        check(wait_until(lambda: not p.find(page_root(code)).enabled, 20), f"{code}: the page stays enabled "
              "without its mouse")
        check(led_mode(p, code) == before, f"{code}: the LED mode changed without a commit")
        # Plugged back with a call of the read-all failing: the M20 reads on past a failing get;
        # the driver counts as connected only when all of it was read, and waits disabled for
        # the next arrival. Either way the page ends usable and shows one mode.
        p.simctl(code, "unplug-call", "0")
        p.simctl(code, "fail-call", "6")
        p.simctl(code, "present", "1")
        if not wait_until(lambda: p.find(page_root(code)).enabled, 10):
            check(code == "M20_Driver", f"{code}: a failing get at the replug left the page disabled")
            p.simctl(code, "fail-call", "0")
            p.simctl(code, "present", "0")
            time.sleep(1)
            p.simctl(code, "present", "1")
        p.wait_enabled(page_root(code))
        p.simctl(code, "fail-call", "0")
        shown = [e.get("name") for e in skin_elements(p, code)
                 if (e.get("name") or "").startswith("result_LED_mode_") and p.find(e.get("name")).checked]
        check(len(shown) == 1, f"{code}: after the replug the page shows the modes {shown}")


LED_MODE_OPTIONS = ["rainbow", "random_leisure", "random_sleep", "random_sport", "DPI_color_breath",
                    "DPI_light_on"]  # option k chooses mode k + 1


def mode_the_mouse_lacks(p, code):
    """A lighting option of the page for a mode the mouse does not hold, not chosen on the page."""
    held = led_mode(p, code)
    for k, base in enumerate(LED_MODE_OPTIONS):
        option = p.find(f"result_LED_mode_{base}_{code}")
        if k + 1 != held and option and option.shown and option.enabled and not option.checked:
            return option
    raise JourneyFailure(f"{code}: no lighting mode other than {held} to choose")


@journey("M20 series: an import the mouse refuses is reported and changes nothing; the page takes the next change")
def m20_refused_import(p):
    refused = english(p)["*083"]
    choose_english(p)
    for code in M20_PAGES:
        show_family(p, code)
        open_tab(p, code, "led_Settings")
        p.wait_enabled(page_root(code))
        before = p.image(code)
        path = os.path.join(p.work, f"refused {code}.bin")
        with open(path, "wb") as f:
            f.write(before)
        p.simctl(code, "fail-export", f"Device_Set_Device_Data_{code}")
        time.sleep(0.3)  # the library reads its control file ten times a second
        try:
            import_configuration(p, code, path)
            answer_message(p, refused, shot=f"fault-{code}-refused-import.png")
        finally:
            p.simctl(code, "fail-export", "-")
        check(p.running(), f"{code}: the program ended")
        check(wait_until(lambda: p.find(page_root(code)).enabled, 20), f"{code}: the page stays disabled after "
              "a refused import")
        check(p.image(code) == before, f"{code}: a refused import changed the mouse")
        # The next change reaches the mouse (the refusal's refresh shows the first tab).
        open_tab(p, code, "led_Settings")
        option = mode_the_mouse_lacks(p, code)
        p.click(option)
        check(wait_until(lambda: p.find(option.name).checked, 10), f"{code}: {option.name} is not chosen")
        mode = led_mode(p, code)
        commit(p, code)
        check(wait_until(lambda: led_mode(p, code) != mode, 20), f"{code}: the change after a refused import "
              "did not reach the mouse")


# ---- a button through the key dialog ----

KEY_TABLES = {"M20": 1856, "M20_Driver": 40704}  # (profile, key): kind, p1, p2
KEY_K = 0x0E  # the keyboard usage of K


def key_record(p, code, position):
    offset = KEY_TABLES[code] + 3 * position
    return tuple(p.image(code)[offset:offset + 3])


def m20_key_by_dialog(p, code):
    show_family(p, code)
    p.click(f"profile1_{code}")
    position = 3  # the fourth button: the pointer keeps its left and right buttons
    before = key_record(p, code, position)
    dialog = f"KeyEdit_{code}"
    p.click(f"profile_key_{code}_{position + 1}")
    p.control(f"btn_ok_{code}", timeout=15, window=dialog)
    p.click(f"user_defined_setting_{code}", window=dialog)
    # Keys go to the window under the pointer (no window manager): rest it on the capture box.
    p.xdotool("mousemove", "--sync", *p.control(f"result_key_value_{code}", window=dialog).center)
    p.keys("k")
    check(wait_until(lambda: p.find(f"result_key_value_{code}", window=dialog).text == "K", 5),
          f"{code}: the dialog shows {p.find(f'result_key_value_{code}', window=dialog).text!r} for the key k")
    p.click(f"btn_ok_{code}", window=dialog)
    check(wait_until(lambda: p.find(f"btn_ok_{code}", window=dialog) is None, 10), "the key dialog stays open")
    staged_then_committed(p, code, lambda: key_record(p, code, position), before, "button 4")
    record = key_record(p, code, position)
    check(record[2] == KEY_K, f"{code}: button 4 holds {record}, not the key K")
    check(p.find(f"profile_key_{code}_{position + 1}").text.strip() == "K",
          f"{code}: the button shows {p.find(f'profile_key_{code}_{position + 1}').text!r}")


for _code in M20_PAGES:
    journey(f"{_code}: button 4 set to the key K in the key dialog by a real key press, then committed")(
        lambda p, c=_code: m20_key_by_dialog(p, c))


# ---- a macro recorded by typing, put on a button through the key dialog ----

PLAYS_MACRO = (6, 14)  # a button's kind that plays the macro at address p1:p2 (14: until stopped)
NAME_BEFORE = {"M20": 33, "M20_Driver": 32}  # a macro's 32 name bytes start this far before its address
HEADER = {"M20": 2, "M20_Driver": 3}  # stop flag and length ahead of the events
KEY_PRESS, END = 0x82, 0xFC
BUTTON_CODES = {base | bit for base in (0x20, 0xA0) for bit in (1, 2, 4, 8, 16)}  # one byte each
HID_A, HID_B = 0x04, 0x05


def stored_macro(image, code, address):
    """(name, key codes pressed) of the macro the mouse keeps at that address, its events walked
    one by one up to the end code."""
    at = address - NAME_BEFORE[code]
    name = image[at:at + 32].decode("utf-16-be").rstrip("\0")
    stream, pressed = image[at + 32:], []
    i = HEADER[code]
    while i < len(stream) and stream[i] != END:
        if stream[i] in BUTTON_CODES:
            i += 1
            continue
        if stream[i] == KEY_PRESS:
            pressed.append(stream[i + 1])
        i += 2
    return name, pressed


def m20_macro_on_button(p, code):
    show_family(p, code)
    # Macros stay in the user's folder from run to run and names are unique: both are new, and
    # the group sorts after any other, so it is the last row of the list and of the dialog.
    stamp = base36(int(time.time()))
    group, name = "z" + stamp, ("m" if code == "M20" else "d") + stamp
    open_tab(p, code, "macro_manager")
    check(wait_until(lambda: (c := p.find(f"Macro_Info_list_{code}")) and c.shown, 10),
          f"{code}: the macro screen does not come to the front")
    record_typed_macro(p, code, group, name, "ab")
    time.sleep(0.4)
    p.screenshot(os.path.join(p.work, "screenshots", f"{code}-macro-screen.png"))

    position = 4  # the fifth button; the key journey takes the fourth
    p.click(f"profile1_{code}")
    before = key_record(p, code, position)
    dialog = f"KeyEdit_{code}"
    p.click(f"profile_key_{code}_{position + 1}")
    p.click(control_in(p, dialog, f"base_macro_setting_{code}"))
    choose_in_list(p, control_in(p, dialog, f"result_macro_folder_value_{code}"), ["End"])
    ok(p, dialog, code)
    staged_then_committed(p, code, lambda: key_record(p, code, position), before, "button 5")
    kind, high, low = key_record(p, code, position)
    check(kind in PLAYS_MACRO, f"{code}: button 5 holds {(kind, high, low)}, no macro")
    stored, pressed = stored_macro(p.image(code), code, high << 8 | low)
    check(stored == name, f"{code}: button 5 plays {stored!r} at {high << 8 | low}, not {name!r}")
    check(pressed[:2] == [HID_A, HID_B], f"{code}: the stored macro presses {pressed}, not A and B")
    check(p.find(f"profile_key_{code}_{position + 1}").text == name,
          f"{code}: button 5 shows {p.find(f'profile_key_{code}_{position + 1}').text!r}")


for _code in M20_PAGES:
    journey(f"{_code}: a macro recorded by typing, put on button 5 in the key dialog, then committed")(
        lambda p, c=_code: m20_macro_on_button(p, c))


# ---- a fire preset in the M20's fire editor (the driver has none) ----

FIRE_BUFFERS, FIRE_BUFFER, FIRE_BUFFER_COUNT = 1536, 32, 10
COMMANDS = 8  # a buffer's 24 command bytes follow its Y offset, colour, three macro values and a pad
Y_AXIS = 0xFA  # the command that moves the pointer by the signed byte after it


def fire_buffers(image):
    return [image[FIRE_BUFFERS + FIRE_BUFFER * i:FIRE_BUFFERS + FIRE_BUFFER * (i + 1)]
            for i in range(FIRE_BUFFER_COUNT)]


def m16_y_axis(p, code):
    p.click(f"gun_M16_{code}")
    return p.control(f"result_fire_Y-Axis1_{code}")


@journey("M20: the M16 preset's Y-axis value typed in the fire editor reaches the mouse and reads back")
def m20_fire_preset(p):
    code = "M20"
    show_family(p, code)
    open_tab(p, code, "fire_macro_Settings")
    edit = m16_y_axis(p, code)
    before = p.image(code)
    typed = 9 if "9" not in (edit.value, edit.text) else 5
    p.click(edit)
    p.keys("ctrl+a", "BackSpace")
    p.type(str(typed))
    p.keys("Tab")

    def changed():
        return [i for i, (b, a) in enumerate(zip(fire_buffers(before), fire_buffers(p.image(code)))) if a != b]
    # The editor sends its buffers with the fire-data write, which the mouse keeps without a commit.
    check(wait_until(changed, 20), f"{code}: no fire buffer changed")
    buffers = fire_buffers(p.image(code))
    check(all(bytes([Y_AXIS, typed]) in buffers[i][COMMANDS:] for i in changed()),
          f"{code}: changed buffers {changed()} hold {[buffers[i][COMMANDS:].hex() for i in changed()]}, "
          f"no Y-axis move of {typed}")
    p.wait_enabled(page_root(code))
    time.sleep(0.4)
    p.screenshot(os.path.join(p.work, "screenshots", f"{code}-fire-editor.png"))
    # Read again from the mouse after a replug, the editor shows what was typed.
    p.simctl(code, "present", "0")
    check(wait_until(lambda: not p.find(page_root(code)).enabled, 20), f"{code}: the page stays enabled unplugged")
    p.simctl(code, "present", "1")
    p.wait_enabled(page_root(code))
    open_tab(p, code, "fire_macro_Settings")
    check(wait_until(lambda: m16_y_axis(p, code).text == str(typed) or m16_y_axis(p, code).value == str(typed), 10),
          f"{code}: read again, the M16 Y-axis shows {m16_y_axis(p, code).text!r}, not {typed}")


@journey("Families never wait for each other: an M72 lighting change made during a slow M20 commit "
         "reaches the mouse")
def m72_lighting_during_slow_m20_commit(p):
    show_family(p, "M20")
    open_tab(p, "M20", "led_Settings")
    before_m20 = led_mode(p, "M20")
    p.click(other_lighting_mode(p, "M20"))
    p.simctl("M20", "latency", "300")
    time.sleep(0.3)  # the library reads its control file ten times a second
    try:
        p.click("write_data_M20")  # every call of the commit now takes 300 ms
        show_family(p, "M72")
        open_tab(p, "M72", "led_Settings")
        before_m72 = p.image("M72")[MOUSE_LED_MODE]
        option = other_lighting_mode(p, "M72")
        p.click(option)
        check(wait_until(lambda: p.image("M72")[MOUSE_LED_MODE] != before_m72, 30),
              f"M72: the lighting change made during the M20 commit never reached the mouse ({before_m72})")
        check(wait_until(lambda: led_mode(p, "M20") != before_m20, 30), "M20: the slow commit was lost")
    finally:
        p.simctl("M20", "latency", "2")
    p.wait_enabled(page_root("M72"))
    check(p.find(option.name).checked, f"M72: {option.name} is not selected after both ended")
