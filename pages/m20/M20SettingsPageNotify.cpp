// M20SettingsPage: the notification tables. A change the user makes updates the store and
// hands its direct write to the model, which queues it for the device; nothing here waits.
#include <charconv>

#include "keys/AssignmentText.h"
#include "pages/m20/M20SettingsPage.h"
#include "pages/mouse/ControlNameNumber.h"
#include "pages/mouse/KeyHoverIcon.h"
#include "pages/mouse/LevelSwatch.h"
#include "screens/keyedit/FireKeyEdit.h"
#include "sessions/mouse/MouseSettings.h"
#include "ui/GifAnim.h"
#include "ui/PaintManager.h"

namespace {

// Sections of "Setting_switch".
constexpr int kMacroSection = 1;
constexpr int kAdvancedSection = 2;
constexpr int kLightingSection = 3;
constexpr int kFireSection = 4;
// The largest fire count and fire time the boxes take.
constexpr int kFireBoxLimit = 255;

}  // namespace

// Returns which of the three reset buttons the lower-case name `name` is. It compares against the
// page's name for "reset_data" with "_1", "_2" or "_3" appended, lowered. When none matches it
// returns 0, so callers can test the result directly in an if.
int M20SettingsPage::resetButton(const std::string& name) const {
    for (int k = 1; k <= 3; ++k)
        if (name == ui::ToLower(this->name("reset_data") + "_" + std::to_string(k)))
            return k;
    return 0;
}

// Reads the number in a control name for this family by passing the family code from m_traits. For
// example, "result_dpi3_check" followed by "_" and the code gives 3. Numbers outside [lo, hi], and
// names of another shape, give 0.
int M20SettingsPage::numberIn(const std::string& name, std::string_view prefix, std::string_view suffix,
                              int lo, int hi) const {
    return numberInControlName(name, prefix, suffix, m_traits.code, lo, hi);
}

// Messages without a sender are page-wide broadcasts, so they are handled before the isInside
// filter. Controls of other pages, or of a page whose build failed, are then dropped. The sender
// name is lowered once, so every handler below compares lower-case names.
void M20SettingsPage::Notify(ui::TNotifyUI& msg) {
    const std::string type = ui::ToLower(msg.sType);
    if (!msg.pSender) {
        onBroadcast(type);
        return;
    }
    // The window carries the other families' pages, and this page's embedded pages.
    if (!isInside(msg.pSender, this) || !m_buildError.empty())
        return;
    const std::string& senderName = msg.pSender->GetName();
    // Trace of each control message; written only when the family has a separator and a debug sink
    // is set.
    if (!m_traits.debugSeparator.empty() && m_services.shared.debugOutput)
        m_services.shared.debugOutput(senderName + std::string(m_traits.debugSeparator) + msg.sType + "\n");
    const std::string sender = ui::ToLower(senderName);
    if (type == "click") {
        onClick(msg.pSender, sender);
    } else if (type == "selectchanged") {
        onSelectChanged(msg.pSender, sender);
    } else if (type == "itemselect" && msg.pSender == m_c.levelCount) {
        // The count list holds the choices 2 to 7, so index 0 means two levels and index 3 means
        // five. Any index outside 0..5, including -1 for no selection, is ignored. After the count
        // changes, enableLevels greys out the levels above it.
        const int index = m_c.levelCount->GetCurSel();
        if (index < 0 || index > 5)
            return;
        m_settings.chooseLevelCount(index + 2);
        enableLevels();
    } else if (type == "valuechanged") {
        onValueChanged(msg.pSender, sender);
    } else if (type == "valuechanging") {
        onValueChanging(msg.pSender, sender);
    } else if (type == "mouseenter" || type == "mouseleave") {
        onHover(sender, type == "mouseenter");
    } else if (type == "textchanged") {
        onTextChanged(msg.pSender, sender);
    }
}

// Handles page-wide events named in lower case. The lost and read events come from the family's
// info: a lost event disables the page through RefreshPage. A read event also clears the
// pending-read flag before the page redraws from the store.
void M20SettingsPage::onBroadcast(const std::string& type) {
    const FamilyInfo& info = familyInfo(m_traits.family);
    if (type == "update_profile") {
        onJobsFinished();
    } else if (type == ui::ToLower(info.lostNotification)) {
        m_settings.connected = false;
        RefreshPage();
    } else if (type == ui::ToLower(info.readNotification)) {
        m_settings.connected = true;
        m_readPending = false;
        RefreshPage();
    } else if (type == "change_language_profile") {
        // Only an enabled page reads its model here: a disabled one is without its mouse or
        // waiting for a job that writes the model on the job thread (the read-all at start).
        if (m_buildError.empty() && m_c.root && m_c.root->IsEnabled()) {
            m_tabLooks.reset();
            refreshKeyGrid();
        }
    }
}

// The order of the tests matters. The numbered "profile1"/"profile2" names must be checked before
// the bare "profile" tab. Key buttons and their icons are only searched when no named control
// matched.
void M20SettingsPage::onClick(ui::CControlUI* sender, const std::string& n) {
    auto is = [&](std::string_view base) { return n == ui::ToLower(name(base)); };
    auto* button = dynamic_cast<ui::CButtonUI*>(sender);
    // For example, "profile2" followed by "_" and the code gives k = 2, which is key mode 1. The
    // mode is shown at once and written to the device.
    if (int k = numberIn(n, "profile", "", 1, 2)) {
        showSection(0);
        chooseKeyMode(k - 1);
        m_settings.writeKeyMode();
    } else if (is("profile")) {
        showSection(0);
        m_tabLooks.reset();
        refreshKeyGrid();
    } else if (is("macro_manager") || is("advanced_Settings") || is("led_Settings")) {
        m_tabLooks.reset();
        m_tabLooks.showSelected(button);
        showSection(is("macro_manager")       ? kMacroSection
                    : is("advanced_Settings") ? kAdvancedSection
                                              : kLightingSection);
    } else if (m_traits.hasFireTab && is("fire_macro_Settings")) {
        showFireTab(button);
    } else if (is("write_data")) {
        requestJob(0);
    } else if (int k = resetButton(n)) {
        // Factory files 1, 2 and 3 are jobs 1, 4 and 5.
        requestJob(k == 1 ? 1 : k + 2);
    } else if (is("save_data")) {
        // Save is job 2 and import is job 3. Either job runs only after the user picks a file.
        chooseConfigFile(true, 2);
    } else if (is("import_data")) {
        chooseConfigFile(false, 3);
    } else if (is("web_data")) {
        if (m_services.shared.openAddress && !m_services.shared.websiteAddress.empty())
            m_services.shared.openAddress(m_services.shared.websiteAddress);
    } else if (m_pointerControls.onClick(n)) {
        // the pointer settings are back to their defaults and shown
    } else if (int level = numberIn(n, "result_dpi", "_color", 1, 7)) {
        pickLevelColour(level);
    } else {
        // A click on a key button first puts its icon back to the leave look before the editor
        // opens. A click on the icon goes straight to the editor.
        for (size_t p = 0; p < m_c.keys.size(); ++p) {
            if (sender == m_c.keys[p]) {
                showKeyHoverLook(m_c.keyIcons[p], false);
                assignKey(static_cast<int>(p));
                return;
            }
            if (sender == m_c.keyIcons[p]) {
                assignKey(static_cast<int>(p));
                return;
            }
        }
    }
}

// Selects the fire tab's look and section. If the fire editor exists and has no preset selected
// (currentPreset below 0), it loads preset 0.
void M20SettingsPage::showFireTab(ui::CButtonUI* tab) {
    m_tabLooks.reset();
    m_tabLooks.showSelected(tab);
    showSection(kFireSection);
    if (m_fireEditor && m_fireEditor->currentPreset() < 0)
        m_fireEditor->LoadPreset(0);
}

// Stores the mode and redraws the grid; the caller decides whether to write the mode to the
// device.
void M20SettingsPage::chooseKeyMode(int mode) {
    m_settings.keyMode = mode;
    m_tabLooks.reset();
    refreshKeyGrid();
}

// Pointer controls get the first chance to handle the change; if they handle it, nothing else
// runs.
void M20SettingsPage::onSelectChanged(ui::CControlUI* sender, const std::string& n) {
    auto is = [&](std::string_view base) { return n == ui::ToLower(name(base)); };
    const bool on = isSelected(sender);
    if (m_pointerControls.onSelectChanged(n, on))
        return;
    if (int k = numberIn(n, "option_profile", "", 1, 2)) {
        chooseKeyMode(k - 1);
        m_settings.writeKeyMode();
    } else if (sender == m_c.fireContinuous) {
        // Continuous fire stores the marker code. Otherwise the count comes from the box, clamped
        // to 1..255 and stored minus one: "10" gives code 9, and an empty or zero box gives code
        // 0. The count box is disabled while fire is continuous.
        if (on) {
            m_settings.fireCountCode = M20Settings::kContinuousFire;
        } else {
            const int shots = parseDecimal(m_c.fireCount->GetText());
            m_settings.fireCountCode = std::clamp(shots, 1, kFireBoxLimit) - 1;
        }
        m_c.fireCount->SetEnabled(!on);
        m_settings.writeFire();
    } else if (int level = numberIn(n, "result_dpi", "_check", 1, 7)) {
        // The option losing the selection reports too; only the new current level acts.
        if (on)
            m_settings.chooseCurrentLevel(level - 1);
    } else if (sender == m_c.ledOn || sender == m_c.ledOff) {
        // The option that loses the selection also reports; only the newly selected one writes.
        if (!on)
            return;
        // With lighting in the record, the off flag goes into the driver record; otherwise it goes
        // into the lighting table, which is written at once.
        if (m_traits.lightingInRecord) {
            m_settings.setDriverLightsOff(sender == m_c.ledOff);
        } else {
            m_settings.lighting.ledOff = sender == m_c.ledOff ? 1 : 0;
            m_settings.writeLighting();
        }
    } else if (m_traits.hasBrightness && (sender == m_c.brightnessFull || sender == m_c.brightnessHalf)) {
        if (!on)
            return;
        // Full brightness stores 1 and half stores 0.
        m_settings.lighting.brightness = sender == m_c.brightnessFull ? 1 : 0;
        m_settings.writeLighting();
    } else {
        for (size_t k = 0; k < m_c.ledModes.size(); ++k) {
            if (sender != m_c.ledModes[k])
                continue;
            if (!on)
                return;
            // Options map to modes by position: the third option is mode 3.
            const int mode = static_cast<int>(k) + 1;
            if (m_traits.lightingInRecord) {
                m_settings.setDriverLedMode(mode);  // sent with the record at the next commit
            } else {
                m_settings.lighting.mode = mode;
                m_settings.writeLighting();
            }
            return;
        }
        for (size_t k = 0; k < m_c.specialKeys.size(); ++k) {
            // Null slots are special keys this layout lacks, so they are skipped.
            if (!m_c.specialKeys[k] || sender != m_c.specialKeys[k])
                continue;
            m_settings.lighting.specialKeys[k] = on ? 1 : 0;
            m_settings.writeLighting();
            return;
        }
        // The press types: the check boxes, and the driver's click / hold option pairs.
        for (size_t k = 0; k < kM20PressTypeBases.size(); ++k) {
            // k picks the press type: 0 is middle, 1 is sensitivity and 2 is gun. A check box
            // gives its own state. Selecting option "<base>1" gives 0, and option "<base>2" gives
            // its state. Deselecting "<base>1" gives -1 and is skipped, because its pair "<base>2"
            // reports as well.
            int value = -1;
            if (sender == m_c.pressTypes[k])
                value = on ? 1 : 0;
            else if (is(std::string(kM20PressTypeBases[k]) + "1") && on)
                value = 0;
            else if (is(std::string(kM20PressTypeBases[k]) + "2"))
                value = on ? 1 : 0;
            if (value < 0)
                continue;
            // Device press types are written at once. Otherwise the value stays in the page's
            // copy, which refreshKeyGridAndSwitches shows.
            if (m_traits.pressTypesOnDevice) {
                PressTypes& types = m_settings.pressTypes();
                (k == 0 ? types.middle : k == 1 ? types.sensitivity : types.gun) = value;
                m_settings.writePressTypes();
            } else {
                m_pagePressTypes[k] = value;
            }
            return;
        }
    }
}

// Handles the slider's final value. A DPI level slider stores its code and reuses onValueChanging
// to update the DPI text before the level table is written.
void M20SettingsPage::onValueChanged(ui::CControlUI* sender, const std::string& n) {
    const int value = sliderValue(sender);
    if (m_pointerControls.onValueChanged(n, value))
        return;
    if (m_c.ledSpeed && sender == m_c.ledSpeed) {
        m_settings.lighting.speed = value;
        m_settings.writeLighting();
    } else if (int level = numberIn(n, "result_dpi", "_slider", 1, 7)) {
        m_settings.levels.levels[static_cast<size_t>(level - 1)].code = value;
        onValueChanging(sender, n);
        m_settings.writeSensitivity();
    }
}

// Runs while a slider is dragged. Only the readouts change here and nothing is written. A DPI
// position with no table entry leaves the level's edit text as it was.
void M20SettingsPage::onValueChanging(ui::CControlUI* sender, const std::string& n) {
    const int value = sliderValue(sender);
    auto showOn = [&](ui::CControlUI* readout) {
        if (readout)
            readout->SetText(std::to_string(value));
    };
    if (n == ui::ToLower(name("led_light"))) {
        showOn(m_c.lightReadout);
    } else if (n == ui::ToLower(name("led_Speed"))) {
        showOn(m_c.speedReadout);
    } else if (int level = numberIn(n, "result_dpi", "_slider", 1, 7)) {
        if (const std::string* text = m_dpiValueTable.find(value))
            m_c.levels[static_cast<size_t>(level - 1)].edit->SetText(*text);
    }
}

void M20SettingsPage::onHover(const std::string& n, bool enter) {
    if (n == ui::ToLower(name("mouse_led_gif_button"))) {
        // The LED preview animation plays only while the pointer is over its button.
        enter ? m_c.ledGif->PlayGif() : m_c.ledGif->StopGif();
        return;
    }
    for (size_t p = 0; p < m_c.keys.size(); ++p)
        if (n == ui::ToLower(m_c.keys[p]->GetName()))
            showKeyHoverLook(m_c.keyIcons[p], enter);
}

// Handles typing in the fire count and fire time boxes. Any number above 255 is rewritten in the
// box as 255. A count of N is stored as N − 1, so "12" becomes 11; the time is stored as typed,
// never below 0. Every accepted edit writes the fire settings.
void M20SettingsPage::onTextChanged(ui::CControlUI* sender, const std::string&) {
    if (sender != m_c.fireCount && sender != m_c.fireTime)
        return;
    const std::string& text = sender->GetText();
    // An empty box is the user between two numbers: nothing to send yet.
    if (text.empty())
        return;
    int value = parseDecimal(text);
    if (value > kFireBoxLimit) {
        sender->SetText(std::to_string(kFireBoxLimit));
        value = kFireBoxLimit;
    }
    if (sender == m_c.fireCount) {
        // A burst has at least one shot; "0" waits for the next digit.
        if (value < 1)
            return;
        m_settings.fireCountCode = value - 1;
    } else {
        m_settings.fireTime = std::max(value, 0);
    }
    m_settings.writeFire();
}

// Opens the picker with the level's current colour. If the picker returns false, nothing changes.
// Otherwise the three channels are stored, the swatch is repainted, and the level table is
// written.
void M20SettingsPage::pickLevelColour(int level) {
    if (!m_services.shared.pickColour)
        return;
    DpiLevel& l = m_settings.levels.levels[static_cast<size_t>(level - 1)];
    Argb colour =
        MakeArgb(static_cast<uint8_t>(l.red), static_cast<uint8_t>(l.green), static_cast<uint8_t>(l.blue));
    if (!m_services.shared.pickColour(colour))
        return;
    l.red = RedOf(colour);
    l.green = GreenOf(colour);
    l.blue = BlueOf(colour);
    m_c.levels[static_cast<size_t>(level - 1)].colour->SetBkColor(levelSwatchColour(l));
    m_settings.writeSensitivity();
}

// Edits the assignment at `position` in the list of the current key mode: mode 1 uses the second
// list and any other mode uses the first. The editor receives both lists (the third slot is null),
// the macro stores, and a message callback. If the editor returns false, nothing is redrawn or
// written.
void M20SettingsPage::assignKey(int position) {
    std::vector<KeyAssignment>& list =
        m_settings.keyLists[static_cast<size_t>(m_settings.keyMode == 1 ? 1 : 0)];
    // A list cut short by a failed read has no record there: nothing to edit.
    if (position < 0 || static_cast<size_t>(position) >= list.size() || !m_services.shared.assignKey)
        return;
    KeyEditContext context;
    context.family = m_traits.family;
    context.parent = &m_owner;
    context.record = &list[static_cast<size_t>(position)];
    context.keyMode = m_settings.keyMode;
    context.keyLists = {&m_settings.keyLists[0], &m_settings.keyLists[1], nullptr};
    context.macroMode = m_folderPage ? MacroManagerMode::Folders : MacroManagerMode::Files;
    context.macroFiles = &m_macroFiles;
    context.macroFolders = &m_macroGroups;
    context.macroSync = &m_settings.macroSync();
    context.fireTabShown = m_traits.hasFireTab;
    context.showMessage = [this](ui::WindowImplBase*, std::string_view text) {
        if (m_services.shared.showMessage)
            m_services.shared.showMessage(std::string(text));
    };
    if (!m_services.shared.assignKey(context))
        return;
    refreshKeyGrid();
    // The device takes the buttons as whole tables: every position of both profiles.
    m_settings.writeKeyLists();
}

// Asks for a file to save to (save true) or load from. An empty path, meaning the dialog was
// cancelled, starts no job. Otherwise the path is stored in the settings before the job is
// requested.
void M20SettingsPage::chooseConfigFile(bool save, int job) {
    if (!m_services.shared.askConfigFile)
        return;
    std::filesystem::path path = m_services.shared.askConfigFile(save);
    if (path.empty())
        return;
    m_settings.configPath = std::move(path);
    requestJob(job);
}
