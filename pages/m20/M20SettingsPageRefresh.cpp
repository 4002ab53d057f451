// M20SettingsPage: the refresh, step by step in the order the page has always shown them.
#include "keys/AssignmentText.h"
#include "pages/m20/M20SettingsPage.h"
#include "pages/mouse/LevelSwatch.h"

namespace {

// The section of "Setting_switch" that shows the key grid.
constexpr int kKeySection = 0;

// Null options, meaning controls this layout lacks, are skipped.
void select(ui::COptionUI* option) {
    if (option)
        option->Selected(true, false);
}

}  // namespace

// Each time the built page becomes visible, the pointer controls are reread.
void M20SettingsPage::SetInternVisible(bool visible) {
    ui::CContainerUI::SetInternVisible(visible);
    if (IsVisible() && m_buildError.empty())
        m_pointerControls.refresh();
}

// Without a connection, the root is disabled and no settings are read. Otherwise the tab looks are
// reset, and the key grid and switches, fire, pointer, sensitivity and lighting are redrawn in
// that order.
void M20SettingsPage::RefreshPage() {
    if (!m_buildError.empty())
        return;
    if (!m_settings.connected) {
        setRootEnabled(false);
        return;
    }
    setRootEnabled(true);
    m_tabLooks.reset();
    refreshKeyGridAndSwitches();
    refreshFire();
    m_pointerControls.refresh();
    refreshSensitivity();
    refreshLighting();
}

void M20SettingsPage::showSection(int section) {
    if (m_c.sections)
        m_c.sections->SelectItem(section);
}

// Mode 1 shows the second list and any other mode shows the first. The labelled button count comes
// from the first list: with 16 buttons and a first list of 10, buttons 10 to 15 stay empty in both
// modes. A single-profile layout shows its one tab plus the mode's option; other layouts show the
// mode's own tab.
void M20SettingsPage::refreshKeyGrid() {
    const int mode = m_settings.keyMode == 1 ? 1 : 0;
    const std::vector<KeyAssignment>& list = m_settings.keyLists[static_cast<size_t>(mode)];
    AssignmentContext context{nullptr, nullptr, &m_settings.macroSync().macroNames()};
    // Buttons follow the length of profile 1's list; a list cut short leaves its buttons empty.
    const size_t shown = std::min(m_c.keys.size(), m_settings.keyLists[0].size());
    for (size_t p = 0; p < m_c.keys.size(); ++p)
        m_c.keys[p]->SetText(p < shown && p < list.size()
                                 ? FormatAssignment(m_traits.family, list[p], context)
                                 : std::string());
    if (m_singleProfile) {
        m_tabLooks.showSelected(m_c.singleProfileTab);
        if (ui::COptionUI* option = m_c.profileOptions[mode])
            option->Selected(true, false);
    } else {
        m_tabLooks.showSelected(m_c.profileTabs[mode]);
    }
    // The driver's gun press type only means something in key profile 2.
    if (m_traits.gunSwitchOnlyInKeyMode1 && m_gunSwitchShown)
        m_c.pressTypes[2]->SetVisible(mode == 1);
}

void M20SettingsPage::refreshKeyGridAndSwitches() {
    refreshKeyGrid();
    showSection(kKeySection);
    // Press types come from the device store when the device keeps them; otherwise they come from
    // the page's own copy.
    std::array<int, 3> press = m_pagePressTypes;
    if (m_traits.pressTypesOnDevice) {
        PressTypes& types = m_settings.pressTypes();
        press = {types.middle.load(), types.sensitivity.load(), types.gun.load()};
    }
    for (size_t k = 0; k < press.size(); ++k)
        m_c.pressTypes[k]->Selected(press[k] != 0, false);
    if (m_traits.hasSpecialKeys)
        for (size_t k = 0; k < m_c.specialKeys.size(); ++k)
            m_c.specialKeys[k]->Selected(m_settings.lighting.specialKeys[k] != 0, false);
}

void M20SettingsPage::refreshFire() {
    // A stored count code of N is shown as N + 1, so code 4 shows "5".
    const bool continuous = m_settings.fireCountCode == M20Settings::kContinuousFire;
    m_c.fireContinuous->Selected(continuous, false);
    m_c.fireCount->SetEnabled(!continuous);
    // A continuous burst has no count; the box shows the layout's placeholder burst of three.
    m_c.fireCount->SetText(continuous ? "3" : std::to_string(m_settings.fireCountCode + 1));
    m_c.fireTime->SetText(std::to_string(m_settings.fireTime));
}

// Levels 1 to levelCount are enabled: with a count of 4, levels 5 to 7 are greyed. The current
// level is zero-based, so current 2 checks level 3.
void M20SettingsPage::enableLevels() {
    const M20LevelTable& table = m_settings.levels;
    for (int n = 1; n <= 7; ++n) {
        Level& level = m_c.levels[static_cast<size_t>(n - 1)];
        const bool on = n <= table.levelCount;
        level.check->SetEnabled(on);
        level.slider->SetEnabled(on);
        level.colour->SetEnabled(on);
    }
    const int current =
        m_traits.lightingInRecord ? driver_record::currentLevel(m_settings.driverRecord) : table.currentLevel;
    for (int n = 1; n <= 7; ++n)
        m_c.levels[static_cast<size_t>(n - 1)].check->Selected(n == current + 1, false);
}

void M20SettingsPage::refreshSensitivity() {
    const M20LevelTable& table = m_settings.levels;
    enableLevels();
    for (size_t n = 0; n < m_c.levels.size(); ++n) {
        const DpiLevel& level = table.levels[n];
        m_c.levels[n].slider->SetValue(level.code);
        if (const std::string* text = m_dpiValueTable.find(level.code))
            m_c.levels[n].edit->SetText(*text);
        m_c.levels[n].colour->SetBkColor(levelSwatchColour(level));
    }
    m_c.levelCount->SetVisible(true);
    // The list index is the level count minus 2, the inverse of the index + 2 in Notify.
    m_c.levelCount->SelectItem(table.levelCount - 2, false, false);
}

void M20SettingsPage::refreshLighting() {
    int mode = m_settings.lighting.mode;
    bool off = m_settings.lighting.ledOff == 1;
    if (m_traits.lightingInRecord) {
        // In the driver record, byte 1 holds the mode in its low three bits and the off flag in
        // bit 3. For example, 0x0B gives mode 3 with the lights off.
        mode = m_settings.driverRecord[1] & 0x07;
        off = (m_settings.driverRecord[1] & 0x08) != 0;
    }
    select(off ? m_c.ledOff : m_c.ledOn);
    if (m_traits.hasBrightness)
        select(m_settings.lighting.brightness == 1 ? m_c.brightnessFull : m_c.brightnessHalf);
    if (mode >= 1 && mode <= 7) {
        select(m_c.ledModes[static_cast<size_t>(mode - 1)]);
    } else {
        // A mode the page does not know: no option shows selected.
        for (ui::COptionUI* option : m_c.ledModes)
            option->Selected(false, false);
    }
    if (m_c.ledSpeed)
        m_c.ledSpeed->SetValue(m_settings.lighting.speed);
}
