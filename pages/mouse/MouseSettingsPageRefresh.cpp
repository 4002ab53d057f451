// MouseSettingsPage: RefreshPage, in the order the page has always refreshed, and tab looks.
#include "keys/AssignmentText.h"
#include "macros/DeviceMacroNames.h"
#include "pages/mouse/LevelSwatch.h"
#include "pages/mouse/MouseSettingsPage.h"
#include "sessions/mouse/KeySwitchRules.h"
#include "ui/Combo.h"
#include "ui/Edit.h"
#include "ui/Slider.h"

void MouseSettingsPage::SetInternVisible(bool visible) {
    // Each time the page is shown, only the shared pointer controls are redrawn. A page that
    // failed to build has none to redraw.
    ui::CContainerUI::SetInternVisible(visible);
    if (IsVisible() && m_buildError.empty())
        m_pointerControls.refresh();
}

void MouseSettingsPage::RefreshPage() {
    if (!m_buildError.empty())
        return;  // the page shows the layout notice and has no controls to fill
    // Tab looks are reset before refreshKeyGrid marks the current profile tab. The sections then
    // go back to section 0, where the key grid lives.
    resetTabLooks();
    refreshKeyGrid();
    showSection(0);
    refreshFireSlots();
    refreshLevelsAndRate();
    m_pointerControls.refresh();
    refreshLighting();
    refreshKeySwitch();
    refreshRandomTime();
}

void MouseSettingsPage::resetTabLooks() {
    m_tabLooks.reset();
}

void MouseSettingsPage::showTabSelected(ui::CButtonUI* tab) {
    m_tabLooks.showSelected(tab);
}

void MouseSettingsPage::showSection(int section) {
    // A layout without the sections tab layout keeps whatever it shows.
    if (m_c.sections)
        m_c.sections->SelectItem(section);
}

void MouseSettingsPage::refreshKeyGrid() {
    if (!m_buildError.empty())
        return;  // the page shows the layout notice and has no controls to fill
    // A key map cut short by a failed read, or a profile the device does not hold (the
    // light-strip M41 in key mode 2), leaves its buttons empty.
    const KeyMap* map = m_settings.activeKeyMap();
    DeviceMacroListNames macroNames(m_settings.deviceMacros);
    int fireMacroValue = 0;
    AssignmentContext context{&m_settings.fireSlots, &fireMacroValue, &macroNames};
    // Buttons beyond the map's size get empty text: a map of 5 records on a 7-button grid blanks
    // buttons 6 and 7.
    for (size_t index = 0; index < m_c.keys.size(); ++index) {
        m_c.keys[index]->SetText(map && index < map->size()
                                     ? FormatAssignment(m_traits.family, (*map)[index], context)
                                     : std::string());
    }
    const int mode = m_settings.keyMode;
    if (m_singleProfile) {
        showTabSelected(m_c.singleProfileTab);
        if (mode >= 0 && mode < m_traits.profileOptions)
            m_c.profileOptions[static_cast<size_t>(mode)]->Selected(true, false);
    } else {
        showTabSelected(mode >= 0 && mode < m_traits.profileTabs ? m_c.profileTabs[static_cast<size_t>(mode)]
                                                                 : nullptr);
    }
}

void MouseSettingsPage::refreshFireSlots() {
    for (int k = 1; k <= 3; ++k) {
        const FireSlot& slot = m_settings.fireSlots[static_cast<size_t>(k - 1)];
        FireSlotBoxes& boxes = m_settings.fireBoxes[static_cast<size_t>(k - 1)];
        const FireSlotControls& controls = m_c.fire[static_cast<size_t>(k - 1)];
        controls.continuous->SetCheck(slot.continuous != 0, false);
        boxes.continuous = slot.continuous != 0;
        // The store counts shots from code 0 while the box shows the burst size, so code 1 appears
        // as 2. fireBoxes is refreshed too, so later box reads start from the stored values.
        boxes.count = std::to_string(slot.countCode + 1);
        boxes.time = std::to_string(slot.time);
        controls.count->SetText(boxes.count);
        controls.time->SetText(boxes.time);
    }
}

void MouseSettingsPage::enableLevels() {
    if (!m_buildError.empty())
        return;  // the page shows the layout notice and has no controls to fill
    const LevelTable& table = m_settings.levels;
    for (int n = 1; n <= static_cast<int>(table.levels.size()) && n <= 7; ++n) {
        // Levels 1..levelCount are enabled and the rest are disabled: with levelCount 3, rows 4 to
        // 7 grey out. Only the current level's check is selected, without a notification.
        const bool on = n <= table.levelCount;
        const Level& controls = m_c.levels[static_cast<size_t>(n - 1)];
        for (ui::CControlUI* c :
             {static_cast<ui::CControlUI*>(controls.check), static_cast<ui::CControlUI*>(controls.slider),
              static_cast<ui::CControlUI*>(controls.colour)})
            c->SetEnabled(on);
        controls.check->Selected(n == table.currentLevel, false);
    }
}

void MouseSettingsPage::refreshLevelsAndRate() {
    if (!m_buildError.empty())
        return;  // the page shows the layout notice and has no controls to fill
    const LevelTable& table = m_settings.levels;
    enableLevels();
    for (int n = 1; n <= static_cast<int>(table.levels.size()) && n <= 7; ++n) {
        const DpiLevel& level = table.levels[static_cast<size_t>(n - 1)];
        const Level& controls = m_c.levels[static_cast<size_t>(n - 1)];
        controls.slider->SetValue(level.code);
        if (const std::string* text = m_dpiValueTable.find(level.code))
            controls.edit->SetText(*text);
        controls.colour->SetBkColor(levelSwatchColour(level));
    }
    m_c.levelCount->SetVisible(true);
    // The combo lists counts from one, so a count of 3 selects item 2.
    m_c.levelCount->SelectItem(table.levelCount - 1, false, false);
    const int r = m_settings.reportRate;
    // A rate option is selected only if it exists and is enabled, so a layout without rate options
    // keeps its state.
    if (ui::COptionUI* rate = r >= 0 && r < 4 ? m_c.reportRates[static_cast<size_t>(r)] : nullptr)
        if (rate->IsEnabled())
            rate->Selected(true, false);
    refreshReportRateIcons();
}

void MouseSettingsPage::refreshReportRateIcons() {
    // Every icon is restored first. Then the current rate's icon gets its normal and hot images
    // swapped, so it shows the hover look at rest. With fewer than four icons m_rateIcons is
    // empty, and only m_shownRate changes.
    for (IconLook& look : m_rateIcons) {
        look.icon->SetNormalImage(look.normal);
        look.icon->SetHotImage(look.hot);
    }
    const int r = m_settings.reportRate;
    m_shownRate = r;
    if (r >= 0 && r < static_cast<int>(m_rateIcons.size())) {
        IconLook& look = m_rateIcons[static_cast<size_t>(r)];
        look.icon->SetNormalImage(look.hot);
        look.icon->SetHotImage(look.normal);
    }
}

void MouseSettingsPage::refreshLighting() {
    const BreathLighting& light = m_settings.lighting;
    (light.brightness != 0 ? m_c.brightnessFull : m_c.brightnessHalf)->Selected(true, false);
    for (size_t k = 0; k < m_traits.ledModes.size(); ++k) {
        const LedModeOption& mode = m_traits.ledModes[k];
        ui::COptionUI* option = m_c.ledModes[k];
        const int value = mode.value >= 0 ? mode.value : parseDecimal(option->GetUserData());
        // The first mode whose value matches is selected. With no match, the options keep their
        // state.
        if (value == light.mode) {
            option->Selected(true, false);
            break;
        }
    }
    m_c.ledSpeed->SetValue(light.speed);
}

void MouseSettingsPage::refreshKeySwitch() {
    if (!m_traits.hasKeySwitchModes)
        return;
    const KeySwitchOptions select = keySwitchOptionsToSelect(m_settings);
    // Only the options the rules select are touched; the others keep their current state.
    for (size_t i = 0; i < select.size(); ++i)
        if (select[i])
            m_c.keySwitch[i]->Selected(true, false);
}

void MouseSettingsPage::refreshRandomTime() {
    if (!m_traits.hasRandomTime)
        return;
    ui::CEditUI* edit = m_c.randomTimeEdit;
    if (!edit)
        return;
    ui::CCheckBoxUI* check = m_c.randomTimeCheck;
    const bool on = m_settings.randomTime != 0;
    if (check)
        check->SetCheck(on, false);
    edit->SetEnabled(on);
    // A stored time of 0 disables the box and keeps whatever text it had. A non-zero time is shown
    // in it.
    if (on)
        edit->SetText(std::to_string(m_settings.randomTime));
}
