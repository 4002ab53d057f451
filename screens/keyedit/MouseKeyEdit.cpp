// The mouse key assignment dialog. Sections: opening, tabs and the key hook, input,
// closing.
#include "screens/keyedit/MouseKeyEdit.h"

#include "keys/AssignmentText.h"
#include "ui/Combo.h"
#include "ui/TextTable.h"

namespace {

// Only this message and key pair is acted on in HandleCustomMessage, where it closes the dialog as
// Cancel.
constexpr unsigned kKeyDownMessage = 0x0100;
constexpr uintptr_t kEscape = 0x1B;

// Links a tab's option control, its KeyEditTab and its choice list by base name; the family suffix
// is added when the controls are looked up.
struct TabName {
    const char* option;
    KeyEditTab tab;
    const char* list;  // the tab's choice list, if it is a list tab
};
// bindControls builds m_tabs in this order, and selectedTab returns the first selected, visible
// tab in it.
constexpr TabName kTabNames[] = {
    {"user_defined_setting", KeyEditTab::Keyboard, nullptr},
    {"base_macro_setting", KeyEditTab::Macro, nullptr},
    {"multimedia_setting", KeyEditTab::Multimedia, "result_multimedia_value"},
    {"web_setting", KeyEditTab::Web, "result_web_value"},
    {"pc_setting", KeyEditTab::Pc, "result_pc_value"},
    {"standard_mouse_keys_setting", KeyEditTab::MouseFunction, "result_standard_mouse_keys_value"},
    {"special_keys_setting", KeyEditTab::Special, "result_special_keys_value"},
    {"fire_macro_setting", KeyEditTab::GunPreset, "result_fire_macro_value"},
    {"led_switch_setting", KeyEditTab::LightingSwitch, "result_led_switch_value"},
};

// These three arrays run in parallel: index i gives a box name, the word written into the key
// text, and the box's modifier bit.
constexpr const char* kModifierBoxes[] = {"ctrl_check", "alt_check", "shift_check", "win_check"};
constexpr const char* kModifierWords[] = {"Ctrl", "Alt", "Shift", "Win"};
constexpr uint8_t kModifierBits[] = {modifier_bit::kCtrl, modifier_bit::kAlt, modifier_bit::kShift,
                                     modifier_bit::kWin};

// Combo names are 1-based: i = 3 with suffix "_M41" gives "result_led_switch_M41_3", which holds
// ledModes index 2.
std::string ledSwitchCombo(std::string_view suffix, int i) {
    return "result_led_switch" + std::string(suffix) + "_" + std::to_string(i);
}

}  // namespace

// The capture is told whether two quick keys may form a chord.
MouseKeyEdit::MouseKeyEdit(const KeyEditTraits& traits, KeyEditContext& context)
    : m_traits(traits), m_context(context), m_capture(traits.chordCapture) {}

MouseKeyEdit::~MouseKeyEdit() = default;

// Returns true only when the modal loop ends with result 1, which finish passes for OK and Reset;
// a failed Create frees the dialog at once.
bool MouseKeyEdit::Show(const KeyEditTraits& traits, KeyEditContext& context) {
    auto* dialog = new MouseKeyEdit(traits, context);
    if (!dialog->Create(context.parent, traits.title, ui::kStylePopup | ui::kStyleToolWindow, {0, 0, 0, 0})) {
        delete dialog;
        return false;
    }
    // The dialog deletes itself when it closes; the apply step has run by then.
    return dialog->ShowModal() == 1;
}

// Entry point for pages: picks the family's traits from the context and runs the dialog.
bool ShowKeyEdit(KeyEditContext& context) {
    return MouseKeyEdit::Show(keyEditTraits(context.family), context);
}

// Lists every control name the family's layout must contain: the shared ones, the four modifier
// boxes, each tab's option and list, and the eight light-switch combos when the family has that
// tab. Unlike the others, the current-value label gets no suffix.
std::vector<std::string> MouseKeyEdit::requiredControls(const KeyEditTraits& traits) {
    const std::string s(traits.suffix);
    std::vector<std::string> names{std::string(traits.currentValueLabel),
                                   "result_key_value" + s,
                                   "check_layout" + s,
                                   "result_macro_folder_value" + s,
                                   "result_macro_file_value" + s,
                                   "btn_ok" + s,
                                   "btn_reset" + s,
                                   "btn_cancel" + s,
                                   "btn_colse" + s};
    for (const char* box : kModifierBoxes)
        names.push_back(box + s);
    for (const TabName& t : kTabNames) {
        if (t.tab == KeyEditTab::LightingSwitch && !traits.lightingSwitchTab)
            continue;
        names.push_back(t.option + s);
        if (t.list)
            names.push_back(t.list + s);
    }
    if (traits.lightingSwitchTab)
        for (int i = 1; i <= 8; ++i)
            names.push_back(ledSwitchCombo(traits.suffix, i));
    return names;
}

// Appends the family suffix, so "btn_ok" becomes "btn_ok_M72" on an M72.
std::string MouseKeyEdit::named(std::string_view base) const {
    return std::string(base) + std::string(m_traits.suffix);
}

// ---- opening ----

void MouseKeyEdit::InitWindow() {
    // The window system scales every layout to 150 % on screens wider than 2560 pixels;
    // the skin size is taken at that scale before centring over the page.
    ResizeToSkinSize();
    CenterWindow();
    // Controls must be bound before anything below uses m_tabs, m_keyText or the macro and
    // modifier controls.
    bindControls();

    // Shows the button's present assignment. Macro names come from the sync's lookup when there is
    // a sync, and the text is empty without a record.
    if (ui::CControlUI* current = m_pm.FindControl(m_traits.currentValueLabel)) {
        MacroNameLookup* names = m_context.macroSync ? &m_context.macroSync->macroNames() : nullptr;
        AssignmentContext texts{m_context.fireSlots, m_context.fireMacroValue, names};
        current->SetText(m_context.record ? FormatAssignment(m_traits.family, *m_context.record, texts) : "");
    }
    // Visibility is settled here, so a gun tab hidden now is later skipped by selectedTab.
    applyKeyModeVisibility();
    fillMacroChoices();
    fillLightingSwitch();
    // The layout chooses the tab shown first; the key hook waits until the user picks the
    // keyboard tab.
    for (Tab& tab : m_tabs)
        if (tab.option && tab.option->IsSelected())
            showTab(tab.tab);
    // Starts the key field empty whatever the layout put in it, so it shows only keys captured in
    // this dialog.
    if (m_keyText)
        m_keyText->SetText("");
}

// Builds m_tabs from kTabNames, keeping only the tabs whose option exists in the layout. Each tab
// collects the controls showTab toggles: its list, plus the key text and layout check for the
// keyboard tab.
void MouseKeyEdit::bindControls() {
    for (const TabName& t : kTabNames) {
        Tab tab;
        tab.tab = t.tab;
        tab.option = dynamic_cast<ui::COptionUI*>(m_pm.FindControl(named(t.option)));
        if (t.list) {
            ui::CControlUI* result = m_pm.FindControl(named(t.list));
            tab.list = dynamic_cast<ui::CListUI*>(result);
            if (result)
                tab.results.push_back(result);
        }
        if (t.tab == KeyEditTab::Keyboard)
            for (const char* name : {"result_key_value", "check_layout"})
                if (ui::CControlUI* c = m_pm.FindControl(named(name)))
                    tab.results.push_back(c);
        if (tab.option)
            m_tabs.push_back(std::move(tab));
    }
    m_keyText = m_pm.FindControl(named("result_key_value"));
    m_folderTree = dynamic_cast<ui::CTreeViewUI*>(m_pm.FindControl(named("result_macro_folder_value")));
    m_fileList = dynamic_cast<ui::CListUI*>(m_pm.FindControl(named("result_macro_file_value")));
    for (size_t i = 0; i < m_modifiers.size(); ++i)
        m_modifiers[i] = dynamic_cast<ui::CCheckBoxUI*>(m_pm.FindControl(named(kModifierBoxes[i])));
}

void MouseKeyEdit::applyKeyModeVisibility() {
    // keyMode 1 is profile 2. In every other mode the office and game mode elements are hidden; in
    // profile 2 they stay as the layout has them. These two names take no suffix.
    const bool profile2 = m_context.keyMode == 1;
    for (const char* name : {"key_office_mode_element", "key_game_mode_element"})
        if (ui::CControlUI* c = m_pm.FindControl(name); c && !profile2)
            c->SetVisible(false);

    if (ui::CControlUI* gunTab = m_pm.FindControl(named("fire_macro_setting"))) {
        switch (m_traits.gunTab) {
            case GunTabRule::KeyMode1AndLayout:
                if (!profile2)
                    gunTab->SetVisible(false);
                break;
            case GunTabRule::KeyMode1AndPageFireTab:
                // Unlike the M72 rule, this one also makes the tab visible again when both
                // conditions hold.
                gunTab->SetVisible(profile2 && m_context.fireTabShown);
                break;
            case GunTabRule::Always:
                break;
        }
    }
    // The built-in left click exists in profile 2 only.
    if (auto* special = dynamic_cast<ui::CListUI*>(m_pm.FindControl(named("result_special_keys_value"))))
        for (int i = 0; i < special->GetCount(); ++i)
            if (ui::CControlUI* item = special->GetItemAt(i); item->GetUserData() == "BuiltInLeftClick")
                item->SetVisible(profile2 && builtInLeftClickOf(m_traits, m_context.lightStripVariant));
}

// Rebuilds the macro choices from the page's lists, either as file folders holding macro nodes or
// as one flat list, depending on macroMode. Each macro item's tag carries the MacroRecord pointer
// that currentChoice reads back.
void MouseKeyEdit::fillMacroChoices() {
    const std::string folderStyle = m_pm.GetDefaultAttributeList("filename_folder_style");
    const std::string macroStyle = m_pm.GetDefaultAttributeList("macroname_folder_style");
    // The sample node carries the look of the nodes made here; it is not a choice itself.
    int sampleHeight = 0;
    if (ui::CControlUI* sample = m_pm.FindControl(named("result_macro_value_sample"))) {
        // The sample's fixed height is scaled back to 100 % before new nodes are sized with it;
        // for example, 45 at a scale of 150 becomes 30.
        sampleHeight = sample->GetFixedHeight() * 100 / ui::CPaintManagerUI::GetScale();
        sample->SetVisible(false);
    }
    auto styled = [&](ui::CTreeNodeUI* node, const std::string& folderAttr) {
        if (sampleHeight > 0)
            node->SetFixedHeight(sampleHeight);
        if (!folderAttr.empty())
            node->SetAttribute("folderattr", folderAttr);
    };

    const bool folders = m_context.macroMode == MacroManagerMode::Folders;
    if (folders && m_folderTree && m_context.macroFolders) {
        m_folderTree->RemoveAll();
        for (auto& [file, macros] : *m_context.macroFolders) {
            auto* folder = new ui::CTreeNodeUI;
            std::string title = file;
            // Drops a trailing ".hex" from the folder title, so "Shooter.hex" shows as "Shooter";
            // a name that is exactly ".hex" is kept.
            if (title.size() > 4 && title.ends_with(".hex"))
                title.resize(title.size() - 4);
            folder->SetText(title);
            styled(folder, folderStyle);
            for (auto& macro : macros) {
                auto* node = new ui::CTreeNodeUI;
                node->SetText(macro->name);
                node->SetTag(reinterpret_cast<uintptr_t>(macro.get()));
                styled(node, macroStyle);
                folder->AddChildNode(node);
            }
            m_folderTree->Add(folder);
        }
    }
    if (!folders && m_fileList && m_context.macroFiles) {
        m_fileList->RemoveAll();
        for (auto& macro : *m_context.macroFiles) {
            auto* item = new ui::CListLabelElementUI;
            item->SetText(macro->name);
            item->SetTag(reinterpret_cast<uintptr_t>(macro.get()));
            m_fileList->Add(item);
        }
    }
}

void MouseKeyEdit::fillLightingSwitch() {
    if (!m_traits.lightingSwitchTab || !m_context.ledModeData)
        return;
    // Preselects each of the eight combos from the page's mode bytes: combo i shows byte i - 1.
    for (int i = 1; i <= 8; ++i)
        if (auto* combo = dynamic_cast<ui::CComboUI*>(m_pm.FindControl(ledSwitchCombo(m_traits.suffix, i))))
            combo->SelectItem((*m_context.ledModeData)[static_cast<size_t>(i - 1)], false, false);
}

// ---- tabs and the key hook ----

void MouseKeyEdit::showTab(KeyEditTab shown) {
    const bool folders = m_context.macroMode == MacroManagerMode::Folders;
    // Only the shown tab's result controls stay visible, and the macro tree or file list appears
    // only on the macro tab, depending on macroMode.
    for (Tab& tab : m_tabs)
        for (ui::CControlUI* c : tab.results)
            c->SetVisible(tab.tab == shown);
    if (m_folderTree)
        m_folderTree->SetVisible(shown == KeyEditTab::Macro && folders);
    if (m_fileList)
        m_fileList->SetVisible(shown == KeyEditTab::Macro && !folders);

    if (shown != KeyEditTab::Keyboard) {
        // Leaving the keyboard tab drops the hook, so keys typed elsewhere are not captured.
        m_hook.reset();
        return;
    }
    // A hook is installed only once while the keyboard tab stays shown; it forwards every event to
    // onKey, and the context's hooks replace the system's when set.
    if (!m_hook) {
        platform::InputHooks& hooks = m_context.hooks ? *m_context.hooks : platform::systemInputHooks();
        m_hook = hooks.installKeyboardHook([this](const platform::KeyboardInput& input) { onKey(input); });
    }
}

// Only a selected option that is also visible counts, so a gun tab hidden by key mode never
// supplies the choice; the result is nullptr when no tab qualifies.
MouseKeyEdit::Tab* MouseKeyEdit::selectedTab() {
    for (Tab& tab : m_tabs)
        if (tab.option && tab.option->IsSelected() && tab.option->IsVisible())
            return &tab;
    return nullptr;
}

void MouseKeyEdit::onKey(const platform::KeyboardInput& input) {
    platform::Clock& clock = m_context.clock ? *m_context.clock : platform::systemClock();
    // Events the capture rejects leave the text as it is. Accepted ones rewrite it with the ticked
    // modifiers in front: a chord "A+B" with Ctrl ticked shows "Ctrl+A+B".
    if (!m_capture.onKey(input, clock.nowMs()) || !m_keyText)
        return;
    m_keyText->SetText(capturedKeyText(m_capture.keyText(), tickedModifiers()));
}

// ---- input ----

void MouseKeyEdit::onModifierClick(ui::CCheckBoxUI* box, std::string_view word) {
    // "click" comes before the box toggles, so its state is still the old one.
    if (m_keyText)
        m_keyText->SetText(toggledModifierText(m_keyText->GetText(), word, box->GetCheck()));
}

// Collects the bits of the ticked boxes; a box missing from the layout adds nothing. Ctrl and
// Shift ticked give 0x01 | 0x02 = 0x03.
uint8_t MouseKeyEdit::tickedModifiers() const {
    uint8_t bits = 0;
    for (size_t i = 0; i < m_modifiers.size(); ++i)
        if (m_modifiers[i] && m_modifiers[i]->GetCheck())
            bits |= kModifierBits[i];
    return bits;
}

void MouseKeyEdit::Notify(ui::TNotifyUI& msg) {
    if (!msg.pSender)
        return;
    ui::CControlUI* sender = msg.pSender;
    const std::string& name = sender->GetName();
    if (msg.sType == "click") {
        // OK and Reset both finish with 1, so both run the apply step; Cancel and the close button
        // finish with 2 and leave the record alone.
        if (name == named("btn_ok") || name == named("btn_reset"))
            finish(1);
        else if (name == named("btn_cancel") || name == named("btn_colse"))
            finish(2);
        // Modifier boxes are matched by pointer, and each passes its own word to the key text
        // update.
        for (size_t i = 0; i < m_modifiers.size(); ++i)
            if (sender == m_modifiers[i])
                onModifierClick(m_modifiers[i], kModifierWords[i]);
    } else if (msg.sType == "selectchanged") {
        // Only a newly selected option switches tabs; the deselect notice of the old option is
        // ignored.
        for (Tab& tab : m_tabs)
            if (sender == tab.option && tab.option->IsSelected())
                showTab(tab.tab);
    }
}

intptr_t MouseKeyEdit::HandleCustomMessage(unsigned msg, uintptr_t wParam, intptr_t, bool& handled) {
    // Escape on key-down acts as Cancel and is marked handled; every message returns 0.
    if (msg == kKeyDownMessage && wParam == kEscape) {
        handled = true;
        finish(2);
    }
    return 0;
}

// ---- closing ----

KeyEditChoice MouseKeyEdit::currentChoice() {
    KeyEditChoice choice;
    Tab* tab = selectedTab();
    // With no selected, visible tab the choice stays at tab None, and the apply step then leaves
    // the record unchanged.
    if (!tab)
        return choice;
    choice.tab = tab->tab;
    if (tab->list) {
        // For list tabs, the selected row's user data and text go into the choice; item stays -1
        // when nothing is selected.
        choice.item = tab->list->GetCurSel();
        if (ui::CControlUI* item = choice.item >= 0 ? tab->list->GetItemAt(choice.item) : nullptr) {
            choice.userData = item->GetUserData();
            choice.itemText = item->GetText();
        }
    }
    switch (tab->tab) {
        case KeyEditTab::Keyboard:
            // Takes the last captured code (0 when no key was seen) and the boxes' current bits.
            choice.capturedCode = m_capture.code();
            choice.modifiers = tickedModifiers();
            break;
        case KeyEditTab::Macro: {
            // In folder mode the tree is read through its list interface. A selected node without
            // a parent is a folder, which the apply step refuses.
            ui::CListUI* list = m_context.macroMode == MacroManagerMode::Folders
                                    ? static_cast<ui::CListUI*>(m_folderTree)
                                    : m_fileList;
            const int sel = list ? list->GetCurSel() : -1;
            if (ui::CControlUI* item = sel >= 0 ? list->GetItemAt(sel) : nullptr) {
                choice.macro = reinterpret_cast<MacroRecord*>(item->GetTag());
                auto* node = dynamic_cast<ui::CTreeNodeUI*>(item);
                choice.folderNodeSelected = node && !node->GetParentNode();
            }
            break;
        }
        case KeyEditTab::LightingSwitch:
            // The lighting switch tab has no list, so its user data comes from the option itself;
            // a combo with no selection counts as mode 0.
            choice.userData = tab->option->GetUserData();
            for (int i = 1; i <= 8; ++i)
                if (auto* combo =
                        dynamic_cast<ui::CComboUI*>(m_pm.FindControl(ledSwitchCombo(m_traits.suffix, i))))
                    choice.ledModes[static_cast<size_t>(i - 1)] =
                        static_cast<uint8_t>(std::max(combo->GetCurSel(), 0));
            break;
        default:
            break;
    }
    return choice;
}

void MouseKeyEdit::finish(int result) {
    // The hook goes first, so no key arrives while the dialog is closing.
    m_hook.reset();
    // m_applied keeps the apply step to a single run even if finish is called again. Its result
    // does not change the modal result, so OK returns 1 even when the record was left unchanged.
    if (result == 1 && !m_applied) {
        m_applied = true;
        applyKeyEditChoice(m_traits, m_context, currentChoice(), this);
    }
    Close(result);
}
