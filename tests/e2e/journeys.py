"""The acceptance journeys: each family page worked by mouse and keyboard in the real exe.

    python3 tests/e2e/journeys.py BIN_DIR WORK_DIR [journey-name-part ...]

Runs the journeys below, then those of every journeys_*.py beside this file (each registers
its own with @journey from common.py). Prints one line per journey ("ok" or "FAILED" with the
reason) and ends with "N passed, N failed". Screenshots go to WORK_DIR/screenshots/.
"""

import glob
import importlib
import os
import struct
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import (COMBO_ORDER, JOURNEYS, LANGUAGES, LED_MODE, FIRE_SLOTS, LEVELS, MOUSE_PAGES, RATE,  # noqa: E402,F401
                    change_rate, choose_lighting, journey, open_tab, page_root, show_family,
                    skin_elements)
import harness  # noqa: E402
from harness import JourneyFailure, Program, check, wait_until  # noqa: E402


# ---- journeys ----

@journey("start: every mouse page is connected after the start-up read")
def every_page_connected(p):
    for code in MOUSE_PAGES:
        show_family(p, code)
        open_tab(p, code, "advanced_Settings")
        rate = p.control(f"result_report_rate1_{code}")
        check(rate.text.endswith("Hz"), f"{code}: the page shows no report rates ({rate.text!r})")
        # The page shows what the device holds: its report-rate option matches the image.
        index = p.image(code)[RATE]
        check(p.find(f"result_report_rate{index + 1}_{code}").checked,
              f"{code}: report rate {index + 1} of the device is not the selected option")


def drag_dpi(p, code):
    show_family(p, code)
    open_tab(p, code, "advanced_Settings")
    level1 = lambda: struct.unpack_from("<H", p.image(code), LEVELS)[0]  # noqa: E731
    before_code, before_text = level1(), p.control(f"result_DPI1_edit_{code}").value
    slider = p.control(f"result_DPI1_slider_{code}")
    top = next(int(e.get("max")) for e in skin_elements(p, code) if e.get("name") == slider.name)
    # Grab the thumb where it is and drag it to a point far from there.
    start = (int(slider.value) - 1) / (top - 1)
    target = 0.75 if start < 0.5 else 0.25
    p.drag(slider.name, start, target)
    check(wait_until(lambda: level1() != before_code, 20), f"{code}: the device's level 1 stays {before_code}")
    p.wait_enabled(page_root(code))
    after_text = p.find(f"result_DPI1_edit_{code}").value
    check(after_text != before_text, f"{code}: the DPI edit still shows {before_text}")
    # The slider counts hundreds of DPI; where the pointer let go decides.
    expected = 100 * (1 + round((top - 1) * target))
    check(abs(int(after_text) - expected) <= 10 * top, f"{code}: released at {expected} but shows {after_text}")


def set_fire_count(p, code):
    show_family(p, code)
    open_tab(p, code, "fire_macro_Settings")
    # The device keeps the count less one.
    slot = lambda: struct.unpack_from("<h", p.image(code), FIRE_SLOTS)[0]  # noqa: E731
    typed = 5 if slot() != 4 else 9
    edit = p.control(f"result_fire_count1_{code}")
    p.click(edit)
    p.keys("End", "BackSpace", "BackSpace", "BackSpace")
    p.type(str(typed))
    p.keys("Tab")  # leaving the box writes it
    check(wait_until(lambda: slot() == typed - 1, 20), f"{code}: the device's fire slot 1 holds {slot()}, "
          f"not {typed - 1} for a typed {typed}")
    p.wait_enabled(page_root(code))
    check(p.find(edit.name).value == str(typed), f"{code}: the box shows {p.find(edit.name).value!r}")


for _code in MOUSE_PAGES:
    journey(f"{_code}: report rate by a click reaches the device")(lambda p, c=_code: change_rate(p, c))
    journey(f"{_code}: DPI level 1 by dragging its slider")(lambda p, c=_code: drag_dpi(p, c))
    journey(f"{_code}: lighting mode by a click")(lambda p, c=_code: choose_lighting(p, c))
    journey(f"{_code}: fire count typed into its box")(lambda p, c=_code: set_fire_count(p, c))


@journey("M72: unplugged while the program runs, the page disables; replugged, it reads again")
def unplug_and_replug(p):
    code = "M72"
    show_family(p, code)
    open_tab(p, code, "advanced_Settings")
    p.simctl(code, "present", "0")
    check(wait_until(lambda: not p.find(page_root(code)).enabled, 20), "the page stays enabled without its mouse")
    # Changed behind the program's back while away: the replug must read it, not keep the old.
    p.simctl(code, "present", "1")
    p.wait_enabled(page_root(code))
    rate = p.image(code)[RATE]
    check(p.find(f"result_report_rate{rate + 1}_{code}").checked, "the page does not show the device's rate")


# Russian, Simplified Chinese and Thai: the page's own texts change, and every page is shot.
@journey("languages: Russian, Simplified Chinese and Thai change the page texts (screenshots)")
def switch_languages(p):
    texts = {}
    for option, tag in LANGUAGES:
        p.click(option)
        check(wait_until(lambda: p.find(option).checked, 10), f"{option} is not chosen")
        for code in MOUSE_PAGES:
            show_family(p, code)
            open_tab(p, code, "advanced_Settings")
            seen = (p.find(f"profile1_{code}").text, p.find(f"advanced_Settings_{code}").text)
            check(all(seen), f"{tag} {code}: empty tab texts {seen}")
            texts.setdefault(code, {})[tag] = seen
            time.sleep(0.3)  # the last paint
            p.screenshot(os.path.join(p.work, "screenshots", f"{tag}-{code}.png"))
    for code, by_language in texts.items():
        check(len(set(by_language.values())) == len(LANGUAGES),
              f"{code}: some languages show the same texts: {by_language}")


def load_journey_files():
    here = os.path.dirname(os.path.abspath(__file__))
    for path in sorted(glob.glob(os.path.join(here, "journeys_*.py"))):
        importlib.import_module(os.path.splitext(os.path.basename(path))[0])


def main():
    load_journey_files()
    bin_dir, work_dir = sys.argv[1], sys.argv[2]
    wanted = sys.argv[3:]
    os.makedirs(work_dir, exist_ok=True)
    passed = failed = 0
    with open(os.path.join(work_dir, "program.log"), "w") as log:
        p = Program(bin_dir, work_dir, log)
        try:
            p.start()
            for title, fn in JOURNEYS:
                if wanted and not any(w in title for w in wanted):
                    continue
                began = time.monotonic()
                try:
                    if not p.running():
                        p.start(fresh=False)
                    fn(p)
                    print(f"ok      {title} ({time.monotonic() - began:.1f} s)", flush=True)
                    passed += 1
                except (JourneyFailure, Exception) as e:  # a journey's fault never stops the others
                    detail = str(e) if isinstance(e, JourneyFailure) else traceback.format_exc(limit=3)
                    print(f"FAILED  {title}: {detail}", flush=True)
                    p.screenshot(os.path.join(work_dir, "screenshots", "failed-" + title.split(":")[0] + ".png"))
                    failed += 1
                if not p.running():
                    print(f"FAILED  the program ended during: {title}", flush=True)
                    failed += 1
        except JourneyFailure as e:
            print(f"FAILED  start: {e}")
            failed += 1
        finally:
            p.stop()
    # Two threads inside one family's library at once: the program's fault (expected 0).
    print(f"overlapping library calls: {harness.OVERLAPS['count']}")
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
