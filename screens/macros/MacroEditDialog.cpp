/*
 * Runs the macro screens' small modal dialog for every family. run creates a self-deleting dialog
 * that points at an Outcome on the caller's stack. InitWindow hides every mode control and shows
 * only those of the edit mode. Notify clamps numeric edits as the user types and, on OK, copies
 * the edits and the combo selection into the Outcome before closing with 1. The public Show and
 * Confirm calls turn that Outcome into optional results, refusing a cancel or a malformed entry.
 * In mode 3 a keyboard hook lives from InitWindow until OK or cancel, and each released key
 * overwrites the captured one.
 */
#include "screens/macros/MacroEditDialog.h"

#include <algorithm>
#include <charconv>

#include "keys/KeyCodes.h"
#include "macros/MacroRecorder.h"
#include "ui/Combo.h"
#include "ui/Edit.h"

namespace {

// Strict parse: ok only when the whole text is a number, so "12a", " 5" and "" all fail. An
// out-of-range number still counts as ok and saturates, so "99999999999" gives 2147483647, which
// the later clamps bring into range.
int toInt(const std::string& text, bool& ok) {
    int value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    ok = ec == std::errc() && ptr == end;
    if (ec == std::errc::result_out_of_range)
        value = text.starts_with('-') ? -2147483647 : 2147483647, ok = true;
    return value;
}

// Maps a single modifier bit to its display name; any bit other than 1, 2, 4 or 8 falls to "RWin".
const char* modifierName(int bit) {
    switch (bit) {
        case 1:
            return "Control";
        case 2:
            return "Shift";
        case 4:
            return "Alt";
        case 8:
            return "LWin";
        default:
            return "RWin";
    }
}

}  // namespace

MacroEditDialog::MacroEditDialog(Family family, int editMode, platform::InputHooks* hooks)
    : m_traits(macroScreenTraits(family)), m_editMode(editMode), m_hooks(hooks) {}

MacroEditDialog::~MacroEditDialog() = default;

std::string MacroEditDialog::GetWindowClassName() const {
    return m_traits.name("MacroEdit");
}

std::string MacroEditDialog::GetSkinFile() const {
    return "XML\\" + m_traits.name("MacroEdit") + ".xml";
}

// FindControl is not const, hence the cast; the base name gets the family's suffix through
// m_traits.
ui::CControlUI* MacroEditDialog::control(std::string_view base) const {
    return const_cast<ui::CPaintManagerUI&>(m_pm).FindControl(m_traits.name(base));
}

// The Outcome outlives the dialog, which deletes itself on close, so only this local copy is read
// afterwards. A failed Create returns the default Outcome with ok false.
MacroEditDialog::Outcome MacroEditDialog::run(ui::WindowImplBase* owner, Family family, int editMode,
                                              platform::InputHooks* hooks) {
    Outcome outcome;
    auto* dialog = new MacroEditDialog(family, editMode, hooks);
    dialog->m_outcome = &outcome;
    if (!dialog->Create(owner, dialog->GetWindowClassName(), ui::kStylePopup | ui::kStyleToolWindow,
                        {0, 0, 0, 0})) {
        delete dialog;
        return outcome;
    }
    // The dialog deletes itself when it closes; it fills `outcome` on OK before that.
    outcome.ok = dialog->ShowModal() == 1 && outcome.ok;
    return outcome;
}

void MacroEditDialog::InitWindow() {
    ResizeToSkinSize();
    CenterWindow();
    // Every mode starts from the same layout and shows only what it asks for.
    static constexpr std::string_view kModeControls[] = {"result_value",    "result_value2",
                                                         "waring_messgae",  "x_value_message",
                                                         "y_value_message", "result_mouse_combo"};
    // Hides every mode control first, so a layout's default visibility never leaks into another
    // mode.
    for (std::string_view base : kModeControls)
        if (ui::CControlUI* c = control(base))
            c->SetVisible(false);
    // Returns the control, or null when the layout lacks it, so callers can cast it.
    auto show = [&](std::string_view base) {
        ui::CControlUI* c = control(base);
        if (c)
            c->SetVisible(true);
        return c;
    };
    auto* value = dynamic_cast<ui::CEditUI*>(control("result_value"));
    auto* value2 = dynamic_cast<ui::CEditUI*>(control("result_value2"));
    switch (m_editMode) {
        case 0:
        case 1:
            show("result_value");
            if (value) {
                value->SetMaxChar(m_traits.nameLength);
                value->SetFocus();
            }
            break;
        case 2:
            show("waring_messgae");
            break;
        case 3:
            show("result_value");
            if (value)
                value->SetReadOnly(true);
            // Without hooks the key mode shows a read-only, empty field and OK yields no key.
            if (m_hooks)
                m_keyHook = m_hooks->installKeyboardHook([this](const platform::KeyboardInput& in) {
                    // Only releases are taken, so holding a key neither repeats nor fires before
                    // the user lets go.
                    if (in.message == platform::input_message::kKeyUp ||
                        in.message == platform::input_message::kSysKeyUp)
                        onKeyReleased(in.vk);
                });
            break;
        case 5:
            show("result_value");
            show("result_value2");
            show("x_value_message");
            show("y_value_message");
            break;
        case 6:
            show("result_value");
            if (value)
                value->SetNumberOnly(true);
            break;
        case 7:
            show("result_value");
            show("x_value_message");
            break;
        case 8:
            show("result_value2");
            show("y_value_message");
            break;
        case 9:
            if (auto* combo = dynamic_cast<ui::CComboUI*>(show("result_mouse_combo")))
                combo->SelectItem(0, false, false);
            break;
        default:
            break;
    }
    (void)value2;
}

// Modifier keys are stored as their bit with special set, so the caller builds a modifier event;
// other keys are stored as the device key code. Each release replaces the previous one, so the
// last key released before OK wins.
void MacroEditDialog::onKeyReleased(uint32_t vk) {
    CapturedKey key;
    if (int bit = modifierBitOfVirtualKey(vk)) {
        key = {static_cast<uint8_t>(bit), true, modifierName(bit)};
    } else {
        const uint8_t code = VirtualKeyToKeyCode(vk);
        key = {code, false, KeyCodeName(code)};
    }
    if (ui::CControlUI* c = control("result_value"))
        c->SetText(key.name);
    if (ui::CControlUI* c = control("result_value2"))
        c->SetText(key.special ? "Special" : "");
    m_outcome->key = key;
}

// Empty text and a lone "-" are left alone so a number can be typed. Unparsable text is also left
// alone. Otherwise "300" with bounds -128..127 becomes "127", and "-500" becomes "-128".
void MacroEditDialog::clampEdit(ui::CControlUI* edit, int low, int high) {
    if (!edit)
        return;
    bool ok = false;
    const std::string text = edit->GetText();
    if (text.empty() || text == "-")
        return;  // the user is still typing
    const int value = toInt(text, ok);
    if (!ok)
        return;
    if (value > high)
        edit->SetText(std::to_string(high));
    else if (value < low)
        edit->SetText(std::to_string(low));
}

void MacroEditDialog::Notify(ui::TNotifyUI& msg) {
    if (!msg.pSender)
        return;
    const std::string& name = msg.pSender->GetName();
    if (msg.sType == "textchanged") {
        // Clamps whichever edit sent the change, by the mode's range; the other modes accept any
        // text.
        if (m_editMode == 5 || m_editMode == 7 || m_editMode == 8)
            clampEdit(msg.pSender, -128, 127);
        else if (m_editMode == 6)
            clampEdit(msg.pSender, 0, m_traits.delayDialogMax);
        return;
    }
    if (msg.sType != "click")
        return;
    // Outcome fields are copied only on OK; a cancel leaves ok false and the defaults in place.
    if (name == m_traits.name("btn_ok")) {
        m_outcome->ok = true;
        if (ui::CControlUI* c = control("result_value"))
            m_outcome->text = c->GetText();
        if (ui::CControlUI* c = control("result_value2"))
            m_outcome->text2 = c->GetText();
        if (auto* combo = dynamic_cast<ui::CComboUI*>(control("result_mouse_combo")))
            m_outcome->comboIndex = combo->GetCurSel();
        // The hook is released before Close, so no key arrives after the Outcome is filled.
        m_keyHook.reset();
        Close(1);
    } else if (name == m_traits.name("btn_cancel") || name == m_traits.name("btn_colse")) {
        m_keyHook.reset();
        Close(2);
    }
}

std::optional<std::string> MacroEditDialog::ShowForText(ui::WindowImplBase* owner, Family family,
                                                        int editMode) {
    Outcome o = run(owner, family, editMode, nullptr);
    if (!o.ok)
        return std::nullopt;
    return o.text;
}

bool MacroEditDialog::Confirm(ui::WindowImplBase* owner, Family family) {
    return run(owner, family, 2, nullptr).ok;
}

std::optional<MacroEditDialog::CapturedKey> MacroEditDialog::ShowForKey(ui::WindowImplBase* owner,
                                                                        Family family,
                                                                        platform::InputHooks& hooks) {
    Outcome o = run(owner, family, 3, &hooks);
    // Also empty when OK was pressed without any key release, as key.name then stays empty.
    if (!o.ok || o.key.name.empty())
        return std::nullopt;  // OK without a key pressed changes nothing
    return o.key;
}

std::optional<MacroEditDialog::Values> MacroEditDialog::ShowForValues(ui::WindowImplBase* owner,
                                                                      Family family, int editMode) {
    Outcome o = run(owner, family, editMode, nullptr);
    if (!o.ok)
        return std::nullopt;
    const MacroScreenTraits& traits = macroScreenTraits(family);
    bool okX = false, okY = false;
    Values v;
    // Mode 8 shows only result_value2, so its single value comes from text2; modes 6 and 7 read
    // result_value. In every mode but 5, y stays 0.
    v.x = toInt(editMode == 8 ? o.text2 : o.text, okX);
    if (editMode == 5)
        v.y = toInt(o.text2, okY);
    if (!okX || (editMode == 5 && !okY))
        return std::nullopt;  // an empty or malformed entry is no answer
    // Clamps again because the live clamp can leave unclamped text, such as "-"; here that text
    // fails to parse.
    if (editMode == 6)
        v.x = std::clamp(v.x, 0, traits.delayDialogMax);
    else
        v.x = std::clamp(v.x, -128, 127), v.y = std::clamp(v.y, -128, 127);
    return v;
}

std::optional<int> MacroEditDialog::ShowForButton(ui::WindowImplBase* owner, Family family) {
    Outcome o = run(owner, family, 9, nullptr);
    // Only the three combo entries 0..2 count; no selection (-1) is refused.
    if (!o.ok || o.comboIndex < 0 || o.comboIndex > 2)
        return std::nullopt;
    return o.comboIndex;
}
