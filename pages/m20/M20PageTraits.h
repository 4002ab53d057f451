#pragma once
// What differs between the M20 and the M20_Driver settings pages, as data. One page
// controller (M20SettingsPage) serves both.

#include <array>
#include <string_view>

#include "device/FamilyRegistry.h"

struct M20PageTraits {
    Family family;
    std::string_view code;            // "M20": the suffix of control names
    std::string_view layout;          // "XML\MousePage_M20.xml"
    std::string_view debugSeparator;  // between sender and type in the debugger line; empty: no line
    bool hasFireTab;                  // the fire tab and its fire key editor
    bool hasBrightness;               // "result_LED_light_all" / "result_LED_light_half"
    bool hasLedSpeed;                 // "result_mode_speed"
    bool hasSpecialKeys;              // the four special-key switches
    bool lightingInRecord;            // LED mode and off flag live in the driver record
    bool pressTypesOnDevice;          // false: the press types are the page's own values
    bool gunSwitchOnlyInKeyMode1;     // the gun press type is shown only in key mode 1
};

// The LED mode options in mode order: option k selects mode k + 1.
inline constexpr std::array<std::string_view, 7> kM20LedModeBases = {
    "result_LED_mode_rainbow",      "result_LED_mode_random_leisure",   "result_LED_mode_random_sleep",
    "result_LED_mode_random_sport", "result_LED_mode_DPI_color_breath", "result_LED_mode_DPI_light_on",
    "result_LED_mode_off"};

// The press-type check boxes in the order middle, sensitivity, gun.
inline constexpr std::array<std::string_view, 3> kM20PressTypeBases = {
    "result_middle_key_switch_pro", "result_cpi_key_switch_pro", "result_gun_key_switch_pro"};

// The special-key switches in the device's order B4CPI, LCPI, FireFn, SaveKey.
inline constexpr std::array<std::string_view, 4> kM20SpecialKeyBases = {
    "result_B4CPI_On_Off", "result_LCPI_On_Off", "result_FireFn_On_Off", "result_SaveKey_On_Off"};

// Only M20 and M20_Driver have page traits; any other family is a programming error.
const M20PageTraits& m20PageTraits(Family family);
