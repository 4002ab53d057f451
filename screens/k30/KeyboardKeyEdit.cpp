// The keyboard key assignment dialog. Sections: opening, tabs and the key hook, the FN list,
// closing and applying.
#include "screens/k30/KeyboardKeyEdit.h"

#include <charconv>

#include "keys/KeyCodes.h"
#include "keys/KeyboardKeyRecord.h"
#include "sessions/k30/K30Store.h"
#include "ui/TextTable.h"

namespace {

constexpr const char* kModifierBoxes[] = {"ctrl_check", "alt_check", "shift_check", "win_check"};
// Index-matched with kModifierBoxes and with the Ctrl, Alt, Shift, Win order of m_modifiers.
constexpr uint8_t kModifierBits[] = {modifier_bit::kCtrl, modifier_bit::kAlt, modifier_bit::kShift,
                                     modifier_bit::kWin};

}  // namespace

KeyEdit::KeyEdit(ui::WindowImplBase* parent, KeyboardKeyRecord* record, K30Store& store,
                 const KeyboardDialogServices& services)
    : m_parent(parent), m_record(record), m_store(store), m_services(services) {}

KeyEdit::~KeyEdit() = default;

bool ShowKeyboardKeyEdit(ui::WindowImplBase* parent, K30Store& store, KeyboardKeyRecord& record,
                         KeyEditOpening opening, const KeyboardDialogServices& services) {
    auto* dialog = new KeyEdit(parent, &record, store, services);
    // Must come before Create, because InitWindow reads m_fnLayer.
    if (opening == KeyEditOpening::FnLayer)
        dialog->openForFnLayer();
    if (!dialog->Create(parent, "KeyEdit", ui::kStylePopup | ui::kStyleToolWindow, {0, 0, 0, 0})) {
        delete dialog;
        return false;
    }
    // The dialog deletes itself when it closes; the record has been changed by then.
    return dialog->ShowModal() == 1;
}

// ---- opening ----

void KeyEdit::BindControls() {
    m_currentValue = Bind<ui::CControlUI>("current_value");
    m_keyTab = Bind<ui::COptionUI>("key_setting");
    m_macroTab = Bind<ui::COptionUI>("macro_setting");
    m_multimediaTab = Bind<ui::COptionUI>("multimedia_setting");
    m_keyValue = Bind<ui::CControlUI>("result_key_value");
    m_keyPanel = BindOptional<ui::CControlUI>("key_check_layout");
    m_macros = Bind<ui::CListUI>("result_macro_value");
    m_multimedia = Bind<ui::CListUI>("result_mulitmedia_value");
    m_fnList = Bind<ui::CListUI>("FN_key_setting");
    for (size_t i = 0; i < m_modifiers.size(); ++i)
        m_modifiers[i] = Bind<ui::CCheckBoxUI>(kModifierBoxes[i]);
    Bind<ui::CButtonUI>("btn_ok");
    Bind<ui::CButtonUI>("btn_reset");
    Bind<ui::CButtonUI>("btn_cancel");
    Bind<ui::CButtonUI>("btn_colse");
}

void KeyEdit::InitWindow() {
    // The window system scales layouts to 150 % on very wide screens; the skin size is taken
    // at that scale before centring over the page.
    ResizeToSkinSize();
    CenterWindow();
    // Each item's tag holds a raw pointer into store.macroLibrary, which applyMacro casts back.
    for (const auto& macro : m_store.macroLibrary) {
        auto* item = new ui::CListLabelElementUI;
        item->SetText(macro->name);
        item->SetTag(reinterpret_cast<uintptr_t>(macro.get()));
        m_macros->Add(item);
    }
    m_fnList->SetVisible(m_fnLayer);
    if (m_fnLayer) {
        // editFnKey(0) replaces m_record with the current profile's first FN record, so the
        // caller's record is no longer the one edited.
        m_fnList->SelectItem(0, false, false);
        editFnKey(0);
    }
    refreshCurrentValue();
    // The tab the layout selects is shown; the key tab brings its hook with it.
    const int first = m_macroTab->IsSelected() ? 1 : m_multimediaTab->IsSelected() ? 2 : 0;
    // When neither the macro nor the multimedia tab is selected, the key tab is ticked so the tabs
    // agree with state 0.
    if (first == 0)
        m_keyTab->Selected(true, false);
    showTab(first);
}

void KeyEdit::refreshCurrentValue() {
    // With no record the label is left empty.
    m_currentValue->SetText(m_record ? KeyboardKeyText(*m_record) : "");
}

// ---- tabs and the key hook ----

void KeyEdit::showTab(int state) {
    m_state = state;
    m_keyValue->SetVisible(state == 0);
    if (m_keyPanel)
        m_keyPanel->SetVisible(state == 0);
    for (ui::CCheckBoxUI* box : m_modifiers)
        box->SetVisible(state == 0);
    m_macros->SetVisible(state == 1);
    m_multimedia->SetVisible(state == 2);
    m_hook.reset();  // an earlier hook goes first
    if (state != 0)
        return;
    // Each visit to the key tab starts an empty capture, so a key caught on an earlier visit is
    // dropped.
    m_capture = KeyCapture(true);
    m_keyValue->SetText("");
    platform::InputHooks& hooks = m_services.hooks ? *m_services.hooks : platform::systemInputHooks();
    // The hook is dropped whenever the tab changes and in finish, so only the key tab receives
    // keys.
    m_hook = hooks.installKeyboardHook([this](const platform::KeyboardInput& input) { onKey(input); });
}

void KeyEdit::onKey(const platform::KeyboardInput& input) {
    platform::Clock& clock = m_services.clock ? *m_services.clock : platform::systemClock();
    if (!m_capture.onKey(input, clock.nowMs()))
        return;
    // A two-key chord sets state 4; a later single key sets it back to 0.
    m_state = m_capture.isChord() ? 4 : 0;
    m_keyValue->SetText(capturedText(tickedModifiers()));
}

// The box being clicked counts with its check inverted, because its click arrives before it
// toggles. With Ctrl ticked and Alt clicked, Ctrl (true != false) and Alt (false != true) both
// count; clicking the ticked Ctrl instead drops it (true != true is false).
uint8_t KeyEdit::tickedModifiers(const ui::CCheckBoxUI* toggling) const {
    uint8_t bits = 0;
    for (size_t i = 0; i < m_modifiers.size(); ++i)
        if (m_modifiers[i]->GetCheck() != (m_modifiers[i] == toggling))
            bits |= kModifierBits[i];
    return bits;
}

std::string KeyEdit::capturedText(uint8_t modifiers) const {
    const uint32_t code = m_capture.code();
    if (modifiers) {
        // A modifier combination holds one key: the last one pressed.
        std::string text = keyboardCombinationText(static_cast<uint8_t>(0x80 | modifiers),
                                                   static_cast<uint8_t>(code & 0xFF));
        // With no key captured yet, the trailing '+' is removed so only the modifiers show.
        if ((code & 0xFF) == 0 && text.ends_with('+'))
            text.pop_back();
        return text;
    }
    // A chord keeps the first key in the high byte and the second in the low byte.
    if (m_state == 4)
        return keyboardCombinationText(static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code & 0xFF));
    return code ? KeyCodeName(static_cast<uint8_t>(code)) : "";
}

// ---- the FN list ----

void KeyEdit::editFnKey(int index) {
    // Any profile other than 1 edits profile 0's FN map.
    const int profile = m_store.currentProfile == 1 ? 1 : 0;
    // If the name is missing, m_record stays on the previously edited key.
    auto found = m_store.fnMaps[static_cast<size_t>(profile)].find(K30Store::fnName(index));
    if (found != m_store.fnMaps[static_cast<size_t>(profile)].end())
        m_record = &found->second;
    refreshCurrentValue();
}

void KeyEdit::Notify(ui::TNotifyUI& msg) {
    ui::CControlUI* sender = msg.pSender;
    // After finish, late notifications are ignored.
    if (!sender || m_finished)
        return;
    const std::string& name = sender->GetName();
    if (msg.sType == "click") {
        if (sender == m_keyTab)
            showTab(0);
        else if (sender == m_macroTab)
            showTab(1);
        else if (sender == m_multimediaTab)
            showTab(2);
        else if (name == "btn_ok")
            finish(1);
        else if (name == "btn_reset") {
            // State 3 is set before finish, so apply resets the key to its default.
            m_state = 3;
            finish(1);
        } else if (name == "btn_cancel" || name == "btn_colse")
            finish(2);
        else
            for (ui::CCheckBoxUI* box : m_modifiers)
                // "click" comes before the box toggles: the text follows its new state.
                if (sender == box && m_state != 1 && m_state != 2)
                    m_keyValue->SetText(capturedText(tickedModifiers(box)));
    } else if (msg.sType == "itemselect" && sender == m_fnList) {
        const int index = m_fnList->GetCurSel();
        // A negative selection (none) or an index past the FN keys is ignored.
        if (index >= 0 && index < K30Store::kFnKeys)
            editFnKey(index);
    }
}

bool KeyEdit::OnEscape() {
    // Escape closes as a cancel: result 2 skips apply.
    finish(2);
    return true;
}

// ---- closing and applying ----

void KeyEdit::finish(int result) {
    // The hook goes first, even on a repeated call, so no key arrives while closing.
    m_hook.reset();
    if (m_finished)
        return;
    m_finished = true;
    // apply runs before Close, so the record holds the new values when ShowModal returns.
    if (result == 1)
        apply();
    Close(result);
}

void KeyEdit::apply() {
    // With no record, only the tables are rebuilt.
    if (m_record) {
        KeyboardKeyRecord& key = *m_record;
        const uint32_t code = m_capture.code();
        const uint8_t modifiers = tickedModifiers();
        switch (m_state) {
            case 0:
            case 4:
                // Ticked boxes take precedence over a chord: only the low byte of the capture is
                // stored, under the modifiers.
                if (modifiers) {
                    m_store.enterCombination(key, capturedText(modifiers),
                                             keyboardCombinationWithModifiers(modifiers, code & 0xFF));
                    return;
                }
                if (m_state == 4) {
                    m_store.enterCombination(key, capturedText(0), static_cast<uint16_t>(code));
                    return;
                }
                if (code != 0) {  // nothing captured: the key stays as it is
                    key.kind = KeyboardKeyRecord::kKey;
                    key.code = code;
                    key.macro = nullptr;
                    key.displayText = KeyCodeName(static_cast<uint8_t>(code));
                }
                break;
            case 1:
                applyMacro();
                break;
            case 2:
                // With no multimedia item selected, the key is left unchanged.
                if (ui::CControlUI* item = m_multimedia->GetItemAt(m_multimedia->GetCurSel())) {
                    const std::string data = item->GetUserData();
                    uint32_t value = 0;
                    // The item's user data must start with a decimal number; otherwise the key
                    // keeps its old assignment.
                    if (std::from_chars(data.data(), data.data() + data.size(), value).ec == std::errc()) {
                        key.kind = KeyboardKeyRecord::kMultimedia;
                        key.code = value;
                        key.macro = nullptr;
                        key.displayText = item->GetText();
                    }
                }
                break;
            case 3:
                key.kind = KeyboardKeyRecord::kKey;
                key.code = key.defaultCode;
                key.macro = nullptr;
                key.displayText = key.defaultText;
                break;
            // State -1 (no tab ever chosen) changes nothing.
            default:
                break;
        }
    }
    // Runs after every confirmation, including unchanged keys and refused macros, so the tables
    // always match all keys.
    m_store.rebuildTables();
}

void KeyEdit::applyMacro() {
    ui::CControlUI* item = m_macros->GetItemAt(m_macros->GetCurSel());
    if (!item)
        return;
    const auto* macro = reinterpret_cast<const MacroRecord*>(item->GetTag());
    // No slot means the slot table is full: the refusal message is shown, the key stays as it was,
    // and apply still rebuilds the tables.
    const std::optional<int> slot = m_store.findOrAddMacro(*macro);
    if (!slot) {
        if (m_services.showMessage)
            m_services.showMessage(this, ui::Text("*080"));
        return;
    }
    KeyboardKeyRecord& key = *m_record;
    key.kind = KeyboardKeyRecord::kMacro;
    // Both the code and key.macro come from the slot table, not from the library entry picked in
    // the list.
    key.code = keyboardMacroSlotCode(*slot);
    key.macro = m_store.macroSlots[static_cast<size_t>(*slot)].get();
    key.displayText = macro->name;
}
