#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "platform/PointerSystem.h"

// The four Windows pointer settings every mouse page shows beside the device's own:
// one process-wide record, read from the system before the devices are read and written
// back whenever the user changes one of them.
struct PointerSettings {
    uint8_t precision = 0;     // 1 = enhanced pointer precision (acceleration) on
    uint8_t oneScreen = 0;     // 1 = the wheel scrolls a screen at a time
    int doubleClickLevel = 6;  // 1 slowest (longest time) .. 11 fastest
    int speedLevel = 6;        // 1 .. 11
    int scrollLines = 6;       // lines per notch; -1 with oneScreen
};

// Level (index + 1) -> system pointer speed and double-click time.
inline constexpr std::array<int, 11> kPointerSpeedByLevel = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20};
inline constexpr std::array<int, 11> kDoubleClickTimeByLevel = {900, 830, 760, 690, 620, 550,
                                                                480, 410, 340, 270, 200};

// The record all mouse pages share.
PointerSettings& pointerSettings();

// Levels outside 1..11 are taken as the nearest end of the range.
int pointerSpeedOfLevel(int level);
int doubleClickTimeOfLevel(int level);
// System values -> levels: speed 0..20 (nothing for other values); any time.
std::optional<int> speedLevelOfPointerSpeed(int speed);
int doubleClickLevelOfTime(int milliseconds);

// Fills the record from the system; keys or values that cannot be read keep the defaults.
void ReadPointerSettings(PointerSettings& settings,
                         platform::PointerSystem& system = platform::systemPointerSettings());
// Writes the record to the current user's registry and to the live settings.
void ApplyPointerSettings(const PointerSettings& settings,
                          platform::PointerSystem& system = platform::systemPointerSettings());
// Back to precision off, speed and double-click level 6, 6 lines; then applies them.
void ResetPointerSettings(PointerSettings& settings,
                          platform::PointerSystem& system = platform::systemPointerSettings());
