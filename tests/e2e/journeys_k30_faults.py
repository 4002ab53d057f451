"""The K30 keyboard's faults in the real exe: a write the keyboard refuses, and the keyboard
pulled out in the middle of "Write to keyboard". The keyboard keeps every write aside until its
reload, so either way it must go on playing exactly what it held before.
"""

import time

from harness import check, wait_until
from journeys_k30 import ACTIVE, CODE, KEY_D, ROOT, USAGE, assign_key, profile_base, show_keyboard, write_and_wait
from common import answer_message, choose_english, english, journey


@journey("K30 faults: a refused write and the keyboard pulled out during one are reported and change "
         "nothing; replugged, it reads again and takes the next write")
def k30_faults(p):
    texts = english(p)
    choose_english(p)
    show_keyboard(p)
    before = p.image(CODE)
    target = "m" if before[profile_base(p) + KEY_D] != USAGE["m"] else "n"

    # The keyboard refuses the profile data: the user is told, and it keeps its old image.
    p.simctl(CODE, "fail-export", "Device_WriteProFileData")
    time.sleep(0.3)  # the library reads its control file ten times a second
    try:
        assign_key(p, KEY_D, target)
        p.click("write_data_K30")
        answer_message(p, [texts["*083"]], shot="fault-K30-refused-write.png")
    finally:
        p.simctl(CODE, "fail-export", "-")
    check(p.running(), "the program ended")
    p.wait_enabled(ROOT)
    check(p.image(CODE) == before, "a refused write changed the keyboard's image")

    # Pulled out at the third call of the write (after the first profile went aside): reported,
    # the page disabled, the keyboard's image as it was.
    p.simctl(CODE, "unplug-call", "3")
    time.sleep(0.3)
    try:
        p.click("write_data_K30")
        answer_message(p, [texts["*083"], texts["*081"]])
        check(wait_until(lambda: not p.find(ROOT).enabled, 20), "the page stays enabled without its keyboard")
        check(p.image(CODE) == before, "a write cut off by the unplug changed the keyboard's image")
    finally:
        p.simctl(CODE, "unplug-call", "0")
        p.simctl(CODE, "present", "1")
    p.wait_enabled(ROOT)
    profile = p.image(CODE)[ACTIVE] & 1
    check(p.find(f"profile{profile}").checked, "the page does not show the keyboard's profile after the replug")
    # And it works on: the same change written now reaches the keyboard.
    assign_key(p, KEY_D, target)
    write_and_wait(p, lambda image: image[profile_base(p) + KEY_D] == USAGE[target])
