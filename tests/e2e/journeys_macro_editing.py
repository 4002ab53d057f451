"""Journeys of macro editing beyond recording: a macro recorded by typing is tried in the macro
screen's own test area (never sent to another program), with the room it takes on the device
and the bulk delay commands in view, in English and in Chinese.
"""
import os
import re
import time

from common import base36, choose_english, english, journey, open_tab, record_typed_macro, show_family
from harness import check, wait_until

CODE = "M72"


def a11y_value(p, name):
    """The value the accessibility tree gives the control (an edit's text)."""
    result = p.wine("talvoran_a11y.exe", "--class", "Talvoran", "--name", name, timeout=120)
    check(result.returncode == 0, f"talvoran_a11y --name {name}: exit {result.returncode} {result.stderr}")
    return result.stdout


@journey("M72: a macro recorded by typing plays into the Try test area, read back through the probe and the "
         "accessibility tree; the room and bulk delay controls shown in English and Chinese")
def macro_try_in_test_area(p):
    choose_english(p)
    show_family(p, CODE)
    stamp = base36(int(time.time()))
    group, name = "z" + stamp, "t" + stamp[-5:]
    open_tab(p, CODE, "macro_manager")
    check(wait_until(lambda: (c := p.find(f"Macro_Info_list_{CODE}")) and c.shown, 10),
          f"{CODE}: the macro screen does not come to the front")
    record_typed_macro(p, CODE, group, name, "ab")
    # Played once: the count option with its count of 1.
    p.click(f"circle_setting_{CODE}")
    time.sleep(0.3)
    texts = english(p)

    # The room: this macro's bytes against what one M72 macro may hold.
    room = p.find(f"macro_room_macro_{CODE}").text
    match = re.fullmatch(texts["*435"].replace("%d", r"(\d+)"), room)
    check(match is not None, f"{CODE}: the room shows {room!r}")
    check(int(match.group(2)) == 488, f"{CODE}: one M72 macro holds {match.group(2)} bytes, not 488")
    # FD 01, a press and a release of A and of B (2 bytes each) with pauses (3 bytes each), FC 00.
    check(int(match.group(1)) >= 4 + 8, f"{CODE}: the recorded macro takes only {match.group(1)} bytes")
    verdict = p.find(f"macro_room_verdict_{CODE}").text
    check(verdict == texts["*436"], f"{CODE}: the room verdict reads {verdict!r}")

    p.click(f"macro_try_{CODE}")
    box = f"macro_try_text_{CODE}"
    check(wait_until(lambda: p.find(box).value == "ab", 10),
          f"{CODE}: the test area shows {p.find(box).value!r} after Try, not 'ab'")
    check(wait_until(lambda: p.find(f"macro_try_{CODE}").text == texts["*444"], 10),
          f"{CODE}: Try does not come back after one round ({p.find(f'macro_try_{CODE}').text!r})")
    clicks = p.find(f"macro_try_target_{CODE}").text
    check(clicks == texts["*446"].replace("%d", "0", 1).replace("%d", "0", 1),
          f"{CODE}: the click target counts {clicks!r} for a macro without clicks")
    read = a11y_value(p, box)
    check("ab" in read, f"{CODE}: the accessibility tree gives the test area as {read!r}")
    time.sleep(0.3)
    p.screenshot(os.path.join(p.work, "screenshots", f"{CODE}-macro-try-en.png"))

    # The same screen in Chinese: the new texts come from the language file.
    p.click("language_11")
    check(wait_until(lambda: p.find("language_11").checked, 10), "Chinese is not chosen")
    check(wait_until(lambda: p.find(f"macro_try_{CODE}").text == "试用", 10),
          f"{CODE}: the Try button reads {p.find(f'macro_try_{CODE}').text!r} in Chinese")
    p.click(f"macro_try_{CODE}")
    check(wait_until(lambda: p.find(f"macro_room_macro_{CODE}").text.startswith("此宏"), 10),
          f"{CODE}: the room reads {p.find(f'macro_room_macro_{CODE}').text!r} in Chinese")
    check(wait_until(lambda: p.find(box).value == "ab" and p.find(f"macro_try_{CODE}").text == "试用", 10),
          f"{CODE}: tried again, the test area shows {p.find(box).value!r}")
    time.sleep(0.3)
    p.screenshot(os.path.join(p.work, "screenshots", f"{CODE}-macro-try-zh.png"))
    choose_english(p)
