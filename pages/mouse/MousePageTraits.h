#pragma once
// What differs between the M41, M43 and M72 settings pages, as data. One page controller
// (MouseSettingsPage) serves the three families from these tables.

#include <array>
#include <span>
#include <string_view>

#include "device/FamilyRegistry.h"

// An option that sets the LED mode. A value of -1 takes the option's user data instead.
struct LedModeOption {
    std::string_view name;  // full control name
    int value;
};

struct MousePageTraits {
    Family family;
    std::string_view code;               // "M72": the suffix of control and notification names
    std::string_view layout;             // "XML\MousePage_M72.xml"
    std::string_view debugSeparator;     // between sender and type in the debugger line; empty: no line
    std::string_view keyCountContainer;  // its user data (or child count) is the key count
    // Sections of the tab layout "Setting_switch_<code>".
    int macroSection;
    int advancedSection;
    int stripSection;  // -1 when the family has no light-strip editor
    int lightingSection;
    int fireSection;
    int profileTabs;     // "profile%d_<code>" tabs that choose a key mode (2 or 3)
    int profileOptions;  // "option_profile%d_<code>" options that choose a key mode
    std::span<const LedModeOption> ledModes;
    bool pageOnlyBrightness;      // M43: the brightness options never reach the device
    bool sendsDpiColorNotice;     // M41: "Change_DPIColor_M41_Data" for the strip editor
    bool setsSingleStagePresets;  // reads the fire tab's user data into singleStagePresets
    bool hasKeySwitchModes;       // M72: the eight key-switch options (job 12)
    bool hasRandomTime;           // M72
    std::array<std::string_view, 3> resetButtons;
    std::array<int, 3> resetJobs;
    bool resetSetsConfigPath;  // M43: the button picks the factory file and sends job 9
};

const MousePageTraits& mousePageTraits(Family family);

// The M72 key-switch options (bases of "<base>_M72"), in the order of KeySwitchOption.
inline constexpr std::array<std::string_view, 8> kKeySwitchOptionBases = {
    "result_back_key_switch_led",     "result_middle_key_switch_mode", "result_cpi_key_switch_mode",
    "result_cpi+_key_switch_mode",    "result_cpi-_key_switch_mode",   "result_back_key_switch_mode",
    "result_forward_key_switch_mode", "result_gun_key_switch_mode"};
