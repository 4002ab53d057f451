#pragma once
// What differs between the key assignment dialogs of the five mouse families, as data. One
// dialog implementation (MouseKeyEdit) reads everything family-specific from this table.

#include <cstdint>
#include <optional>
#include <string_view>

#include "device/FamilyRegistry.h"
#include "keys/AssignmentText.h"
#include "keys/KeyAssignment.h"

// When the gun preset tab may be shown.
enum class GunTabRule : uint8_t {
    KeyMode1AndLayout,       // M72: in key mode 1, if the layout shows it
    KeyMode1AndPageFireTab,  // M41, M43: in key mode 1, if the page shows its fire tab
    Always,                  // M20 series: as the layout has it
};

struct KeyEditTraits {
    Family family;
    std::string_view layoutFile;
    std::string_view windowClass;
    std::string_view title;
    std::string_view suffix;  // of every control name: "_M72"
    std::string_view currentValueLabel;
    bool threeByte;     // records kind, p1, p2 (M20 series)
    bool chordCapture;  // two keys within 500 ms make one chord
    GunTabRule gunTab;
    bool lightingSwitchTab;  // M41
    // The built-in left click of profile 2; the M41 has one per hardware variant.
    std::optional<KeyAssignment> builtInLeftClick;
    std::optional<KeyAssignment> builtInLeftClickStrip;
    // M41, M43: presets 5 and 6 may have two and three stages.
    bool multiStagePresets;
    // M41: the light-strip variant keeps one stage and preset code 6.
    bool stripVariantSingleStage;
};

const KeyEditTraits& keyEditTraits(Family family);

// The built-in profile-2 left click of the family (by M41 variant), if it has one.
std::optional<KeyAssignment> builtInLeftClickOf(const KeyEditTraits& traits, bool lightStripVariant);

// p1 (without keep-left) and p2 of a gun preset assignment on a four-byte family.
struct GunPresetCode {
    uint8_t p1;
    uint8_t stages;
};
GunPresetCode gunPresetCode(const KeyEditTraits& traits, int preset, bool lightStripVariant,
                            bool singleStagePresets);
