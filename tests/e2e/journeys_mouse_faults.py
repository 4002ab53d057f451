"""The mouse pages when the mouse refuses a change: the user is told, the page shows what the
mouse kept, is usable again at once, and the next change reaches the mouse.
"""

import time

from harness import check, wait_until
from common import (LED_MODE, MOUSE_PAGES, answer_message, choose_english, english, journey, open_tab, page_root,
                    show_family, skin_elements)
from journeys_mouse_dialogs import bring_up


def lighting_modes(p, code):
    """The page's lighting options that are shown."""
    for e in skin_elements(p, code):
        name = e.get("name") or ""
        if e.tag == "Option" and name.startswith("result_LED_mode_"):
            option = p.find(name)
            if option and option.shown:
                yield option


def other_lighting_mode(p, code, besides=()):
    """A shown lighting option that is not chosen and not one of `besides` (names)."""
    for option in lighting_modes(p, code):
        if not option.checked and option.name not in besides:
            return option
    check(False, f"{code}: no other lighting mode to choose")


@journey("M72/M41/M43/M20 faults: a lighting change the mouse refuses is reported, the page then shows the "
         "mode the mouse kept, stays usable and the next change reaches the mouse")
def refused_lighting(p):
    texts = english(p)
    choose_english(p)
    for code in MOUSE_PAGES:
        bring_up(p, code, 0)  # the M41 without the light strip: its lighting has the mode options
        open_tab(p, code, "led_Settings")
        before = p.image(code)[LED_MODE]
        held = [o.name for o in lighting_modes(p, code) if o.checked]  # the mode the mouse has
        p.simctl(code, "fail-export", f"Device_Set_LED_Breath_Mode_{code}")
        time.sleep(0.3)  # the library reads its control file ten times a second
        try:
            p.click(other_lighting_mode(p, code))
            answer_message(p, [texts["*083"]], shot=f"fault-{code}-refused-lighting.png")
        finally:
            p.simctl(code, "fail-export", "-")
            time.sleep(0.3)  # and sees the failure gone only at its next read of that file
        check(p.running(), "the program ended")
        p.wait_enabled(page_root(code))
        check(p.image(code)[LED_MODE] == before, f"{code}: the refused mode reached the mouse")
        # The mouse was read back: the page shows the mode it kept, not the refused one.
        check(wait_until(lambda: all(p.find(name).checked for name in held), 10),
              f"{code}: the page shows the refused mode instead of {held}, which the mouse kept")
        # Usable at once: a third mode is written now.
        option = other_lighting_mode(p, code, besides=held)
        p.click(option)
        check(wait_until(lambda: p.image(code)[LED_MODE] != before, 20), f"{code}: the next change is not written")
        p.wait_enabled(page_root(code))
    refused_m20_lighting(p, texts)


def refused_m20_lighting(p, texts):
    """The M20 writes its lighting as it is chosen (the driver only in its record, at the commit,
    which journeys_m20 covers): a refused write is reported, then the page shows the mode the
    mouse kept."""
    code = "M20"
    show_family(p, code)
    open_tab(p, code, "led_Settings")
    held = [o.name for o in lighting_modes(p, code) if o.checked]
    p.simctl(code, "fail-export", f"Device_Set_MCULED_Current_Mode_{code}")
    time.sleep(0.3)  # the library reads its control file ten times a second
    try:
        p.click(other_lighting_mode(p, code))
        answer_message(p, [texts["*083"]], shot=f"fault-{code}-refused-lighting.png")
    finally:
        p.simctl(code, "fail-export", "-")
        time.sleep(0.3)
    check(p.running(), "the program ended")
    check(wait_until(lambda: all(p.find(name).checked for name in held), 10),
          f"{code}: the page shows the refused mode instead of {held}, which the mouse kept")
