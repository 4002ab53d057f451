"""Journeys over the rest of the M72/M41/M43 settings (the dialogs and the level count are in
journeys_mouse_dialogs.py): a level's colour through the colour dialog, save and import on M41
and M43, the light-strip M41 (its lighting is the strip editor's), and a mouse unplugged while a
write is on its way."""

import time

from common import (LEVELS, MOUSE_PAGES, answer_lost_write, change_rate, import_configuration, journey, open_tab,
                    page_root, save_configuration, show_family)
from harness import check, wait_until

LEVEL_COUNT = 10
LEVEL_SIZE = 5  # code (u16), red, green, blue


def level_colour(p, code, level):
    at = LEVELS + (level - 1) * LEVEL_SIZE + 2
    return tuple(p.image(code)[at:at + 3])


def choose_in_combo(p, name, index):
    """Opens the combo with a click and moves to its item `index` with the list keys."""
    p.click(name)
    time.sleep(0.3)
    p.keys("Home", *["Down"] * index, "Return")


def type_into(p, name, text, window):
    p.click(name, window=window)
    p.keys("ctrl+a", "End", *["BackSpace"] * 4)
    p.type(text)


def pick_level_colour(p, code):
    show_family(p, code)
    open_tab(p, code, "advanced_Settings")
    level = 1
    before = level_colour(p, code, level)
    wanted = (0x20, 0xC0, 0x60) if before != (0x20, 0xC0, 0x60) else (0xF0, 0x10, 0x80)
    p.click(f"result_DPI{level}_color_{code}")
    p.control("okbtn", window="ColorPicker")
    for edit, value in zip(("r_edit", "g_edit", "b_edit"), wanted):
        type_into(p, edit, str(value), "ColorPicker")
    p.keys("Tab")
    p.click("okbtn", window="ColorPicker")
    check(wait_until(lambda: level_colour(p, code, level) == wanted, 20),
          f"{code}: level {level} holds {level_colour(p, code, level)} on the device, not {wanted}")
    p.wait_enabled(page_root(code))


for _code in MOUSE_PAGES:
    journey(f"{_code}: a DPI level's colour picked in the colour dialog")(lambda p, c=_code: pick_level_colour(p, c))


def save_and_import(p, code):
    show_family(p, code)
    open_tab(p, code, "advanced_Settings")
    path, saved = save_configuration(p, code)
    # Change the level count, then import: the device holds the saved one again.
    saved_count = saved[LEVEL_COUNT]
    other = 2 if saved_count != 2 else 4
    choose_in_combo(p, f"result_DPI_count_setting_{code}", other - 1)
    check(wait_until(lambda: p.image(code)[LEVEL_COUNT] == other, 20), f"{code}: the count did not change")
    p.wait_enabled(page_root(code))
    import_configuration(p, code, path)
    check(wait_until(lambda: p.image(code)[LEVEL_COUNT] == saved_count, 20),
          f"{code}: the import did not bring the saved level count back")
    p.wait_enabled(page_root(code))
    check(p.find(f"result_DPI_count_setting_{code}").value == str(saved_count),
          f"{code}: the page shows {p.find(f'result_DPI_count_setting_{code}').value} levels after the import")


for _code in MOUSE_PAGES:
    journey(f"{_code}: configuration saved to a file (folder name with spaces) and imported back")(
        lambda p, c=_code: save_and_import(p, c))


@journey("M41 light-strip variant: rate and a level colour reach the device")
def strip_variant(p):
    code = "M41"
    show_family(p, code)
    p.simctl(code, "variant", "1")
    # The variant is read when the mouse arrives: replug it.
    p.simctl(code, "present", "0")
    check(wait_until(lambda: not p.find(page_root(code)).enabled, 20), "the page stays enabled without its mouse")
    p.simctl(code, "present", "1")
    p.wait_enabled(page_root(code))
    try:
        change_rate(p, code)
        pick_level_colour(p, code)
    finally:
        p.simctl(code, "variant", "0")
        p.simctl(code, "present", "0")
        wait_until(lambda: not p.find(page_root(code)).enabled, 20)
        p.simctl(code, "present", "1")
        p.wait_enabled(page_root(code))


@journey("M72: unplugged while a write is on its way: the page disables, no hang; replugged, it reads again")
def unplug_during_write(p):
    code = "M72"
    show_family(p, code)
    open_tab(p, code, "advanced_Settings")
    p.simctl(code, "latency", "400")
    try:
        before = p.image(code)[LEVEL_COUNT]
        wanted = 4 if before != 4 else 6
        choose_in_combo(p, f"result_DPI_count_setting_{code}", wanted - 1)
        # The write job holds the page disabled; pull the mouse out while it runs.
        check(wait_until(lambda: not p.find(page_root(code)).enabled, 5), "no write job started")
        p.simctl(code, "present", "0")
        time.sleep(2)
        check(p.running(), "the program ended when the mouse went away during a write")
        # The window still answers (a probe question is a message to the window thread).
        check(p.find("device_combo") is not None, "the window does not answer while the mouse is away")
        check(wait_until(lambda: not p.find(page_root(code)).enabled, 20), "the page is enabled without its mouse")
    finally:
        p.simctl(code, "latency", "0")
        p.simctl(code, "present", "1")
    answer_lost_write(p, code)
    p.wait_enabled(page_root(code))
    count = p.image(code)[LEVEL_COUNT]
    check(p.find(f"result_DPI_count_setting_{code}").value == str(count),
          f"after the replug the page shows {p.find(f'result_DPI_count_setting_{code}').value} levels, "
          f"the device holds {count}")

