#pragma once
// Switches the devices' profiles after the application in front, without flipping on
// Alt+Tab. Everything runs on the window thread: the foreground watcher and the process
// watcher post their events there, and a timer calls tick().
//
// State table of the target (the rule whose profiles the devices should have):
//
//   event                         wanted target becomes
//   ---------------------------   ------------------------------------------------------
//   ignored window in front       unchanged (our window, task switcher, taskbar, lock)
//   window matching rule R        R; if R keeps while running, its process is watched
//   window matching nothing       the kept rule while its process runs, else Default
//   kept process exits            Default, unless another rule is wanted by now
//
// The wanted target is applied once it has stayed unchanged for kQuietMs (kDefaultQuietMs
// when it is Default) and no key or button is held. Applying marks every family; a marked
// family is written when its device is ready, so an absent device is switched when it
// arrives. A family already in the wanted profile is not written.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Clock.h"
#include "rules/ProfileRule.h"
#include "rules/ProfileSwitchTarget.h"

class AutoSwitcher {
public:
    static constexpr uint64_t kQuietMs = 400;
    static constexpr uint64_t kDefaultQuietMs = 2000;

    struct Services {
        platform::Clock* clock = nullptr;
        // True while a key or mouse button is held down.
        std::function<bool()> inputHeld;
        // Asks to be told (onProcessExited) when the process ends.
        std::function<void(uint32_t processId)> watchProcess;
    };
    using Targets = std::array<ProfileSwitchTarget*, kFamilyCount>;  // null: no page

    AutoSwitcher(Services services, Targets targets);

    // New rules drop what was learned about the old ones and judge the window in front again.
    void setRules(std::vector<ProfileRule> rules, FamilyProfiles defaults);
    const std::vector<ProfileRule>& rules() const { return m_rules; }
    const FamilyProfiles& defaults() const { return m_defaults; }

    // Off: nothing is written. Turning it on (or unlocking) applies the wanted target again.
    void setEnabled(bool enabled);
    bool enabled() const { return m_enabled; }
    // Locked: the current profiles stay until unlocked.
    void setLocked(bool locked);
    bool locked() const { return m_locked; }

    void onForeground(const ForegroundWindow& window);
    void onProcessExited(uint32_t processId);
    // Applies what is due; call it often (every 100 ms) and after device arrivals.
    void tick();

    // The rule that matched a window last (shown on the Profiles screen).
    std::optional<size_t> lastMatchedRule() const { return m_lastMatched; }
    // The rule whose profiles were applied last; nothing for Default.
    std::optional<size_t> appliedRule() const { return m_applied; }

private:
    using Target = std::optional<size_t>;  // a rule index, or nothing for Default
    void want(Target target);
    const FamilyProfiles& profilesOf(Target target) const;
    void markAll();

    Services m_services;
    Targets m_targets;
    std::vector<ProfileRule> m_rules;
    FamilyProfiles m_defaults{};
    bool m_enabled = true;
    bool m_locked = false;
    std::optional<ForegroundWindow> m_lastWindow;
    std::optional<size_t> m_lastMatched;
    struct Kept {
        size_t rule;
        uint32_t processId;
    };
    std::optional<Kept> m_kept;
    Target m_wanted;
    uint64_t m_wantedSince = 0;
    Target m_applied;
    std::array<bool, kFamilyCount> m_marked{};
};
