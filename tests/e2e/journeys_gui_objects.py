"""Every dialog of the program opened and closed 20 times: the process's GDI and USER objects
return to where they were (asked through the test probe's "#objects", see
ui/win32/TestProbe.h). A first round of every dialog comes before the count, as it makes the
caches that live as long as the process (decoded skin images, fonts).
"""

import time

from common import control_in, journey, open_tab, show_family
from harness import check, wait_until

CYCLES = 20


def gui_objects(p):
    """(GDI objects, USER objects) of the running program, once the last paint is over."""
    p.xdotool("mousemove", "--sync", 1, 1)
    time.sleep(1.5)
    answer = p.find("#objects")
    check(answer, "the program does not answer the object count")
    return answer.left, answer.top


def show_keyboard(p):
    combo = p.control("device_combo")
    if combo.value != "K30":
        p.click(combo)
        time.sleep(0.3)
        p.keys("Escape", "Home")
        check(wait_until(lambda: (c := p.find("device_combo")) and c.value == "K30", 10), "no keyboard page")
    p.wait_enabled("device_keyboard_page")


def cycle(p, window, close, open_it):
    open_it()
    p.click(control_in(p, window, close), window=window)
    check(wait_until(lambda: p.find(close, window) is None, 15, 0.2), f"{window} stays open")


def m72_key_dialog(p):
    show_family(p, "M72")
    open_tab(p, "M72", "profile1")
    cycle(p, "KeyEdit_M72", "btn_cancel_M72", lambda: p.click(p.control("profile_key_M72_3")))


def m72_colour_picker(p):
    show_family(p, "M72")
    open_tab(p, "M72", "advanced_Settings")
    cycle(p, "ColorPicker", "cancelbtn", lambda: p.click(p.control("result_DPI1_color_M72")))


def m72_menu_and_name_box(p):
    show_family(p, "M72")
    open_tab(p, "M72", "macro_manager")

    def open_it():
        tree = p.control("Macro_Info_list_M72")
        p.xdotool("mousemove", "--sync", tree.left + tree.width // 2, tree.top + tree.height // 2)
        p.xdotool("click", "3")
        p.click(control_in(p, "MenuWnd", "menu_Name_New_File"))

    cycle(p, "MacroEdit_M72", "btn_cancel_M72", open_it)


def k30_key_dialog(p):
    show_keyboard(p)
    cycle(p, "KeyEdit", "btn_cancel", lambda: p.click(p.control("KB_04")))


def k30_macro_manager(p):
    show_keyboard(p)
    cycle(p, "MacroManagerPage", "cancelbtn", lambda: p.click(p.control("macro_manager")))


DIALOGS = [m72_key_dialog, m72_colour_picker, m72_menu_and_name_box, k30_key_dialog, k30_macro_manager]


@journey("dialogs: every dialog opened and closed 20 times leaves no GDI or USER objects behind")
def dialogs_leave_no_objects(p):
    for dialog in DIALOGS:
        dialog(p)
    before = gui_objects(p)
    # Skin images are decoded when first drawn and kept for the process, so a control first
    # drawn during the cycles (a hot image, a page refreshed by a late read) may add one GDI
    # object once. A leak grows with the openings: the second half of the cycles must add
    # nothing, and the whole run no more than such a cache or two.
    counts = []
    for half in range(2):
        for dialog in DIALOGS:
            for _ in range(CYCLES // 2):
                dialog(p)
        counts.append(gui_objects(p))
    middle, after = counts
    print(f"        GDI and USER objects before {before}, after half of {len(DIALOGS)} dialogs x {CYCLES}: "
          f"{middle}, after all: {after}", flush=True)
    check(before[0] > 0 and before[1] > 0, f"the counts prove nothing: {before}")
    check(after == middle, f"GDI and USER objects grew over the last {CYCLES // 2} rounds: {middle} -> {after}")
    check(after[1] == before[1] and 0 <= after[0] - before[0] <= 2,
          f"GDI and USER objects before {before}, after {after}")
