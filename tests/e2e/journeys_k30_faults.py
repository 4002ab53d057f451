"""The K30 keyboard's faults in the real exe: a write the keyboard refuses, and the keyboard
pulled out in the middle of "Write to keyboard". The keyboard keeps every write aside until its
reload, so either way it must go on playing exactly what it held before.
"""

import time

from harness import check, wait_until
from journeys_k30 import ACTIVE, CODE, KEY_D, ROOT, USAGE, assign_key, profile_base, show_keyboard, write_and_wait
from common import answer_message, choose_english, english, journey


def switch_profile_from_tray(p, profile):
    """Chooses the K30's `profile` in the tray icon's menu: the keyboard is the first device
    row, and its submenu lists the profiles in order."""
    # Imported here: at load time it would register its journeys ahead of their turn.
    from journeys_restart import geometry, open_tray_menu, point_at_menu_row, visible_menu
    g = open_tray_menu(p)
    point_at_menu_row(p, g, 0)
    submenus = wait_until(lambda: [m for m in visible_menu(p) if geometry(m)["X"] != g["X"]], 5)
    check(submenus, "the keyboard's row opened no submenu of profiles")
    point_at_menu_row(p, geometry(submenus[0]), profile)
    time.sleep(0.3)
    p.xdotool("click", "1")
    check(wait_until(lambda: not visible_menu(p), 5), "the tray menu stayed open after a click on a profile")


@journey("K30 faults: a refused write and the keyboard pulled out during one are reported and change "
         "nothing; replugged, it asks about the unwritten edit, writes it and takes the next write")
def k30_faults(p):
    texts = english(p)
    choose_english(p)
    show_keyboard(p)
    before = p.image(CODE)
    edited = profile_base(p)  # the profile shown, where the key is edited
    target = "m" if before[edited + KEY_D] != USAGE["m"] else "n"

    # The keyboard refuses the macro slots, after the profiles went aside: the user is told,
    # and it keeps its old image.
    p.simctl(CODE, "fail-export", "Device_WriteMacroData")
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

    # A profile chosen in the tray makes the keyboard reload: it switches and plays nothing of
    # the refused write.
    other = (before[ACTIVE] & 1) ^ 1
    switch_profile_from_tray(p, other)
    check(wait_until(lambda: p.image(CODE)[ACTIVE] & 1 == other, 10), "the tray's profile did not reach the keyboard")
    now = p.image(CODE)
    changed = [i for i in range(len(before)) if i != ACTIVE and now[i] != before[i]]
    check(not changed, f"after the tray's switch the keyboard plays part of the refused write (offsets {changed[:8]})")
    before = now
    p.wait_enabled(ROOT)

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
    # Back again, the edit the keyboard never took is asked about before the keyboard is read
    # over it; written now, it reaches the keyboard.
    asked = p.answer_held_changes("btn_write", timeout=20)
    check(asked is not None and "K30" in asked, f"the replug asked nothing about the unwritten key ({asked!r})")
    check(wait_until(lambda: p.image(CODE)[edited + KEY_D] == USAGE[target], 20),
          "the edit written from the question did not reach the keyboard")
    p.wait_enabled(ROOT)
    profile = p.image(CODE)[ACTIVE] & 1
    check(p.find(f"profile{profile}").checked, "the page does not show the keyboard's profile after the replug")
    # And it works on: another change written now reaches the keyboard.
    other = "o" if target != "o" else "p"
    assign_key(p, KEY_D, other)
    write_and_wait(p, lambda image: image[profile_base(p) + KEY_D] == USAGE[other])
