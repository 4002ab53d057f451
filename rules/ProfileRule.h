#pragma once
// The rules that pick the devices' profiles from the application in front. Rules are kept
// in the user's order and the first one that matches wins; the Default entry, which always
// exists, applies when none does.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/Family.h"
#include "platform/ForegroundSource.h"

using ForegroundWindow = platform::ForegroundWindow;

// One profile per family, or nothing for "leave as is".
using FamilyProfiles = std::array<std::optional<int>, kFamilyCount>;

struct ProfileRule {
    std::string name;  // shown in the list
    // The conditions; an empty one is not given. Every given condition must hold, and a
    // rule with none matches nothing. All compare without regard to ASCII case; title and
    // class take the wildcards '*' (any run) and '?' (one character), and so do exe name
    // and path.
    std::string exeName;      // "foo.exe"
    std::string exePath;      // "C:\Games\Foo\foo.exe"
    std::string folder;       // the exe lies in this folder or below (games started by a launcher)
    std::string title;        // "Foo - *"
    std::string windowClass;  // "UnityWndClass"
    bool onlyFullScreen = false;
    // The profile stays while the process runs, even when it loses the focus; only its exit
    // returns to Default.
    bool keepWhileRunning = false;
    FamilyProfiles profiles{};
};

// '*' any run of characters, '?' one character, others equal without regard to ASCII case.
bool wildcardMatch(std::string_view pattern, std::string_view text);

// True when `path` lies in `folder` or below it ('\' and '/' count as the same separator).
bool pathIsInFolder(std::string_view path, std::string_view folder);

// The file name part of a path.
std::string_view fileNameOf(std::string_view path);

bool ruleMatches(const ProfileRule& rule, const ForegroundWindow& window);

// The index of the first rule that matches, or nothing.
std::optional<size_t> findMatchingRule(const std::vector<ProfileRule>& rules, const ForegroundWindow& window);
