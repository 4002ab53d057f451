#!/usr/bin/env python3
"""Writes the page layouts of the mice from one description:
    python3 tools/make_mouse_pages.py     # res/Skin/XML/MousePage_{M72,M41,M43,M20,M20_Driver}.xml
The M41, M43 and M72 pages share their structure; what differs (profiles, sections, lighting
modes, key count, switch options, DPI range) is in FAMILIES below. The M20 and M20_Driver pages
(M20_FAMILIES) reuse the same pieces in their own arrangement. Edit this file, not the XML.
"""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "res", "Skin", "XML")

FAMILIES = {
    "M72": dict(profiles=2, keys=8, max_dpi=16000, strip=False, key_switch=True,
                reset=["reset_data_M72_1", "reset_data_M72_2", "reset_data_M72_3"],
                led_modes=[("result_LED_mode_%d_M72" % i, text, str(i)) for i, text in enumerate(
                    ["*564", "*565", "*566", "*567", "*568", "*569", "*570"])]),
    "M41": dict(profiles=3, keys=8, max_dpi=12000, strip=True, key_switch=False,
                reset=["reset_data_M41_1", "reset_data_M41_2", "reset_data_M41_3"],
                led_modes=[("result_LED_mode_DPI_color_breath_M41", "*571", ""),
                           ("result_LED_mode_Colorful_light_M41", "*572", ""),
                           ("result_LED_mode_rainbow_M41", "*573", ""),
                           ("result_LED_mode_flow_light_M41", "*574", ""),
                           ("result_LED_mode_waltz_M41", "*575", ""),
                           ("result_LED_mode_4_seasons_M41", "*576", ""),
                           ("result_LED_mode_off_M41", "*570", "")]),
    "M43": dict(profiles=3, keys=6, max_dpi=10000, strip=False, key_switch=False,
                reset=["reset_data1_M43", "reset_data2_M43", "reset_data3_M43"],
                led_modes=[("result_LED_mode_off_M43", "*570", ""),
                           ("result_LED_mode_Random_M43", "*577", ""),
                           ("result_LED_mode_Breath_in_turn_M43", "*578", ""),
                           ("result_LED_mode_Fixed_Color_M43", "*565", ""),
                           ("result_LED_mode_Mixed_Color_M43", "*579", ""),
                           ("result_LED_mode_DPI_Color_M43", "*569", "")]),
}

MUTED = "#FF9AA3AF"
TEXT = "#FFE6E8EB"
TAB = ('font="3" textcolor="%s" hottextcolor="#FFFFFFFF" height="34" '
       'normalimage="file=\'Image\\tab_normal.png\' corner=\'6,6,6,6\'" '
       'hotimage="file=\'Image\\tab_hot.png\' corner=\'6,6,6,6\'"' % MUTED)


def t(text_id):
    return "%%{%s}" % text_id


def heading(text_id):
    return '<Label text="%s" font="4" textcolor="%s" height="24"/>' % (t(text_id), TEXT)


def label(text_id, width):
    return '<Label text="%s" textcolor="%s" width="%d"/>' % (t(text_id), MUTED, width)


def tabs(c, f):
    out = ['<HorizontalLayout height="34" childpadding="4">']
    for k in range(1, f["profiles"] + 1):
        out.append('<Button name="profile%d_%s" text="%s" width="96" %s/>' % (k, c, t("*%d" % (118 + k)), TAB))
    # The single-profile layout shows this tab instead of the profile tabs.
    out.append('<Button name="profile_%s" text="%s" width="96" visible="false" %s/>' % (c, t("*119"), TAB))
    # Wide enough for the longest tab text in the bolder font a selected tab wears.
    for name, text, width in (("macro_manager", "*521", 124), ("advanced_Settings", "*522", 124),
                              ("led_Settings", "*523", 124)):
        out.append('<Button name="%s_%s" text="%s" width="%d" %s/>' % (name, c, t(text), width, TAB))
    out.append('<Button name="fire_macro_Settings_%s" text="%s" userdata="10" width="124" %s/>'
               % (c, t("*524"), TAB))
    out.append('<Control/>')
    out.append('<Button name="save_data_%s" text="%s" width="96" padding="0,2,0,2"/>' % (c, t("*525")))
    out.append('<Button name="import_data_%s" text="%s" width="96" padding="0,2,0,2"/>' % (c, t("*526")))
    # Hidden until the program's settings give the web site's address.
    out.append('<Button name="web_data_%s" text="%s" visible="false" width="96" padding="0,2,0,2"/>'
               % (c, t("*527")))
    out.append('</HorizontalLayout>')
    return out


def picture(c):
    return [
        '<VerticalLayout width="220" childpadding="8">',
        '<Control height="300" width="200" padding="10,0,0,0" bkimage="file=\'Image\\mouse_picture.png\'"/>',
        '<HorizontalLayout height="144">',
        '<Control width="62"/>',
        '<Container width="96">',
        '<GifAnim name="mouse_led_gif_%s" bkimage="file=\'Image\\mouse_led.gif\'"/>' % c,
        # Hovering the picture plays the lighting animation.
        '<Button name="mouse_led_gif_button_%s" normalimage="" hotimage="" pushedimage="" tooltip="%s"/>'
        % (c, t("*523")),
        '</Container>',
        '</HorizontalLayout>',
        '</VerticalLayout>',
    ]


def key_grid(c, f):
    # Wider buttons, centred in the section, so the grid does not leave the right half empty.
    out = ['<HorizontalLayout>', '<Control/>',
           '<VerticalLayout width="520" childpadding="8" inset="0,4,0,0">',
           '<VerticalLayout name="profile%s_page_%s" userdata="%d" childpadding="6">'
           % ("1" if c == "M72" else "", c, f["keys"])]
    for p in range(1, f["keys"] + 1):
        out += ['<HorizontalLayout height="34" childpadding="8">',
                '<Button name="profile_key_icon_%s_%d" width="18" height="18" padding="0,8,0,8" userdata="MouseLeave" '
                'normalimage="file=\'Image\\key_icon.png\'" hotimage="file=\'Image\\key_icon_hot.png\'" '
                'pushedimage="file=\'Image\\key_icon_hot.png\'"/>' % (c, p),
                '<Label text="%d" textcolor="%s" width="20"/>' % (p, MUTED),
                '<Button name="profile_key_%s_%d" width="450" height="34" font="0"/>' % (c, p),
                '</HorizontalLayout>']
    out += ['</VerticalLayout>', '</VerticalLayout>', '<Control/>', '</HorizontalLayout>']
    return out


def dpi_rows(c, f):
    positions = f["max_dpi"] // 100
    table = "0," + ",".join(str(100 * v) for v in range(1, positions + 1)) + ","
    out = [heading("*528"),
           '<HorizontalLayout height="30" childpadding="8">', label("*529", 150),
           '<Combo name="result_DPI_count_setting_%s" width="80" dropboxsize="0,190">' % c]
    # The M20 series counts two to seven levels; item k is k + 2 levels there.
    out += ['<ListLabelElement text="%d"/>' % n for n in range(f.get("min_levels", 1), 8)]
    out += ['</Combo>', '</HorizontalLayout>']
    for n in range(1, 8):
        data = ' userdata="%s"' % table if n == 1 else ""
        out += ['<HorizontalLayout height="28" childpadding="10">',
                '<Option name="result_DPI%d_check_%s" group="dpi_level_%s" text="%d" width="40" height="28"/>'
                % (n, c, c, n),
                '<Slider name="result_DPI%d_slider_%s" min="1" max="%d" width="230" padding="0,4,0,4"/>'
                % (n, c, positions),
                '<Edit name="result_DPI%d_edit_%s" readonly="true" width="70" height="28"%s/>' % (n, c, data),
                '<Button name="result_DPI%d_color_%s" width="36" height="22" padding="0,3,0,3" '
                'normalimage="" hotimage="" pushedimage="" disabledimage="" bordercolor="#FF4A5262" '
                'bordersize="1" borderround="4,4"/>' % (n, c),
                '</HorizontalLayout>']
    if not f.get("report_rate", True):
        return out
    out += [heading("*530"), '<HorizontalLayout height="64" childpadding="12">']
    for k, rate in enumerate(("125 Hz", "250 Hz", "500 Hz", "1000 Hz"), 1):
        out += ['<VerticalLayout width="84" childpadding="4">',
                '<Button name="result_report_icon_rate%d_%s" width="40" height="28" padding="22,0,0,0" '
                'normalimage="file=\'Image\\rate_icon.png\'" hotimage="file=\'Image\\rate_icon_hot.png\'" '
                'pushedimage="file=\'Image\\rate_icon_hot.png\'"/>' % (k, c),
                '<Option name="result_report_rate%d_%s" group="report_rate_%s" text="%s" width="84"/>'
                % (k, c, c, rate),
                '</VerticalLayout>']
    out += ['</HorizontalLayout>']
    return out


def slider_row(text_id, name, lo, hi):
    return ['<HorizontalLayout height="26" childpadding="10">', label(text_id, 170),
            '<Slider name="%s" min="%d" max="%d" width="220" padding="0,3,0,3"/>' % (name, lo, hi),
            '</HorizontalLayout>']


def pointer_rows(c):
    """The Windows pointer settings every mouse page shows."""
    out = [heading("*531"),
           '<CheckBox name="result_mouse_system_iscontrol_%s" text="%s" width="400"/>' % (c, t("*532"))]
    out += slider_row("*533", "mouse_system_speed_%s" % c, 1, 11)
    out += slider_row("*534", "mouse_system_double_speed_%s" % c, 1, 11)
    out += ['<CheckBox name="result_mouse_system_isscreen_%s" text="%s" width="400"/>' % (c, t("*535"))]
    # Lines per notch: the range Windows' own mouse settings offer.
    out += slider_row("*536", "mouse_system_screen_speed_%s" % c, 1, 100)
    out += ['<Button name="result_default_mouse_system_%s" text="%s" width="130"/>' % (c, t("*537"))]
    return out


def reset_rows(names):
    out = [heading("*538"), '<HorizontalLayout height="30" childpadding="8">']
    for k, name in enumerate(names, 1):
        out.append('<Button name="%s" text="%s" width="120"/>' % (name, t("*%d" % (538 + k))))
    return out + ['</HorizontalLayout>']


def advanced(c, f):
    out = ['<HorizontalLayout childpadding="28" inset="0,4,0,0">',
           '<VerticalLayout width="430" childpadding="6">'] + dpi_rows(c, f) + ['</VerticalLayout>',
           '<VerticalLayout childpadding="6">']
    out += pointer_rows(c)
    out += ['<Control height="4"/>'] + reset_rows(f["reset"])
    # Only the M72 holds button switches; the M41 and M43 have no such setting.
    options = []
    if f["key_switch"]:
        out += ['<Control height="4"/>', heading("*547")]
        options = [("result_back_key_switch_led", "*548"), ("result_middle_key_switch_mode", "*549"),
                   ("result_cpi_key_switch_mode", "*550"), ("result_cpi+_key_switch_mode", "*551"),
                   ("result_cpi-_key_switch_mode", "*552"), ("result_back_key_switch_mode", "*553"),
                   ("result_forward_key_switch_mode", "*554"), ("result_gun_key_switch_mode", "*555")]
        options = [("%s_%s" % (name, c), text) for name, text in options]
    for i in range(0, len(options), 2):
        out.append('<HorizontalLayout height="24" childpadding="10">')
        for name, text in options[i:i + 2]:
            out.append('<CheckBox name="%s" text="%s" width="260"/>' % (name, t(text)))
        out.append('</HorizontalLayout>')
    out += ['</VerticalLayout>', '</HorizontalLayout>']
    return out


def lighting(c, f):
    out = ['<VerticalLayout childpadding="8" inset="0,4,0,0">', heading("*542")]
    modes = f["led_modes"]
    for i in range(0, len(modes), 4):
        out.append('<HorizontalLayout height="32" childpadding="8">')
        for name, text, data in modes[i:i + 4]:
            extra = ' userdata="%s"' % data if data else ""
            out.append('<Option name="%s" group="led_mode_%s" text="%s" width="170"%s/>'
                       % (name, c, t(text), extra))
        out.append('</HorizontalLayout>')
    out += [heading("*543"), '<HorizontalLayout height="32" childpadding="8">',
            '<Option name="result_LED_light_all_%s" group="led_light_%s" text="%s" width="120"/>' % (c, c, t("*544")),
            '<Option name="result_LED_light_half_%s" group="led_light_%s" text="%s" width="120"/>' % (c, c, t("*545")),
            '</HorizontalLayout>', heading("*546"),
            '<Slider name="result_mode_speed_%s" min="0" max="10" width="300" padding="0,2,0,2"/>' % c,
            '</VerticalLayout>']
    return out


def fire(c):
    out = ['<VerticalLayout childpadding="8" inset="0,4,0,0">', heading("*524")]
    for k in range(1, 4):
        out += ['<HorizontalLayout height="30" childpadding="10">',
                '<Label text="%s" textcolor="%s" width="110"/>' % (t("*%d" % (121 + k)), TEXT),
                '<CheckBox name="result_fire_continue%d_%s" text="%s" width="150" padding="0,4,0,4"/>'
                % (k, c, t("*556")),
                label("*557", 80),
                '<Edit name="result_fire_count%d_%s" numberonly="true" maxchar="2" width="60"/>' % (k, c),
                label("*558", 140),
                '<Edit name="result_fire_time%d_%s" numberonly="true" maxchar="4" width="80"/>' % (k, c),
                '</HorizontalLayout>']
    out += ['<Container><FireMacroSettingPage_%s/></Container>' % c, '</VerticalLayout>']
    return out


def page(c, f):
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           '<!-- The %s settings page. Written by tools/make_mouse_pages.py: edit that, not this. -->' % c,
           '<Window>', '<Include source="XML\\Styles.xml"/>',
           '<VerticalLayout name="device_Mouse_%s_page" inset="16,10,16,10" childpadding="10" '
           'disabledcover="#80E8E8E8">' % c]
    out += tabs(c, f)
    out += ['<HorizontalLayout childpadding="16">']
    out += picture(c)
    out += ['<TabLayout name="Setting_switch_%s">' % c]
    out += key_grid(c, f)
    out += ['<Container><MacroSettingFolderPage_%s/></Container>' % c]
    out += advanced(c, f)
    if f["strip"]:
        out += ['<Container><UartLedSettingPage_%s/></Container>' % c]
    out += lighting(c, f)
    out += fire(c)
    out += ['</TabLayout>', '</HorizontalLayout>', '</VerticalLayout>', '</Window>']
    return out


# ---- the M20 series ----

M20_FAMILIES = {
    "M20": dict(keys=8, max_dpi=12000, min_levels=2, report_rate=False, fire_tab=True, brightness=True,
                speed=True, special_keys=True),
    "M20_Driver": dict(keys=8, max_dpi=12000, min_levels=2, report_rate=False, fire_tab=False,
                       brightness=False, speed=False, special_keys=False),
}

M20_LED_MODES = [("result_LED_mode_rainbow", "*573"), ("result_LED_mode_random_leisure", "*623"),
                 ("result_LED_mode_random_sleep", "*624"), ("result_LED_mode_random_sport", "*625"),
                 ("result_LED_mode_DPI_color_breath", "*571"), ("result_LED_mode_DPI_light_on", "*626"),
                 ("result_LED_mode_off", "*570")]


def m20_tabs(c, f):
    out = ['<HorizontalLayout height="34" childpadding="4">']
    for k in (1, 2):
        out.append('<Button name="profile%d_%s" text="%s" width="92" %s/>' % (k, c, t("*%d" % (118 + k)), TAB))
    out.append('<Button name="profile_%s" text="%s" width="92" visible="false" %s/>' % (c, t("*119"), TAB))
    for name, text in (("macro_manager", "*521"), ("advanced_Settings", "*522"), ("led_Settings", "*523")):
        out.append('<Button name="%s_%s" text="%s" width="120" %s/>' % (name, c, t(text), TAB))
    if f["fire_tab"]:
        out.append('<Button name="fire_macro_Settings_%s" text="%s" width="120" %s/>' % (c, t("*524"), TAB))
    out.append('<Control/>')
    # As wide as "write to the mouse" in the language shown; the row's stretch gives way.
    out.append('<Button name="write_data_%s" text="%s" autocalcwidth="true" textpadding="12,0,12,0" '
               'padding="0,2,0,2"/>' % (c, t("*620")))
    for name, text in (("save_data", "*525"), ("import_data", "*526")):
        out.append('<Button name="%s_%s" text="%s" width="84" padding="0,2,0,2"/>' % (name, c, t(text)))
    out.append('<Button name="web_data_%s" text="%s" visible="false" width="84" padding="0,2,0,2"/>'
               % (c, t("*527")))
    out.append('</HorizontalLayout>')
    return out


def check_rows(names_and_texts, width=260):
    out = []
    for i in range(0, len(names_and_texts), 2):
        out.append('<HorizontalLayout height="24" childpadding="10">')
        for name, text in names_and_texts[i:i + 2]:
            out.append('<CheckBox name="%s" text="%s" width="%d"/>' % (name, t(text), width))
        out.append('</HorizontalLayout>')
    return out


def m20_keys(c, f):
    """The key grid, with the press types and special keys beside it."""
    out = ['<HorizontalLayout childpadding="24">']
    # The grid's own column, not centred in the section: the press types stand beside it.
    grid = [line.replace('width="450"', 'width="320"') for line in key_grid(c, f)[3:-3]]
    out += ['<VerticalLayout width="390" childpadding="8" inset="0,4,0,0">'] + grid + ['</VerticalLayout>']
    out += ['<VerticalLayout childpadding="6" inset="0,4,0,0">', heading("*629")]
    out += check_rows([("result_middle_key_switch_pro_%s" % c, "*630"), ("result_cpi_key_switch_pro_%s" % c, "*631"),
                       ("result_gun_key_switch_pro_%s" % c, "*632")], 240)
    if f["special_keys"]:
        out += ['<Control height="6"/>', heading("*633")]
        out += check_rows([("result_B4CPI_On_Off_%s" % c, "*634"), ("result_LCPI_On_Off_%s" % c, "*635"),
                           ("result_FireFn_On_Off_%s" % c, "*636"), ("result_SaveKey_On_Off_%s" % c, "*637")], 240)
    out += ['</VerticalLayout>', '</HorizontalLayout>']
    return out


def m20_advanced(c, f):
    out = ['<HorizontalLayout childpadding="28" inset="0,4,0,0">',
           '<VerticalLayout width="430" childpadding="6">'] + dpi_rows(c, f)
    out += ['</VerticalLayout>', '<VerticalLayout childpadding="6">']
    out += pointer_rows(c)
    out += ['<Control height="4"/>'] + reset_rows(["reset_data_%s_%d" % (c, k) for k in (1, 2, 3)])
    out += ['<Control height="4"/>', heading("*621"), '<HorizontalLayout height="30" childpadding="10">',
            '<CheckBox name="result_fire_continue_%s" text="%s" width="120" padding="0,4,0,4"/>' % (c, t("*556")),
            label("*557", 60),
            '<Edit name="result_fire_count_%s" numberonly="true" maxchar="3" width="56"/>' % c,
            label("*622", 80),
            '<Edit name="result_fire_time_%s" numberonly="true" maxchar="3" width="56"/>' % c,
            '</HorizontalLayout>', '</VerticalLayout>', '</HorizontalLayout>']
    return out


def m20_lighting(c, f):
    out = ['<VerticalLayout childpadding="8" inset="0,4,0,0">', heading("*116"),
           '<HorizontalLayout height="32" childpadding="8">',
           '<Option name="result_LED_status_on_%s" group="led_status_%s" text="%s" width="140"/>' % (c, c, t("*627")),
           '<Option name="result_LED_status_off_%s" group="led_status_%s" text="%s" width="140"/>' % (c, c, t("*628")),
           '</HorizontalLayout>', heading("*542")]
    for i in range(0, len(M20_LED_MODES), 4):
        out.append('<HorizontalLayout height="32" childpadding="8">')
        for base, text in M20_LED_MODES[i:i + 4]:
            out.append('<Option name="%s_%s" group="led_mode_%s" text="%s" width="180"/>' % (base, c, c, t(text)))
        out.append('</HorizontalLayout>')
    if f["brightness"]:
        out += [heading("*543"), '<HorizontalLayout height="32" childpadding="8">',
                '<Option name="result_LED_light_all_%s" group="led_light_%s" text="%s" width="120"/>'
                % (c, c, t("*544")),
                '<Option name="result_LED_light_half_%s" group="led_light_%s" text="%s" width="120"/>'
                % (c, c, t("*545")),
                '</HorizontalLayout>']
    if f["speed"]:
        out += [heading("*546"),
                '<Slider name="result_mode_speed_%s" min="0" max="10" width="300" padding="0,2,0,2"/>' % c]
    out += ['</VerticalLayout>']
    return out


def m20_page(c, f):
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           '<!-- The %s settings page. Written by tools/make_mouse_pages.py: edit that, not this. -->' % c,
           '<Window>', '<Include source="XML\\Styles.xml"/>',
           '<VerticalLayout name="device_Mouse_%s_page" inset="16,10,16,10" childpadding="10">' % c]
    out += m20_tabs(c, f)
    out += ['<HorizontalLayout childpadding="16">']
    out += picture(c)
    out += ['<TabLayout name="Setting_switch_%s">' % c]
    out += m20_keys(c, f)
    out += ['<Container><MacroSettingFolderPage_%s/></Container>' % c]
    out += m20_advanced(c, f)
    out += m20_lighting(c, f)
    if f["fire_tab"]:
        out += ['<Container><FireMacroSettingPage_%s/></Container>' % c]
    out += ['</TabLayout>', '</HorizontalLayout>', '</VerticalLayout>', '</Window>']
    return out


def indent(lines):
    depth, result = 0, []
    for line in lines:
        closing = line.startswith("</")
        if closing:
            depth -= 1
        result.append("  " * max(depth, 0) + line)
        opens = line.startswith("<") and not line.startswith(("<?", "<!--", "</")) and not line.endswith("/>")
        if opens and "</" not in line:
            depth += 1
    return "\n".join(result) + "\n"


def main():
    for code, family in FAMILIES.items():
        path = os.path.join(OUT, "MousePage_%s.xml" % code)
        with open(path, "w", encoding="utf-8") as out:
            out.write(indent(page(code, family)))
    for code, family in M20_FAMILIES.items():
        path = os.path.join(OUT, "MousePage_%s.xml" % code)
        with open(path, "w", encoding="utf-8") as out:
            out.write(indent(m20_page(code, family)))
    print("mouse pages written to", os.path.relpath(OUT, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
