// MouseSettingsPage: RefreshPage, in the order the page has always refreshed, and tab looks.
#include "keys/AssignmentText.h"
#include "macros/DeviceMacroNames.h"
#include "pages/mouse/LevelSwatch.h"
#include "pages/mouse/MouseSettingsPage.h"
#include "sessions/mouse/KeySwitchRules.h"
#include "ui/Combo.h"
#include "ui/Edit.h"
#include "ui/Slider.h"

void MouseSettingsPage::RefreshPage() {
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
    if (auto* sections = findAs<ui::CTabLayoutUI>(name("Setting_switch")))
        sections->SelectItem(section);
}

void MouseSettingsPage::refreshKeyGrid() {
    // A key map cut short by a failed read, or a profile the device does not hold (the
    // light-strip M41 in key mode 2), leaves its buttons empty.
    const KeyMap* map = m_settings.activeKeyMap();
    DeviceMacroListNames macroNames(m_settings.deviceMacros);
    int fireMacroValue = 0;
    AssignmentContext context{&m_settings.fireSlots, &fireMacroValue, &macroNames};
    for (int p = 1; p <= m_settings.keyCount; ++p) {
        ui::CControlUI* button = find("profile_key_" + std::string(m_traits.code) + "_" + std::to_string(p));
        if (!button)
            continue;
        const size_t index = static_cast<size_t>(p - 1);
        button->SetText(map && index < map->size() ? FormatAssignment(m_traits.family, (*map)[index], context)
                                                   : std::string());
    }
    const int mode = m_settings.keyMode;
    if (m_singleProfile) {
        showTabSelected(findAs<ui::CButtonUI>(name("profile")));
        if (auto* option = findAs<ui::COptionUI>(indexed("option_profile", mode + 1, "")))
            option->Selected(true, false);
    } else {
        showTabSelected(findAs<ui::CButtonUI>(indexed("profile", mode + 1, "")));
    }
}

void MouseSettingsPage::refreshFireSlots() {
    for (int k = 1; k <= 3; ++k) {
        const FireSlot& slot = m_settings.fireSlots[static_cast<size_t>(k - 1)];
        FireSlotBoxes& boxes = m_settings.fireBoxes[static_cast<size_t>(k - 1)];
        if (auto* check = findAs<ui::CCheckBoxUI>(indexed("result_fire_continue", k, "")))
            check->SetCheck(slot.continuous != 0, false);
        boxes.continuous = slot.continuous != 0;
        boxes.count = std::to_string(slot.countCode + 1);
        boxes.time = std::to_string(slot.time);
        if (ui::CControlUI* count = find(indexed("result_fire_count", k, "")))
            count->SetText(boxes.count);
        if (ui::CControlUI* time = find(indexed("result_fire_time", k, "")))
            time->SetText(boxes.time);
    }
}

void MouseSettingsPage::enableLevels() {
    const LevelTable& table = m_settings.levels;
    for (int n = 1; n <= static_cast<int>(table.levels.size()) && n <= 7; ++n) {
        const bool on = n <= table.levelCount;
        for (std::string_view part : {"_check", "_slider", "_color"})
            if (ui::CControlUI* c = find(indexed("result_DPI", n, part)))
                c->SetEnabled(on);
        if (auto* check = findAs<ui::COptionUI>(indexed("result_DPI", n, "_check")))
            check->Selected(n == table.currentLevel, false);
    }
}

void MouseSettingsPage::refreshLevelsAndRate() {
    const LevelTable& table = m_settings.levels;
    enableLevels();
    for (int n = 1; n <= static_cast<int>(table.levels.size()) && n <= 7; ++n) {
        const DpiLevel& level = table.levels[static_cast<size_t>(n - 1)];
        if (auto* slider = findAs<ui::CSliderUI>(indexed("result_DPI", n, "_slider")))
            slider->SetValue(level.code);
        if (const std::string* text = m_dpiValueTable.find(level.code))
            if (ui::CControlUI* edit = find(indexed("result_DPI", n, "_edit")))
                edit->SetText(*text);
        if (ui::CControlUI* swatch = find(indexed("result_DPI", n, "_color")))
            swatch->SetBkColor(levelSwatchColour(level));
    }
    if (auto* count = findAs<ui::CComboUI>(name("result_DPI_count_setting"))) {
        count->SetVisible(true);
        count->SelectItem(table.levelCount - 1, false, false);
    }
    if (auto* rate = findAs<ui::COptionUI>(indexed("result_report_rate", m_settings.reportRate + 1, "")))
        if (rate->IsEnabled())
            rate->Selected(true, false);
    refreshReportRateIcons();
}

void MouseSettingsPage::refreshReportRateIcons() {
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
    const std::string level = light.brightness != 0 ? "result_LED_light_all" : "result_LED_light_half";
    if (auto* brightness = findAs<ui::COptionUI>(name(level)))
        brightness->Selected(true, false);
    for (const LedModeOption& mode : m_traits.ledModes) {
        auto* option = findAs<ui::COptionUI>(mode.name);
        if (!option)
            continue;
        const int value = mode.value >= 0 ? mode.value : parseDecimal(option->GetUserData());
        if (value == light.mode) {
            option->Selected(true, false);
            break;
        }
    }
    if (auto* speed = findAs<ui::CSliderUI>(name("result_mode_speed")))
        speed->SetValue(light.speed);
}

void MouseSettingsPage::refreshKeySwitch() {
    if (!m_traits.hasKeySwitchModes)
        return;
    const KeySwitchOptions select = keySwitchOptionsToSelect(m_settings);
    for (size_t i = 0; i < select.size(); ++i)
        if (select[i])
            if (auto* option = findAs<ui::COptionUI>(name(kKeySwitchOptionBases[i])))
                option->Selected(true, false);
}

void MouseSettingsPage::refreshRandomTime() {
    if (!m_traits.hasRandomTime)
        return;
    ui::CControlUI* edit = find(name("random_time_edit"));
    if (!edit)
        return;
    auto* check = findAs<ui::CCheckBoxUI>(name("random_time_check"));
    const bool on = m_settings.randomTime != 0;
    if (check)
        check->SetCheck(on, false);
    edit->SetEnabled(on);
    if (on)
        edit->SetText(std::to_string(m_settings.randomTime));
}
