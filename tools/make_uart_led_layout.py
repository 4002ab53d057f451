#!/usr/bin/env python3
"""Writes the layout of the M41 light-strip editor:
    python3 tools/make_uart_led_layout.py     # res/Skin/XML/UartLedEdit_M41.xml
The effects of the strip and the rule text of each (which parameter controls it offers) are in
EFFECTS below. Edit this file, not the XML.
"""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "res", "Skin", "XML", "UartLedEdit_M41.xml")

MUTED = "#FF9AA3AF"
TEXT = "#FFE6E8EB"

# Parameter groups in the order the rule parts name them. Children of a group are named in
# rules by their user data.
GROUPS = ["direction", "speed", "loops", "colour", "stepped", "transition_bg", "voice"]
ON, OFF = "all-true;", "all-false;"


def rule(**shown):
    """One rule text: every group hidden unless given; a group is ON or a names part."""
    return "".join(shown.get(g, OFF) for g in GROUPS)


HORIZONTAL_ONLY = "horizontal,-true.vertical,-false.;"
DIRECTION_LOOPS = "direction_loop,-true.color_loop,-false.;"
COLOUR_LOOPS = "color_loop,-true.direction_loop,-false.;"

# Effect index = strip entry index. Reserved entries stay in the list, hidden, so the indexes
# keep matching the device's entries; 16 and 21 follow the mouse's DPI colour.
EFFECTS = {
    0: ("*565", rule(colour=ON)),                                         # steady colour
    1: ("*564", rule(speed=ON, stepped=ON)),                              # breathing
    2: ("*567", rule(direction=ON, speed=ON, loops=ON)),                  # wave
    3: ("*573", rule(direction=HORIZONTAL_ONLY, speed=ON, loops=DIRECTION_LOOPS)),  # rainbow
    4: ("*574", rule(direction=ON, speed=ON, loops=DIRECTION_LOOPS, transition_bg=ON)),  # flowing
    5: ("*566", rule(speed=ON, transition_bg=ON)),                        # neon
    6: ("*568", rule(stepped=ON, voice=ON)),                              # reactive (sound)
    7: ("*575", rule(speed=ON, loops=COLOUR_LOOPS, stepped=ON)),          # waltz
    8: ("*576", rule(speed=ON, loops=ON)),                                # four seasons
    9: ("*577", rule(speed=ON)),                                          # random
    10: ("*578", rule(speed=ON, loops=COLOUR_LOOPS, stepped=ON)),         # breathing in turn
    11: ("*579", rule(direction=HORIZONTAL_ONLY, speed=ON, transition_bg=ON)),  # mixed colours
    12: ("*572", rule(direction=ON, speed=ON, loops=ON, voice=ON)),       # colourful
    16: ("*569", rule(stepped=ON)),                                       # DPI colour, stepped
    21: ("*571", rule(speed=ON, colour=ON)),                              # DPI colour breathing
}
ENTRIES = 22

DIRECTIONS = [("left2right", "*608"), ("right2left", "*609"), ("left_change_right", "*613"),
              ("loop", "*612"), ("up2down", "*610"), ("down2up", "*611"), ("down_change_up", "*614")]
COLOURS = [("red", "*310", "#FFF0555A"), ("green", "*311", "#FF4FCB75"), ("blue", "*312", "#FF6B96FF"),
           ("yellow", "*615", "#FFF2D13B"), ("cyan", "*616", "#FF3CCFD9"), ("purple", "*617", "#FFB77BFF"),
           ("white", "*618", "#FFFFFFFF"), ("orange", "*619", "#FFFF9045")]
SWATCH = ('width="48" height="24" padding="0,3,0,3" normalimage="" hotimage="" pushedimage="" '
          'disabledimage="" bordercolor="#FF4A5262" bordersize="1" borderround="4,4"')


def t(text_id):
    return "%%{%s}" % text_id


def label(text_id, width, userdata=None, height=None):
    extra = ' userdata="%s"' % userdata if userdata else ""
    extra += ' height="%d"' % height if height else ""
    return '<Label text="%s" textcolor="%s" width="%d"%s/>' % (t(text_id), MUTED, width, extra)


def heading(text_id, userdata=None):
    extra = ' userdata="%s"' % userdata if userdata else ""
    return '<Label text="%s" font="4" textcolor="%s" height="24"%s/>' % (t(text_id), TEXT, extra)


def modes():
    out = ['<HorizontalLayout height="30" childpadding="6">',
           '<Label text="%s" font="4" textcolor="%s" width="150"/>' % (t("*590"), TEXT)]
    for k in range(1, 9):
        out.append('<Option name="result_uart_led_mode_M41_%d" group="uart_led_mode_M41" text="%d" width="40"/>'
                   % (k, k))
    out += ['<Control width="24"/>', label("*592", 150),
            '<Label name="current_uart_led_mode_M41" font="3" textcolor="%s" width="300"/>' % TEXT,
            '</HorizontalLayout>']
    return out


def effect_combos():
    out = [heading("*591")]
    for row in (range(1, 5), range(5, 9)):
        out.append('<HorizontalLayout height="30" childpadding="8">')
        for k in row:
            out.append('<Label text="%d" textcolor="%s" width="14"/>' % (k, MUTED))
            out.append('<Combo name="result_led_switch_M41_%d" width="220" dropboxsize="0,330">' % k)
            if k == 1:
                for i in range(ENTRIES):
                    text, rule_text = EFFECTS.get(i, ("", ""))
                    hidden = '' if i in EFFECTS else ' visible="false"'
                    out.append('<ListLabelElement text="%s" userdata="%s"%s/>'
                               % (t(text) if text else "-", rule_text, hidden))
            out.append('</Combo>')
            out.append('<Control width="6"/>')
        out.append('</HorizontalLayout>')
    return out


def option_row(userdata, names, group, width):
    out = ['<HorizontalLayout height="30" childpadding="6" userdata="%s">' % userdata]
    for name, text_id in names:
        out.append('<Option name="%s" group="%s" text="%s" width="%d"/>' % (name, group, t(text_id), width))
    out.append('</HorizontalLayout>')
    return out


def left_column():
    direction = [("result_uart_LED_direction_%s_M41" % n, text) for n, text in DIRECTIONS]
    # Four direction options a row, each wide enough for the longest language (Portuguese).
    out = ['<VerticalLayout width="600" childpadding="10">',
           '<VerticalLayout name="uart_LED_direction_M41" height="102" childpadding="6">',
           heading("*593", "title")]
    out += option_row("horizontal", direction[:4], "uart_direction_M41", 144)
    out += option_row("vertical", direction[4:], "uart_direction_M41", 144)
    out += ['</VerticalLayout>',
            '<HorizontalLayout name="uart_LED_speed_M41" height="30" childpadding="10">',
            label("*546", 150, "title"),
            '<Slider name="result_uart_mode_speed_M41" min="0" max="7" width="260" padding="0,5,0,5" userdata="speed"/>',
            '</HorizontalLayout>',
            '<VerticalLayout name="uart_LED_loop_count_corlor_M41" height="66" childpadding="6">']
    for userdata, text_id, name, most in (("direction_loop", "*594", "direction", 32),
                                          ("color_loop", "*595", "color", 8)):
        out += ['<HorizontalLayout height="30" childpadding="10" userdata="%s">' % userdata,
                label(text_id, 150),
                '<Edit name="result_uart_LED_loop_count_%s_M41" numberonly="true" maxchar="%d" width="60" '
                'tooltip="1-%d"/>' % (name, len(str(most)), most),
                '<Label text="1-%d" textcolor="%s" width="50"/>' % (most, MUTED),
                '</HorizontalLayout>']
    out += ['</VerticalLayout>',
            '<HorizontalLayout name="uart_LED_voice_type_M41" height="30" childpadding="10">',
            label("*601", 150, "title"),
            '<Option name="result_uart_LED_voice_rhythm_M41" group="uart_voice_type_M41" text="%s" width="120" '
            'userdata="style"/>' % t("*602"),
            '<Option name="result_uart_LED_voice_classic_M41" group="uart_voice_type_M41" text="%s" width="120" '
            'userdata="style"/>' % t("*603"),
            '</HorizontalLayout>',
            '</VerticalLayout>']
    return out


def colour_choice(box, userdata, prefix, text_id, group):
    out = ['<VerticalLayout name="%s" height="90" childpadding="4" userdata="%s">' % (box, userdata),
           label(text_id, 300, height=20)]
    for row in (COLOURS[:4], COLOURS[4:]):
        out.append('<HorizontalLayout height="30" childpadding="6">')
        for name, text, colour in row:
            out.append('<Option name="result_uart_LED_%s_%s_M41" group="%s" text="%s" width="99" '
                       'textcolor="%s" selectedtextcolor="#FFFFFFFF"/>' % (prefix, name, group, t(text), colour))
        out.append('</HorizontalLayout>')
    out.append('</VerticalLayout>')
    return out


def right_column():
    out = ['<VerticalLayout childpadding="10">',
           '<HorizontalLayout name="uart_LED_RGB_M41" height="30" childpadding="10">', label("*596", 150),
           '<Button name="result_uart_RGB_M41" tooltip="%s" %s/>' % (t("*596"), SWATCH), '</HorizontalLayout>',
           '<HorizontalLayout name="uart_LED_Step_RGB_M41" height="30" childpadding="10">', label("*597", 150),
           '<Button name="result_uart_Step_RGB_M41" tooltip="%s" %s/>' % (t("*597"), SWATCH),
           '</HorizontalLayout>',
           '<VerticalLayout name="uart_LED_transition_bg_color_M41" height="216" childpadding="6">',
           '<CheckBox name="result_uart_LED_transition_bg_color_enable_M41" text="%s" width="440" height="24" '
           'userdata="enable"/>' % t("*598")]
    out += colour_choice("uart_LED_transition_color_M41", "transition", "transition", "*599", "uart_transition_M41")
    out += colour_choice("uart_LED_bg_color_M41", "background", "bg", "*600", "uart_background_M41")
    out += ['</VerticalLayout>', '</VerticalLayout>']
    return out


def voice_and_power():
    return ['<HorizontalLayout height="30" childpadding="12">',
            '<CheckBox name="uart_LED_voice_enable_setting_M41" text="%s" width="210" padding="0,4,0,4"/>' % t("*604"),
            '<CheckBox name="uart_LED_test_enable_setting_M41" text="%s" width="190" padding="0,4,0,4"/>' % t("*605"),
            label("*606", 120),
            '<Slider name="uart_LED_voice_level_setting_M41" min="0" max="10" width="180" padding="0,5,0,5"/>',
            '<Label name="uart_LED_voice_level_display_M41" textcolor="%s" width="30"/>' % TEXT,
            '<Control width="10"/>',
            '<CheckBox name="uart_LED_power_on_off_M41" text="%s" width="210" padding="0,4,0,4"/>' % t("*607"),
            '</HorizontalLayout>']


def layout():
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           '<!-- The M41 light-strip editor. Written by tools/make_uart_led_layout.py: edit that, not this. -->',
           '<Window>', '<Include source="XML\\Styles.xml"/>',
           '<VerticalLayout inset="0,4,0,0" childpadding="8">']
    out += modes() + effect_combos()
    out += ['<Control height="6"/>', '<HorizontalLayout height="300" childpadding="20">']
    out += left_column() + right_column()
    out += ['</HorizontalLayout>']
    out += voice_and_power()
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


def main():
    with open(OUT, "w", encoding="utf-8") as out:
        out.write(indent(layout()))
    print("light-strip editor written to", os.path.relpath(OUT, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
