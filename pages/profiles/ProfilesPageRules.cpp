// The rules list and the editor of the selected rule.
#include "device/FamilyRegistry.h"
#include "pages/profiles/ProfilesPage.h"
#include "pages/profiles/RuleSummary.h"
#include "ui/TextTable.h"

namespace {

// The fields of a rule in the order of the condition edits.
constexpr std::array<std::string ProfileRule::*, 6> kConditionFields = {
    &ProfileRule::name,   &ProfileRule::exeName, &ProfileRule::exePath,
    &ProfileRule::folder, &ProfileRule::title,   &ProfileRule::windowClass};

}  // namespace

bool ProfilesPage::isDefaultRow(int row) const {
    return row == static_cast<int>(m_services.host->preferences().rules.size());
}

FamilyProfiles& ProfilesPage::profilesOf(int row) {
    return isDefaultRow(row) ? m_services.host->preferences().defaultProfiles
                             : rules()[static_cast<size_t>(row)].profiles;
}

void ProfilesPage::fillRulesList() {
    m_showing = true;
    m_c.rules->RemoveAll();
    // Rows are named "profiles_rule_N" from 1 (Default is the last N) for tests and tools.
    int row = 0;
    for (const ProfileRule& rule : rules()) {
        auto* item = new ui::CListLabelElementUI;
        item->SetName("profiles_rule_" + std::to_string(++row));
        item->SetText(describeRule(rule));
        m_c.rules->Add(item);
    }
    auto* defaults = new ui::CListLabelElementUI;
    defaults->SetName("profiles_rule_" + std::to_string(++row));
    defaults->SetText(ui::Text("*742") + "  »  " +
                      describeProfiles(m_services.host->preferences().defaultProfiles));
    m_c.rules->Add(defaults);
    m_showing = false;
    selectRow(std::clamp(m_selected, 0, static_cast<int>(rules().size())));
}

void ProfilesPage::selectRow(int row) {
    if (row < 0)
        return;
    m_selected = row;
    m_showing = true;
    if (m_c.rules->GetCurSel() != row)
        m_c.rules->SelectItem(row, false, false);
    m_showing = false;
    showSelected();
}

void ProfilesPage::showSelected() {
    const bool isDefault = isDefaultRow(m_selected);
    const int last = static_cast<int>(rules().size()) - 1;
    m_c.remove->SetEnabled(!isDefault);
    m_c.up->SetEnabled(!isDefault && m_selected > 0);
    m_c.down->SetEnabled(!isDefault && m_selected < last);
    m_showing = true;
    const ProfileRule blank;
    const ProfileRule& rule = isDefault ? blank : rules()[static_cast<size_t>(m_selected)];
    m_c.ruleHeading->SetText(isDefault ? ui::Text("*742") : rule.name);
    for (size_t i = 0; i < m_c.fields.size(); ++i) {
        m_c.fields[i]->SetText(isDefault && i == 0 ? ui::Text("*742") : rule.*kConditionFields[i]);
        m_c.fields[i]->SetEnabled(!isDefault);
    }
    m_c.fullScreen->SetCheck(rule.onlyFullScreen, false);
    m_c.keep->SetCheck(rule.keepWhileRunning, false);
    m_c.fullScreen->SetEnabled(!isDefault);
    m_c.keep->SetEnabled(!isDefault);
    for (Family family : kAllFamilies)
        fillProfileCombo(family, profilesOf(m_selected)[familyIndex(family)]);
    m_showing = false;
}

// Item 0 is "Leave as is", item n the n-th profile. A saved profile beyond what the device
// offers now stays listed, so showing a rule never changes it.
void ProfilesPage::fillProfileCombo(Family family, const std::optional<int>& profile) {
    ui::CComboUI* combo = m_c.profiles[familyIndex(family)];
    combo->RemoveAll();
    auto add = [combo](std::string text) {
        auto* item = new ui::CListLabelElementUI;
        item->SetText(text);
        combo->Add(item);
    };
    add(ui::Text("*741"));
    const int count = std::max(m_services.host->profileCount(family), profile ? *profile + 1 : 0);
    for (int p = 0; p < count; ++p)
        add(ui::Text("*724") + " " + std::to_string(p + 1));
    combo->SelectItem(profile ? *profile + 1 : 0, false, false);
}

void ProfilesPage::addRule(ProfileRule rule) {
    // A new rule goes last before Default, so the rules the user ordered keep winning.
    rules().push_back(std::move(rule));
    m_selected = static_cast<int>(rules().size()) - 1;
    rulesEdited();
    fillRulesList();
}

void ProfilesPage::deleteSelected() {
    if (isDefaultRow(m_selected))
        return;
    rules().erase(rules().begin() + m_selected);
    rulesEdited();
    fillRulesList();
}

void ProfilesPage::moveSelected(int by) {
    const int target = m_selected + by;
    if (isDefaultRow(m_selected) || target < 0 || target >= static_cast<int>(rules().size()))
        return;
    std::swap(rules()[static_cast<size_t>(m_selected)], rules()[static_cast<size_t>(target)]);
    m_selected = target;
    rulesEdited();
    fillRulesList();
}

void ProfilesPage::editField(size_t field, const std::string& text) {
    if (isDefaultRow(m_selected))
        return;
    ProfileRule& rule = rules()[static_cast<size_t>(m_selected)];
    rule.*kConditionFields[field] = text;
    if (field == 0)
        m_c.ruleHeading->SetText(text);
    m_c.rules->GetItemAt(m_selected)->SetText(describeRule(rule));
    rulesEdited();
}

void ProfilesPage::editFlag(ui::CControlUI* sender, bool on) {
    if (isDefaultRow(m_selected))
        return;
    ProfileRule& rule = rules()[static_cast<size_t>(m_selected)];
    (sender == m_c.fullScreen ? rule.onlyFullScreen : rule.keepWhileRunning) = on;
    m_c.rules->GetItemAt(m_selected)->SetText(describeRule(rule));
    rulesEdited();
}

void ProfilesPage::editProfile(Family family, int item) {
    if (item < 0)
        return;
    profilesOf(m_selected)[familyIndex(family)] = item == 0 ? std::nullopt : std::optional<int>(item - 1);
    const bool isDefault = isDefaultRow(m_selected);
    m_c.rules->GetItemAt(m_selected)
        ->SetText(isDefault ? ui::Text("*742") + "  »  " + describeProfiles(profilesOf(m_selected))
                            : describeRule(rules()[static_cast<size_t>(m_selected)]));
    rulesEdited();
}

void ProfilesPage::rulesEdited() {
    const size_t shown = rules().size();
    m_services.host->rulesChanged();
    // The save merged rules another copy of the program wrote to the same file: show them.
    if (rules().size() != shown)
        fillRulesList();
    // The switcher starts over with new rules: what matched last is judged again.
    m_lastMatchShown = false;
    showLastMatch();
}
