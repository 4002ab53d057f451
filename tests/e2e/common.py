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
