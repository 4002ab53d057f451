/*
 * Keeps what differs between the mouse families' key assignment dialogs in one constant table
 * built over kMouseFamilies. It also answers two questions derived from an entry: which built-in
 * profile-2 left click applies for the hardware variant, and how a gun preset index becomes its p1
 * code and stage count. The dialog and the apply step both fetch an entry through keyEditTraits
 * and then pass it to these helpers.
 */
#include "screens/keyedit/KeyEditTraits.h"

#include "device/FamilyTable.h"

namespace {

// Builds a four-byte assignment in a constant expression so the whole table can stay constexpr;
// the last field is always zero.
constexpr KeyAssignment button(uint8_t kind, uint8_t p1, uint8_t p2, uint8_t p3) {
    return KeyAssignment{kind, p1, p2, p3, 0};
}

// Entries use designated initializers, so every field must appear in the order KeyEditTraits
// declares it. The M20 entries record kind, p1 and p2 only and never capture chords. Only the M41
// has a lighting switch tab and a second built-in click for its light-strip variant.
constexpr FamilyTable<KeyEditTraits> kTable(
    kMouseFamilies,
    {
        {.family = Family::M72,
         .layoutFile = "XML\\KeyEdit_M72.xml",
         .windowClass = "KeyEdit_M72",
         .title = "KeyEdit_M72",
         .suffix = "_M72",
         .currentValueLabel = "current_value",
         .threeByte = false,
         .chordCapture = true,
         .gunTab = GunTabRule::KeyMode1AndLayout,
         .lightingSwitchTab = false,
         .builtInLeftClick = button(16, 1, 0x30, 0xFF),
         .builtInLeftClickStrip = std::nullopt,
         .multiStagePresets = false,
         .stripVariantSingleStage = false},
        {.family = Family::M41,
         .layoutFile = "XML\\KeyEdit_M41.xml",
         .windowClass = "KeyEdit_M41",
         .title = "KeyEdit_M41",
         .suffix = "_M41",
         .currentValueLabel = "current_value",
         .threeByte = false,
         .chordCapture = true,
         .gunTab = GunTabRule::KeyMode1AndPageFireTab,
         .lightingSwitchTab = true,
         .builtInLeftClick = button(16, 7, 0x10, 0xFF),
         .builtInLeftClickStrip = button(16, 1, 0x22, 0xFF),
         .multiStagePresets = true,
         .stripVariantSingleStage = true},
        {.family = Family::M43,
         .layoutFile = "XML\\KeyEdit_M43.xml",
         .windowClass = "KeyEdit_M43",
         .title = "KeyEdit_M43",
         .suffix = "_M43",
         .currentValueLabel = "current_value",
         .threeByte = false,
         .chordCapture = true,
         .gunTab = GunTabRule::KeyMode1AndPageFireTab,
         .lightingSwitchTab = false,
         .builtInLeftClick = button(16, 6, 0xA0, 0xFF),
         .builtInLeftClickStrip = std::nullopt,
         .multiStagePresets = true,
         .stripVariantSingleStage = false},
        {.family = Family::M20,
         .layoutFile = "XML\\KeyEdit_M20.xml",
         .windowClass = "KeyEdit_M20",
         .title = "KeyEdit_M20",
         .suffix = "_M20",
         .currentValueLabel = "current_value_M20",
         .threeByte = true,
         .chordCapture = false,
         .gunTab = GunTabRule::Always,
         .lightingSwitchTab = false,
         .builtInLeftClick = std::nullopt,
         .builtInLeftClickStrip = std::nullopt,
         .multiStagePresets = false,
         .stripVariantSingleStage = false},
        // The driver's window title repeats its suffix; the title is what the user has always seen.
        {.family = Family::M20_Driver,
         .layoutFile = "XML\\KeyEdit_M20_Driver.xml",
         .windowClass = "KeyEdit_M20_Driver",
         .title = "KeyEdit_M20_Driver_Driver",
         .suffix = "_M20_Driver",
         .currentValueLabel = "current_value_M20_Driver",
         .threeByte = true,
         .chordCapture = false,
         .gunTab = GunTabRule::Always,
         .lightingSwitchTab = false,
         .builtInLeftClick = std::nullopt,
         .builtInLeftClickStrip = std::nullopt,
         .multiStagePresets = false,
         .stripVariantSingleStage = false},
    });

}  // namespace

// Looks the family up in the table; which families it accepts is set by kMouseFamilies.
const KeyEditTraits& keyEditTraits(Family family) {
    return kTable[family];
}

// The strip click wins only when the variant flag is set and the family has one; otherwise the
// plain click is returned, which is empty for the M20 series. Example: an M43 with the flag set
// still gets button(16, 6, 0xA0, 0xFF), since it has no strip entry.
std::optional<KeyAssignment> builtInLeftClickOf(const KeyEditTraits& traits, bool lightStripVariant) {
    if (lightStripVariant && traits.builtInLeftClickStrip)
        return traits.builtInLeftClickStrip;
    return traits.builtInLeftClick;
}

GunPresetCode gunPresetCode(const KeyEditTraits& traits, int preset, bool lightStripVariant,
                            bool singleStagePresets) {
    // The preset index is truncated to a byte; the cases below replace it only for presets 5 and
    // up.
    const auto code = static_cast<uint8_t>(preset);
    // Presets below 5, and every preset on families without multi-stage presets, keep their index
    // as code with one stage: preset 3 gives {3, 1}.
    if (!traits.multiStagePresets || preset < 5)
        return {code, 1};
    // The light-strip M41 stores seven one-stage presets under their own numbers.
    if (traits.stripVariantSingleStage && lightStripVariant)
        return {code, 1};
    // Preset 5 keeps code 5, with one stage under singleStagePresets and two otherwise.
    if (preset == 5)
        return {5, static_cast<uint8_t>(singleStagePresets ? 1 : 2)};
    // Every preset above 5 becomes code 7, with one stage or three: preset 6 on an M43 without
    // single-stage presets gives {7, 3}.
    return {7, static_cast<uint8_t>(singleStagePresets ? 1 : 3)};
}
