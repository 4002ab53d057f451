#pragma once
// What the program remembers between runs, and its text form (an INI file the user may
// read and edit). A hand-edited file loses nothing valid: each line that cannot be taken (a
// value out of range, a line that is no "key=value", the keys of a section with a bad header)
// is skipped on its own and reported by number.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/Family.h"
#include "platform/Desktop.h"
#include "rules/ProfileRule.h"

using WindowPlace = platform::WindowPlace;

struct Preferences {
    std::string language;  // language file name; empty before the first choice
    std::optional<WindowPlace> window;
    std::optional<Family> lastFamily;
    bool closeToTray = false;
    bool startMinimised = false;
    bool autoSwitch = true;
    bool locked = false;
    // The web site the mouse pages' "Website" button opens; none is shipped, and the button
    // stays hidden while it is empty.
    std::string websiteAddress;
    FamilyProfiles defaultProfiles{};  // the Default entry
    std::vector<ProfileRule> rules;    // in order, first match wins

    bool operator==(const Preferences&) const;
};

bool sameRule(const ProfileRule& a, const ProfileRule& b);

struct PreferencesReading {
    Preferences preferences;        // every line that could be taken
    std::vector<int> skippedLines;  // 1-based numbers of those that could not
    int takenLines = 0;             // "key=value" lines taken
};

std::string encodePreferences(const Preferences& preferences);
PreferencesReading readPreferencesText(std::string_view text);
// Strict: nothing when any line had to be skipped.
std::optional<Preferences> decodePreferences(std::string_view text);
