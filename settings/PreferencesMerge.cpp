/*
 * Three-way merge of two copies' preferences. The result starts from theirs, and each setting this
 * copy changed relative to base is then taken from ours. Rules are matched through sameRule, so a
 * rule edited in ours counts as its old form deleted and its new form added.
 */
#include "settings/PreferencesMerge.h"

#include <algorithm>

namespace {

// Ours is taken only when it differs from base. A setting left alone here keeps whatever the other
// copy wrote, and when both copies changed it, ours wins.
template <typename T>
void mergeValue(T& result, const T& base, const T& ours) {
    if (!(ours == base))
        result = ours;
}

bool sameWindow(const std::optional<WindowPlace>& a, const std::optional<WindowPlace>& b) {
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height &&
                  a->maximised == b->maximised);
}

auto findRule(std::vector<ProfileRule>& rules, const ProfileRule& rule) {
    return std::find_if(rules.begin(), rules.end(), [&](const ProfileRule& r) { return sameRule(r, rule); });
}

bool holds(const std::vector<ProfileRule>& rules, const ProfileRule& rule) {
    return std::any_of(rules.begin(), rules.end(), [&](const ProfileRule& r) { return sameRule(r, rule); });
}

}  // namespace

Preferences mergePreferences(const Preferences& base, const Preferences& ours, const Preferences& theirs) {
    Preferences result = theirs;
    mergeValue(result.language, base.language, ours.language);
    if (!sameWindow(ours.window, base.window))
        result.window = ours.window;
    mergeValue(result.lastFamily, base.lastFamily, ours.lastFamily);
    mergeValue(result.closeToTray, base.closeToTray, ours.closeToTray);
    mergeValue(result.startMinimised, base.startMinimised, ours.startMinimised);
    mergeValue(result.autoSwitch, base.autoSwitch, ours.autoSwitch);
    mergeValue(result.locked, base.locked, ours.locked);
    mergeValue(result.websiteAddress, base.websiteAddress, ours.websiteAddress);
    for (size_t i = 0; i < result.defaultProfiles.size(); ++i)
        mergeValue(result.defaultProfiles[i], base.defaultProfiles[i], ours.defaultProfiles[i]);
    // A base rule that ours no longer holds was deleted or edited here, so its first equal copy in
    // theirs is removed. If theirs has already lost it, nothing happens.
    for (const ProfileRule& rule : base.rules)
        if (!holds(ours.rules, rule))
            if (auto gone = findRule(result.rules, rule); gone != result.rules.end())
                result.rules.erase(gone);
    // A rule new in ours goes in at its index in ours, clamped to the end. When theirs holds 2
    // rules, a new rule at index 5 is appended at index 2.
    for (size_t i = 0; i < ours.rules.size(); ++i)
        if (!holds(base.rules, ours.rules[i]))
            result.rules.insert(
                result.rules.begin() + static_cast<std::ptrdiff_t>(std::min(i, result.rules.size())),
                ours.rules[i]);
    return result;
}
