#pragma once
// What differs between the fire key editors of the M72, M41, M43 and M20, as data.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "device/FamilyRegistry.h"

// The values of one stage, one edit (or box) each.
enum class FireField : int {
    Count,
    X,
    Y,
    XCorrection,
    YCorrection,
    Time,
    Colour,
    YAxis,
    YOffset,
    Delay,
    Stop
};

struct FireKeyEditTraits {
    Family family;
    std::string_view layoutFile;
    std::string_view element;  // the page layout's tag for the panel
    std::string_view suffix;
    bool m20;             // the M20 record and its calls
    bool stageNumbers;    // control names carry the stage: "result_fire_X_Value1_M41"
    bool multiStage;      // presets 5 and 6 have two and three stages with ten buffers
    size_t commandBytes;  // of the command buffer
};

const FireKeyEditTraits& fireKeyEditTraits(Family family);

// The control of `field` in stage 1..3.
std::string fireControlName(const FireKeyEditTraits& traits, FireField field, int stage);

// The buffers preset 0..6 uses, stage by stage. `bufferCount` is how many the device has
// (the light-strip M41 has seven, one per preset); `singleStage` keeps only the first.
std::vector<int> presetBuffers(const FireKeyEditTraits& traits, int preset, size_t bufferCount,
                               bool singleStage);

// The seven preset buttons, presets 0..6.
inline constexpr std::string_view kGunButtons[] = {
    "gun_AKM", "gun_M16", "gun_M4", "gun_UMP9", "gun_SCAR-L", "gun_556mm_Fire", "gun_762mm_Fire"};
