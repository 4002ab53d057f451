#!/usr/bin/env python3
"""Writes the K30 keyboard page: its layout and its key images.
    python3 tools/make_keyboard_page.py   # res/Skin/XML/KeyboardPage.xml, res/Skin/Image/key_*.png
The key grid is drawn as the keyboard looks: KEYS below lists every key in the keyboard's key
order (index j is the button "KB_%02X" and the byte j of a profile image) with its place on a
full-size board in key units. Edit this file, not the XML.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_skin_images import OUT as IMAGE_OUT, P, Image, save  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
XML_OUT = os.path.join(ROOT, "res", "Skin", "XML", "KeyboardPage.xml")

UNIT = 44  # pixels per key unit, gap included
GAP = 4
MUTED = "#FF9AA3AF"
TEXT = "#FFE6E8EB"


def row(y, x, labels, width=1.0):
    """Keys of equal width side by side from x."""
    return [(label, x + k * width, y, width, 1.0) for k, label in enumerate(labels)]


# (legend, x, y, width, height) in key units, in the keyboard's key order.
KEYS = (
    [("Esc", 0, 0, 1, 1)] + row(0, 2, ["F1", "F2", "F3", "F4"]) + row(0, 6.5, ["F5", "F6", "F7", "F8"])
    + row(0, 11, ["F9", "F10", "F11", "F12"]) + row(0, 15.25, ["PrtSc", "ScrLk", "Pause"])
    + row(1.25, 0, ["`", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "="])
    + [("Bksp", 13, 1.25, 2, 1)] + row(1.25, 15.25, ["Ins", "Home", "PgUp"])
    + row(1.25, 18.5, ["Num", "/", "*", "-"])
    + [("Tab", 0, 2.25, 1.5, 1)] + row(2.25, 1.5, ["Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "[", "]"])
    + [("\\", 13.5, 2.25, 1.5, 1)] + row(2.25, 15.25, ["Del", "End", "PgDn"])
    + row(2.25, 18.5, ["7", "8", "9"]) + [("+", 21.5, 2.25, 1, 2)]
    + [("Caps", 0, 3.25, 1.75, 1)] + row(3.25, 1.75, ["A", "S", "D", "F", "G", "H", "J", "K", "L", ";", "'"])
    + [("Enter", 12.75, 3.25, 2.25, 1)] + row(3.25, 18.5, ["4", "5", "6"])
    + [("Shift", 0, 4.25, 2.25, 1)] + row(4.25, 2.25, ["Z", "X", "C", "V", "B", "N", "M", ",", ".", "/"])
    + [("Shift", 12.25, 4.25, 2.75, 1), ("Up", 16.25, 4.25, 1, 1)] + row(4.25, 18.5, ["1", "2", "3"])
    + [("Enter", 21.5, 4.25, 1, 2)]
    + [("Ctrl", 0, 5.25, 1.25, 1), ("Win", 1.25, 5.25, 1.25, 1), ("Alt", 2.5, 5.25, 1.25, 1),
       ("", 3.75, 5.25, 6.25, 1), ("Alt", 10, 5.25, 1.25, 1), ("Fn", 11.25, 5.25, 1.25, 1),
       ("Menu", 12.5, 5.25, 1.25, 1), ("Ctrl", 13.75, 5.25, 1.25, 1)]
    + row(5.25, 15.25, ["Left", "Down", "Right"]) + [("0", 18.5, 5.25, 2, 1), (".", 20.5, 5.25, 1, 1)]
)
SPACE_BAR = 94  # the index of the Space bar, drawn with its own images
BOARD_W = round(22.5 * UNIT) - GAP
BOARD_H = round(6.25 * UNIT) - GAP


def t(text_id):
    return "%%{%s}" % text_id


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace('"', "&quot;")


def key_buttons():
    out = []
    for j, (legend, x, y, w, h) in enumerate(KEYS):
        left, top = round(x * UNIT), round(y * UNIT)
        right, bottom = left + round(w * UNIT) - GAP, top + round(h * UNIT) - GAP
        look = "Spacebar" if j == SPACE_BAR else ""
        normal = "key_normal_Spacebar.png" if look else "key_normal.png"
        corner = "corner='6,6,6,6'"
        out.append(
            # width and height too: the shared button defaults would otherwise fix the size.
            '<Button name="KB_%02X" float="true" pos="%d,%d,%d,%d" width="%d" height="%d" text="%s" font="3" '
            'textcolor="%s" '
            'normalimage="file=\'Image\\%s\' %s" hotimage="file=\'Image\\key_hot.png\' %s" '
            'pushedimage="file=\'Image\\key_pushed.png\' %s" disabledimage=""/>'
            % (j, left, top, right, bottom, right - left, bottom - top, esc(legend), TEXT, normal, corner, corner,
               corner))
    return out


def toolbar():
    return [
        '<HorizontalLayout height="34" childpadding="8">',
        '<Option name="profile0" group="k30_profile" text="%s" width="110" selected="true"/>' % t("*119"),
        '<Option name="profile1" group="k30_profile" text="%s" width="110"/>' % t("*120"),
        '<Control/>',
        '<GifAnim name="loading_gif" width="24" height="24" padding="0,5,0,5" visible="false" '
        'bkimage="Image\\busy.gif"/>',
        '<Button name="FN_Setting" text="%s" width="104"/>' % t("*662"),
        '<Button name="macro_manager" text="%s" width="104"/>' % t("*521"),
        '<Button name="save_data_K30" text="%s" width="96"/>' % t("*525"),
        '<Button name="import_data_K30" text="%s" width="96"/>' % t("*526"),
        '<Button name="reset_data_K30" text="%s" width="140"/>' % t("*661"),
        '<Button name="write_data_K30" text="%s" width="150" '
        'normalimage="file=\'Image\\btn_accent_normal.png\' corner=\'5,5,5,5\'" '
        'hotimage="file=\'Image\\btn_accent_hot.png\' corner=\'5,5,5,5\'" '
        'pushedimage="file=\'Image\\btn_accent_pushed.png\' corner=\'5,5,5,5\'"/>' % t("*660"),
        '</HorizontalLayout>',
    ]


def slider_row(text_id, slider, display):
    return ['<HorizontalLayout height="26" childpadding="10">',
            '<Label text="%s" textcolor="%s" width="150"/>' % (t(text_id), MUTED),
            '<Slider name="%s" min="0" max="10" width="260" padding="0,3,0,3"/>' % slider,
            '<Label name="%s" textcolor="%s" width="40"/>' % (display, TEXT),
            '</HorizontalLayout>']


def lighting():
    out = ['<VerticalLayout childpadding="8" height="130">',
           '<Label text="%s" font="4" textcolor="%s" height="24"/>' % (t("*523"), TEXT),
           '<HorizontalLayout height="30" childpadding="10">',
           '<Label text="%s" textcolor="%s" width="150"/>' % (t("*542"), MUTED),
           '<Combo name="led_type_combo" width="200" dropboxsize="0,250">']
    out += ['<ListLabelElement text="%s"/>' % t("*%d" % n) for n in range(470, 478)]
    out += ['</Combo>', '<Control width="40"/>',
            '<CheckBox name="led_sync" text="%s" width="260" padding="0,4,0,4"/>' % t("*663"),
            '</HorizontalLayout>']
    out += slider_row("*543", "led_light", "led_light_display")
    out += slider_row("*546", "led_Speed", "led_Speed_dispaly")
    out += ['</VerticalLayout>']
    return out


def page():
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           '<!-- The K30 keyboard page. Written by tools/make_keyboard_page.py: edit that, not this. -->',
           '<Window>', '<Include source="XML\\Styles.xml"/>',
           '<VerticalLayout name="device_keyboard_page" inset="16,10,16,10" childpadding="10">']
    out += toolbar()
    out += ['<Label text="%s" textcolor="%s" height="20"/>' % (t("*664"), MUTED),
            '<HorizontalLayout height="%d">' % BOARD_H, '<Control/>',
            # Only key buttons go in here: their number is the number of keys.
            '<Container name="key_button_container" width="%d" height="%d">' % (BOARD_W, BOARD_H)]
    out += key_buttons()
    out += ['</Container>', '<Control/>', '</HorizontalLayout>', '<Control height="6"/>']
    out += lighting()
    out += ['</VerticalLayout>', '</Window>']
    return out


def indent(lines):
    depth, result = 0, []
    for line in lines:
        if line.startswith("</"):
            depth -= 1
        result.append("  " * max(depth, 0) + line)
        opens = line.startswith("<") and not line.startswith(("<?", "<!--", "</")) and not line.endswith("/>")
        if opens and "</" not in line:
            depth += 1
    return "\n".join(result) + "\n"


def key_images():
    # Keys keep the palette of the shared buttons; a changed key wears the accent.
    for name, fill, border, width in [("key_normal", "raised", "border", 1.0), ("key_hot", "hover", "border_hover", 1.0),
                                      ("key_pushed", "pressed", "accent", 1.0),
                                      ("key_change", "selection", "accent", 1.5)]:
        img = Image(24, 24)
        img.framed(0, 0, 24, 24, 5, P[fill], P[border], width)
        save(name + ".png", img)
    # The Space bar: the same looks with a thumb rest along its lower edge, so that it reads
    # as the space bar even without a legend.
    for name, fill, border, width in [("key_normal_Spacebar", "raised", "border", 1.0),
                                      ("key_change_Spacebar", "selection", "accent", 1.5)]:
        img = Image(268, 40)
        img.framed(0, 0, 268, 40, 5, P[fill], P[border], width)
        img.rounded(60, 28, 208, 32, 2, P["muted" if name.startswith("key_normal") else "accent"], 0.6)
        save(name + ".png", img)


def main():
    assert len(KEYS) == 104, "the keyboard has 104 keys, KEYS holds %d" % len(KEYS)
    with open(XML_OUT, "w", encoding="utf-8") as out:
        out.write(indent(page()))
    key_images()
    print("keyboard page written to", os.path.relpath(XML_OUT, ROOT), "and", os.path.relpath(IMAGE_OUT, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
