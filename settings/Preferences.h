#pragma once
// What the program remembers between runs, and its text form (an INI file the user may
// read and edit). Reading is strict: a file that does not parse gives nothing, so the caller
// can fall back instead of running on half-read settings.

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
    FamilyProfiles defaultProfiles{};  // the Default entry
    std::vector<ProfileRule> rules;    // in order, first match wins

    bool operator==(const Preferences&) const;
};

std::string encodePreferences(const Preferences& preferences);
// Nothing when the text is not a preferences file: a line that is neither a section, a
// comment nor "key=value", or a known key with a value out of its range.
std::optional<Preferences> decodePreferences(std::string_view text);
