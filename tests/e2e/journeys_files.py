"""The files the program keeps for the user: macro groups named in other scripts survive a
restart under the same names, a group's deletion takes its file, and a group named like another
in other capitals is refused without touching the other's macros."""

import os
import time

from common import choose_in_list, control_in, journey, new_named, ok, open_tab, show_family, type_into_dialog
from harness import check, wait_until
from journeys_malformed import macro_folder, macro_record, start_ready

CODE, NAME_FIELD, DATA_FIELD = "M72", 16, 488
GROUPS = ["Игры", "设置"]


def group_file(name):
    return os.path.join(macro_folder(), "MacroMouseM72Data", name + ".hex")


def macro_screen(p):
    show_family(p, CODE)
    open_tab(p, CODE, "macro_manager")
    return p.control(f"Macro_Info_list_{CODE}")


def tree_menu(p, tree, item):
    p.xdotool("mousemove", "--sync", tree.left + tree.width // 2, tree.top + tree.height - 10)
    p.xdotool("click", "3")
    p.click(control_in(p, "MenuWnd", item))


def name_typed(p, text):
    """Types a name into the name dialog and checks it arrived whole: xdotool remaps a spare key
    for each character outside the keyboard layout, and the first such key can be lost."""
    dialog, edit = f"MacroEdit_{CODE}", f"result_value_{CODE}"
    for _ in range(3):
        type_into_dialog(p, dialog, edit, text)
        if wait_until(lambda: (c := p.find(edit, window=dialog)) and c.value == text, 3):
            break
        p.keys("ctrl+a", "BackSpace")
    ok(p, dialog, CODE)


def remove_groups(p, names):
    p.stop()
    for name in names:
        if os.path.exists(group_file(name)):
            os.remove(group_file(name))
    start_ready(p)


@journey("M72: macro groups named Игры and 设置 keep their names and macros across a restart; deleting one "
         "removes its file (screenshot)")
def groups_in_other_scripts(p):
    remove_groups(p, GROUPS)
    stamp = str(int(time.time()) % 100000)
    macros = {group: f"{'iu'[i]}{stamp}" for i, group in enumerate(GROUPS)}
    try:
        tree = macro_screen(p)
        for group in GROUPS:
            tree_menu(p, tree, "menu_Name_New_File")
            name_typed(p, group)
            check(wait_until(lambda: os.path.exists(group_file(group)), 10),
                  f"no file {group}.hex in {os.listdir(os.path.dirname(group_file(group)))}")
            # The new group is the last row: the macro goes into it.
            choose_in_list(p, tree, ["End"])
            p.click(f"AddMacroButton_{CODE}")
            new_named(p, CODE, macros[group])
        p.stop()
        start_ready(p)
        tree = macro_screen(p)
        listed = p.item_texts(f"Macro_Info_list_{CODE}")
        for group in GROUPS:
            check(any(row == group for row in listed), f"{group} is not listed after the restart: {listed}")
            with open(group_file(group), "rb") as f:
                data = f.read()
            check(len(data) == NAME_FIELD + DATA_FIELD and data[:NAME_FIELD] ==
                  macros[group].encode("utf-16-be").ljust(NAME_FIELD, b"\0"),
                  f"{group}.hex does not hold {macros[group]}: {data[:NAME_FIELD]!r}")
        p.screenshot(os.path.join(p.work, "screenshots", "groups-in-other-scripts.png"))
        # Groups show in name order, collapsed: 设置 is the last row, Игры the one before it.
        choose_in_list(p, tree, ["End", "Up"])
        p.click(f"DeleteMacroButton_{CODE}")
        ok(p, f"MacroEdit_{CODE}", CODE)
        check(wait_until(lambda: not os.path.exists(group_file("Игры")), 10), "Игры.hex is still there")
        check(os.path.exists(group_file("设置")), "设置.hex went with Игры")
        listed = p.item_texts(f"Macro_Info_list_{CODE}")
        check("Игры" not in listed and "设置" in listed, f"the list after the deletion: {listed}")
    finally:
        remove_groups(p, GROUPS)


@journey("M72: a new group shooter beside Shooter is refused and Shooter's macros remain")
def group_named_in_other_capitals(p):
    stamp = str(int(time.time()) % 100000)
    shooter = "Shooter"
    names = [f"b{stamp}", f"s{stamp}"]
    remove_groups(p, [shooter])
    p.stop()
    with open(group_file(shooter), "wb") as f:
        f.write(b"".join(macro_record(n, NAME_FIELD, DATA_FIELD) for n in names))
    with open(group_file(shooter), "rb") as f:
        before = f.read()
    try:
        start_ready(p)
        tree = macro_screen(p)
        for typed in ("shooter", "SHOOTER"):
            tree_menu(p, tree, "menu_Name_New_File")
            new_named(p, CODE, typed)
        time.sleep(0.5)
        listed = p.item_texts(f"Macro_Info_list_{CODE}")
        check(listed.count(shooter) == 1 and not any(r in ("shooter", "SHOOTER") for r in listed),
              f"the groups listed: {listed}")
        folder = os.path.dirname(group_file(shooter))
        check(not any(f.lower() == "shooter.hex" and f != "Shooter.hex" for f in os.listdir(folder)),
              f"a second file: {os.listdir(folder)}")
        with open(group_file(shooter), "rb") as f:
            check(f.read() == before, "Shooter.hex was changed")
    finally:
        remove_groups(p, [shooter])
