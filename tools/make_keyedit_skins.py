#!/usr/bin/env python3
"""Writes the key assignment dialog and fire key editor layouts of the mouse families
(res/Skin/XML/KeyEdit_<family>.xml, FireKeyEdit_<family>.xml). The list items carry their
list values as user data; running this again after a change keeps the five dialogs alike."""
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
XML = ROOT / "res" / "Skin" / "XML"


def four(kind, p1=0, p2=0, p3=0):
    return kind << 24 | p1 << 16 | p2 << 8 | p3


def three(kind, p1=0, p2=0):
    return kind << 16 | p1 << 8 | p2


MOUSE = [(0x0100, "054"), (0x0200, "055"), (0x0400, "056"), (0x0800, "079"), (0x1000, "078")]
MULTIMEDIA = [(0x00B5, "019"), (0x00B6, "020"), (0x00B7, "021"), (0x00CD, "022"), (0x00E2, "023"),
              (0x00E9, "024"), (0x00EA, "025"), (0x0183, "026")]
WEB = [(0x0221, "030"), (0x0223, "031"), (0x0224, "032"), (0x0225, "033"), (0x0226, "034"),
       (0x0227, "035"), (0x022A, "036")]
PC = [(0x018A, "027"), (0x0192, "028"), (0x0194, "029")]


def special_four(family):
    items = [(four(0), "095"), (four(9, 0), "089"), (four(9, 1), "090"), (four(9, 2), "091"),
             (four(8, 0), "092"), (four(8, 1), "129"), (four(4, 1), "119"), (four(4, 2), "120")]
    if family in ("M41", "M43"):
        items.append((four(4, 3), "121"))
    items += [(four(5), "093"), (four(14), "094"), (four(12), "128"), (four(10, 0), "125"),
              (four(10, 1), "126"), (four(7, 0x80), "115"), (four(7, 0x81), "116")]
    if family == "M41":
        items.append((four(7, 0x82), "127"))
    items += [(four(2, 8, 0x07, 0), "099"), ("FireKey", "122"), ("FireKey", "123"), ("FireKey", "124"),
              ("BuiltInLeftClick", "130")]
    return items


SPECIAL_THREE = [(three(0), "095"), (three(5), "089"), (three(7), "090"), (three(8), "091"),
                 (three(9), "092"), (three(10), "093"), (three(16), "094"), (three(15), "096"),
                 (three(6, 0x00, 0xF0), "097"), (three(13), "098"), (three(2, 8, 0x07), "099")]

# Three-byte gun presets bind the first fire buffer of each preset.
GUNS_THREE = [(three(12, b), t) for b, t in ((1, "100"), (2, "101"), (3, "102"), (4, "103"), (5, "104"),
                                             (6, "105"), (8, "106"))]
GUNS_FOUR = [(p, "%03d" % (100 + p)) for p in range(7)]


def items(values, tag="ListLabelElement"):
    return "\n".join(f'          <{tag} text="%{{*{t}}}" userdata="{v}"/>' for v, t in values)


def option(name, text, selected=False, extra=""):
    sel = ' selected="true"' if selected else ""
    # As wide as its text in the language shown (German and Russian names run long).
    return (f'<Option name="{name}" group="keyedit_tabs" text="%{{*{text}}}" autocalcwidth="true" '
            f'textpadding="10,0,10,0"{sel}{extra}/>')


def key_edit(family, suffix, current, three_byte):
    s = suffix
    multimedia = [(u if three_byte else four(3, u >> 8, u & 0xFF), t) for u, t in MULTIMEDIA]
    web = [(u if three_byte else four(3, u >> 8, u & 0xFF), t) for u, t in WEB]
    pc = [(three(3, u >> 8, u & 0xFF) if three_byte else four(3, u >> 8, u & 0xFF), t) for u, t in PC]
    special = SPECIAL_THREE if three_byte else special_four(family)
    guns = GUNS_THREE if three_byte else GUNS_FOUR
    hint = "462" if three_byte else "461"
    led_tab = ""
    led_result = ""
    if family == "M41":
        led_tab = "\n          " + option("led_switch_setting" + s, "459", extra=f' userdata="{four(7, 0x82)}"')
        effects = "".join(f'<ListLabelElement text="%{{*{470 + i}}}"/>' for i in range(8))
        rows = []
        # Two keys a row: the effect names need a combo of 150 in the longest languages.
        for row in range(4):
            cells = []
            for k in range(1 + 2 * row, 3 + 2 * row):
                cells.append(f'<Label text="%{{*464}} {k}" width="90"/>'
                             f'<Combo name="result_led_switch{s}_{k}" width="150" dropboxsize="0,220">{effects}</Combo>'
                             f'<Control width="20"/>')
            rows.append(f'            <HorizontalLayout height="30" childpadding="6">{"".join(cells)}</HorizontalLayout>')
        led_result = (f'\n        <VerticalLayout name="result_led_switch_value{s}" visible="false" childpadding="6" inset="4,4,4,4">\n'
                      f'          <Text text="%{{*465}}" height="36" textcolor="#FF9AA0A6"/>\n'
                      + "\n".join(rows) + "\n        </VerticalLayout>")
    return f'''<?xml version="1.0" encoding="utf-8"?>
<!-- Key assignment dialog of the {family} family (written by tools/make_keyedit_skins.py).
     List items carry their list values as user data. -->
<Window size="660,500" caption="0,0,0,36">
  <Include source="XML\\Styles.xml"/>
  <Default name="macroname_folder_style" value="normalimage=&quot;&quot; selectedimage=&quot;&quot;"/>
  <VerticalLayout bkimage="file='Image\\window_frame.png' corner='2,2,2,2'" inset="1,1,1,1">
    <HorizontalLayout height="36" bkcolor="#FF171A20" inset="16,0,6,0">
      <Label text="%{{*460}}" font="4" textcolor="#FFE8364A"/>
      <Label name="key_game_mode_element" text="%{{*120}}" width="110" align="right" textcolor="#FF9AA0A6"/>
      <Control name="key_office_mode_element" width="10"/>
      <Button name="btn_colse{s}" width="28" height="24" padding="0,6,0,0" normalimage="file='Image\\caption_close_normal.png'" hotimage="file='Image\\caption_close_hot.png'" pushedimage="file='Image\\caption_close_pushed.png'"/>
    </HorizontalLayout>
    <VerticalLayout bkcolor="#FF0F1115" inset="20,14,20,14" childpadding="10">
      <HorizontalLayout height="24">
        <Label text="%{{*009}}" width="90" textcolor="#FF9AA0A6"/>
        <Label name="{current}" font="1" textcolor="#FFE6E8EB"/>
      </HorizontalLayout>
      <VerticalLayout height="66" childpadding="6">
        <HorizontalLayout height="30" childpadding="6">
          {option("user_defined_setting" + s, "451")}
          {option("base_macro_setting" + s, "452")}
          {option("standard_mouse_keys_setting" + s, "456", selected=True)}
          {option("special_keys_setting" + s, "457")}
          {option("fire_macro_setting" + s, "458")}
        </HorizontalLayout>
        <HorizontalLayout height="30" childpadding="6">
          {option("multimedia_setting" + s, "453")}
          {option("web_setting" + s, "454")}
          {option("pc_setting" + s, "455")}{led_tab}
        </HorizontalLayout>
      </VerticalLayout>
      <VerticalLayout bkcolor="#FF171A20" inset="10,8,10,8">
        <Label name="result_key_value{s}" height="48" font="2" align="center" textcolor="#FFFFFFFF" visible="false"/>
        <VerticalLayout name="check_layout{s}" visible="false" childpadding="8">
          <HorizontalLayout height="24" childpadding="10">
            <CheckBox name="ctrl_check{s}" text="Ctrl" width="90"/>
            <CheckBox name="alt_check{s}" text="Alt" width="90"/>
            <CheckBox name="shift_check{s}" text="Shift" width="90"/>
            <CheckBox name="win_check{s}" text="Win" width="90"/>
          </HorizontalLayout>
          <Text text="%{{*{hint}}}" textcolor="#FF9AA0A6"/>
        </VerticalLayout>
        <TreeView name="result_macro_folder_value{s}" visible="false" vscrollbar="true"/>
        <List name="result_macro_file_value{s}" visible="false" vscrollbar="true"/>
        <List name="result_standard_mouse_keys_value{s}" vscrollbar="true">
{items(MOUSE)}
        </List>
        <List name="result_special_keys_value{s}" visible="false" vscrollbar="true">
{items(special)}
        </List>
        <List name="result_fire_macro_value{s}" visible="false" vscrollbar="true">
{items(guns)}
        </List>
        <List name="result_multimedia_value{s}" visible="false" vscrollbar="true">
{items(multimedia)}
        </List>
        <List name="result_web_value{s}" visible="false" vscrollbar="true">
{items(web)}
        </List>
        <List name="result_pc_value{s}" visible="false" vscrollbar="true">
{items(pc)}
        </List>{led_result}
        <VerticalLayout visible="false">
          <TreeNode name="result_macro_value_sample{s}" height="24"/>
        </VerticalLayout>
      </VerticalLayout>
      <HorizontalLayout height="30" childpadding="10">
        <Button name="btn_reset{s}" text="%{{*463}}"/>
        <Control/>
        <Button name="btn_cancel{s}" text="%{{*307}}"/>
        <Button name="btn_ok{s}" text="%{{*306}}" textcolor="#FFFFFFFF" normalimage="file='Image\\btn_accent_normal.png' corner='5,5,5,5'" hotimage="file='Image\\btn_accent_hot.png' corner='5,5,5,5'" pushedimage="file='Image\\btn_accent_pushed.png' corner='5,5,5,5'"/>
      </HorizontalLayout>
    </VerticalLayout>
  </VerticalLayout>
</Window>
'''


def gun_row(s):
    names = ["gun_AKM", "gun_M16", "gun_M4", "gun_UMP9", "gun_SCAR-L", "gun_556mm_Fire", "gun_762mm_Fire"]
    buttons = "".join(f'<Option name="{n}{s}" group="fire_presets{s}" text="%{{*{100 + i}}}" width="96"/>'
                      for i, n in enumerate(names))
    return f'  <HorizontalLayout height="30" childpadding="6">{buttons}</HorizontalLayout>'


def edit(name, width=70, number=False):
    only = ' numberonly="true"' if number else ""
    return f'<Edit name="{name}" width="{width}" maxchar="6"{only}/>'


def swatch(name):
    return f'<Button name="{name}" width="44" height="24" padding="0,3,0,0" bkcolor="#FF000000" bordercolor="#FF4A5262" bordersize="1" normalimage="" hotimage="" pushedimage=""/>'


def header(cells):
    # Column titles wrap onto a second line where a language needs more than the column.
    return ('  <HorizontalLayout height="48" childpadding="6">'
            + "".join(f'<Label text="{t}" width="{w}" multiline="true" valign="bottom" textcolor="#FF9AA0A6"/>'
                      for t, w in cells)
            + "</HorizontalLayout>")


def fire_edit(family, suffix):
    s = suffix
    rows = []
    if family == "M72":
        rows.append(header([("%{*480}", 70), ("%{*481}", 70), ("%{*482}", 70), ("%{*483}", 90), ("%{*484}", 90),
                            ("%{*485}", 90), ("%{*486}", 50)]))
        rows.append(f'  <HorizontalLayout height="30" childpadding="6">{edit("result_fire_count" + s, number=True)}'
                    f'{edit("result_fire_X_Value" + s)}{edit("result_fire_Y_Value" + s)}'
                    f'{edit("result_fire_X_Adjustment_Value" + s, 90)}{edit("result_fire_Y_Adjustment_Value" + s, 90)}'
                    f'{edit("result_fire_shoot_time_Value" + s, 90, True)}{swatch("result_fire_color" + s)}</HorizontalLayout>')
    elif family in ("M41", "M43"):
        rows.append(header([("%{*488}", 50), ("%{*480}", 70), ("%{*481}", 70), ("%{*482}", 70), ("%{*483}", 90),
                            ("%{*484}", 90), ("%{*485}", 90), ("%{*486}", 50)]))
        for n in (1, 2, 3):
            cells = (f'<Label text="{n}" width="50" align="center" textcolor="#FFE6E8EB"/>'
                     f'{edit(f"result_fire_gun_count{n}{s}", number=True)}{edit(f"result_fire_X_Value{n}{s}")}'
                     f'{edit(f"result_fire_Y_Value{n}{s}")}{edit(f"result_fire_X_Adjustment_Value{n}{s}", 90)}'
                     f'{edit(f"result_fire_Y_Adjustment_Value{n}{s}", 90)}'
                     f'{edit(f"result_fire_shoot_time_Value{n}{s}", 90, True)}{swatch(f"result_fire_color{n}{s}")}')
            name = f' name="fire_stage{n}{s}"' if n > 1 else ""
            rows.append(f'  <HorizontalLayout{name} height="30" childpadding="6">{cells}</HorizontalLayout>')
    else:
        rows.append(header([("%{*488}", 50), ("%{*489}", 60), ("%{*480}", 70), ("%{*490}", 80), ("%{*491}", 100),
                            ("%{*492}", 90), ("%{*486}", 50)]))
        for n in (1, 2, 3):
            cells = (f'<Label text="{n}" width="50" align="center" textcolor="#FFE6E8EB"/>'
                     f'<CheckBox name="fire_stop_check_{n}{s}" width="60"/>'
                     f'{edit(f"result_fire_count{n}{s}", number=True)}{edit(f"result_fire_Y-Axis{n}{s}", 80)}'
                     f'{edit(f"result_fire_Y-Axis_offset{n}{s}", 100)}{edit(f"result_fire_delay_times{n}{s}", 90, True)}'
                     f'{swatch(f"result_fire_color{n}{s}")}')
            name = f' name="fire_stage{n}{s}"' if n > 1 else ""
            rows.append(f'  <HorizontalLayout{name} height="30" childpadding="6">{cells}</HorizontalLayout>')
    keep = ""
    if family != "M20":
        keep = f'\n  <CheckBox name="keep_left_check{s}" text="%{{*487}}" width="260"/>'
    ok, cancel, close = ("btn_ok", "btn_cancel", "closebtn") if family == "M20" else (f"btn_ok{s}", f"btn_cancel{s}", f"closebtn{s}")
    body = "\n".join(rows)
    return f'''<?xml version="1.0" encoding="utf-8"?>
<!-- Fire key editor panel of the {family} family (written by tools/make_keyedit_skins.py).
     Built into the page's window, so it has no Window element of its own. Every accepted
     edit is saved at once: the OK, cancel and close buttons the panel has always had do
     nothing and stay hidden. -->
<VerticalLayout inset="16,12,16,12" childpadding="10" bkcolor="#FF0F1115">
  <Label text="%{{*493}}" height="22" font="1" textcolor="#FFE6E8EB"/>
{gun_row(s)}
{body}{keep}
  <HorizontalLayout height="0" visible="false"><Button name="{ok}"/><Button name="{cancel}"/><Button name="{close}"/></HorizontalLayout>
  <Control/>
</VerticalLayout>
'''


FAMILIES = [("M72", "_M72", "current_value", False), ("M41", "_M41", "current_value", False),
            ("M43", "_M43", "current_value", False), ("M20", "_M20", "current_value_M20", True),
            ("M20_Driver", "_M20_Driver", "current_value_M20_Driver", True)]

for family, suffix, current, three_byte in FAMILIES:
    (XML / f"KeyEdit_{family}.xml").write_text(key_edit(family, suffix, current, three_byte), encoding="utf-8")
for family in ("M72", "M41", "M43", "M20"):
    (XML / f"FireKeyEdit_{family}.xml").write_text(fire_edit(family, "_" + family), encoding="utf-8")
