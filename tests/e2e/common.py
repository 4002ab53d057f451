"""What every journey file shares: the journey list, the family order of the device combo, and
the moves that bring a family's page to the front.

A journey file is a module named journeys_<subject>.py beside this one; the runner
(journeys.py) imports them all, so each registers its journeys with @journey on import.
"""

import os
import time
import xml.etree.ElementTree as ElementTree

from harness import JourneyFailure, check, wait_until  # noqa: F401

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
