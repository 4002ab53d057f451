/*
 * Events only change the wanted target and the time it last changed. tick() alone turns the wanted
 * target into the applied one and writes profiles. It does this through per-family marks, which
 * stay set until a family is written or needs no write. So a device that is busy or absent keeps
 * its mark across ticks.
 */
#include "rules/AutoSwitcher.h"

#include <utility>

AutoSwitcher::AutoSwitcher(Services services, Targets targets)
    : m_services(std::move(services)), m_targets(targets) {
    // Wanted and applied both start as Default and no family is marked, so ticks write nothing
    // until a target changes.
    m_wantedSince = m_services.clock->nowMs();
}

void AutoSwitcher::setRules(std::vector<ProfileRule> rules, FamilyProfiles defaults) {
    m_rules = std::move(rules);
    m_defaults = defaults;
    // The old indices may name different rules in the new list, so every remembered target is
    // dropped before the last window is judged again.
    m_kept.reset();
    m_lastMatched.reset();
    m_applied.reset();
    m_wanted.reset();
    if (m_lastWindow)
        onForeground(*m_lastWindow);
}

void AutoSwitcher::setEnabled(bool enabled) {
    // Turning on marks every family, so profiles changed while off are written again.
    if (enabled && !m_enabled)
        markAll();
    m_enabled = enabled;
}

void AutoSwitcher::setLocked(bool locked) {
    if (!locked && m_locked)
        markAll();
    m_locked = locked;
}

void AutoSwitcher::onForeground(const ForegroundWindow& window) {
    if (window.ignored)
        return;
    m_lastWindow = window;
    const std::optional<size_t> match = findMatchingRule(m_rules, window);
    if (!match) {
        // A window matching nothing keeps the held rule while its process is watched.
        want(m_kept ? Target{m_kept->rule} : Target{});
        return;
    }
    m_lastMatched = match;
    // A rule is kept and its process watched only when the pair is new. Focusing the same game
    // again does not ask for a second watch.
    if (m_rules[*match].keepWhileRunning && window.processId != 0 &&
        !(m_kept && m_kept->processId == window.processId && m_kept->rule == *match)) {
        m_kept = Kept{*match, window.processId};
        if (m_services.watchProcess)
            m_services.watchProcess(window.processId);
    }
    want(match);
}

void AutoSwitcher::onProcessExited(uint32_t processId) {
    if (!m_kept || m_kept->processId != processId)
        return;
    const size_t rule = m_kept->rule;
    m_kept.reset();
    // If another rule is wanted by now, the kept process's exit leaves it alone.
    if (m_wanted == Target{rule})
        want(Target{});
}

void AutoSwitcher::want(Target target) {
    // The same target does not restart the quiet time. Repeated events from one application do not
    // delay its switch.
    if (target == m_wanted)
        return;
    m_wanted = target;
    m_wantedSince = m_services.clock->nowMs();
}

const FamilyProfiles& AutoSwitcher::profilesOf(Target target) const {
    return target ? m_rules[*target].profiles : m_defaults;
}

void AutoSwitcher::markAll() {
    m_marked.fill(true);
}

void AutoSwitcher::tick() {
    if (!m_enabled || m_locked)
        return;
    if (m_wanted != m_applied) {
        // Example: rule 2 is wanted at 1000 ms. A tick at 1300 waits, and a tick at 1400 applies
        // it. For Default, the first tick at or after 3000 applies it.
        const uint64_t quiet = m_wanted ? kQuietMs : kDefaultQuietMs;
        if (m_services.clock->nowMs() - m_wantedSince < quiet)
            return;
        if (m_services.inputHeld && m_services.inputHeld())
            return;  // a held key or button would change meaning under the player's finger
        m_applied = m_wanted;
        markAll();
    }
    const FamilyProfiles& profiles = profilesOf(m_applied);
    for (Family family : kAllFamilies) {
        const size_t i = familyIndex(family);
        if (!m_marked[i])
            continue;
        ProfileSwitchTarget* target = m_targets[i];
        const std::optional<int> profile = profiles[i];
        if (!target || !profile || *profile < 0) {
            m_marked[i] = false;  // no page, or "leave as is"
            continue;
        }
        // The mark stays set, so a later tick writes this family once its device is ready.
        if (!target->ready())
            continue;  // absent or busy: switched when it is ready
        m_marked[i] = false;
        // A profile past the device's count, or the one already active, is not written; its mark
        // is cleared either way.
        if (*profile < target->profileCount() && target->activeProfile() != *profile)
            target->switchTo(*profile);
    }
}
