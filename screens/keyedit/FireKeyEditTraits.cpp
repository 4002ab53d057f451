/*
 * Holds one constant row of editor traits for each family that has gun presets, and derives two
 * things from a row: control names and the buffers each preset uses. fireKeyEditTraits looks up
 * the row for a family. fireControlName builds the name the family's layout gives a field's
 * control in a given stage. presetBuffers maps a preset to the buffers of its stages. The fire key
 * editor calls all three when it loads a preset and again when it matches incoming notifications
 * to fields.
 */
#include "screens/keyedit/FireKeyEditTraits.h"

#include "device/FamilyTable.h"

namespace {

// The M20_Driver and the keyboard have no gun presets.
constexpr Family kFireEditorFamilies[] = {Family::M20, Family::M41, Family::M43, Family::M72};

// M72 is the only row without stage numbers and without multiple stages. M43 has a 32-byte command
// buffer; the other rows have 24. Each row's element, layout file and suffix end in its family
// name.
constexpr FamilyTable<FireKeyEditTraits> kTable(kFireEditorFamilies,
                                                {
                                                    {.family = Family::M72,
                                                     .layoutFile = "XML\\FireKeyEdit_M72.xml",
                                                     .element = "FireMacroSettingPage_M72",
                                                     .suffix = "_M72",
                                                     .m20 = false,
                                                     .stageNumbers = false,
                                                     .multiStage = false,
                                                     .commandBytes = 24},
                                                    {.family = Family::M41,
                                                     .layoutFile = "XML\\FireKeyEdit_M41.xml",
                                                     .element = "FireMacroSettingPage_M41",
                                                     .suffix = "_M41",
                                                     .m20 = false,
                                                     .stageNumbers = true,
                                                     .multiStage = true,
                                                     .commandBytes = 24},
                                                    {.family = Family::M43,
                                                     .layoutFile = "XML\\FireKeyEdit_M43.xml",
                                                     .element = "FireMacroSettingPage_M43",
                                                     .suffix = "_M43",
                                                     .m20 = false,
                                                     .stageNumbers = true,
                                                     .multiStage = true,
                                                     .commandBytes = 32},
                                                    {.family = Family::M20,
                                                     .layoutFile = "XML\\FireKeyEdit_M20.xml",
                                                     .element = "FireMacroSettingPage_M20",
                                                     .suffix = "_M20",
                                                     .m20 = true,
                                                     .stageNumbers = true,
                                                     .multiStage = true,
                                                     .commandBytes = 24},
                                                });

}  // namespace

const FireKeyEditTraits& fireKeyEditTraits(Family family) {
    return kTable[family];
}

std::string fireControlName(const FireKeyEditTraits& traits, FireField field, int stage) {
    // When names carry no stage, the stage argument is ignored. For example, M72 stage 2 of Count
    // is "result_fire_count_M72".
    const std::string n = traits.stageNumbers ? std::to_string(stage) : "";
    const std::string s(traits.suffix);
    // The M20 layout has its own names: a Y-axis, an offset, a delay and a stop box instead of X,
    // Y, corrections and time.
    if (traits.m20) {
        switch (field) {
            case FireField::Count:
                return "result_fire_count" + n + s;
            case FireField::YAxis:
                return "result_fire_Y-Axis" + n + s;
            case FireField::YOffset:
                return "result_fire_Y-Axis_offset" + n + s;
            case FireField::Delay:
                return "result_fire_delay_times" + n + s;
            case FireField::Colour:
                return "result_fire_color" + n + s;
            case FireField::Stop:
                return "fire_stop_check_" + n + s;
            // A field that is not in this family's layout gets an empty name.
            default:
                return {};
        }
    }
    switch (field) {
        case FireField::Count:
            // Numbered families use a different base name for the count. M41 stage 2 gives
            // "result_fire_gun_count2_M41", while M72 gives "result_fire_count_M72".
            return (traits.stageNumbers ? "result_fire_gun_count" : "result_fire_count") + n + s;
        case FireField::X:
            return "result_fire_X_Value" + n + s;
        case FireField::Y:
            return "result_fire_Y_Value" + n + s;
        case FireField::XCorrection:
            return "result_fire_X_Adjustment_Value" + n + s;
        case FireField::YCorrection:
            return "result_fire_Y_Adjustment_Value" + n + s;
        case FireField::Time:
            return "result_fire_shoot_time_Value" + n + s;
        case FireField::Colour:
            return "result_fire_color" + n + s;
        default:
            return {};
    }
}

std::vector<int> presetBuffers(const FireKeyEditTraits& traits, int preset, size_t bufferCount,
                               bool singleStage) {
    if (preset < 0 || preset > 6)
        return {};
    // Single-stage families, devices with fewer than ten buffers (such as the seven-buffer
    // light-strip M41) and presets 0..4 all use the one buffer numbered like the preset. For
    // example, preset 3 gives {3}.
    if (!traits.multiStage || bufferCount < 10 || preset < 5)
        return {preset};
    // In multi-stage families with ten buffers, preset 5 spans buffers 5 and 6 and preset 6 spans
    // 7, 8 and 9. The lists ascend, so the last entry is the highest buffer.
    std::vector<int> buffers = preset == 5 ? std::vector<int>{5, 6} : std::vector<int>{7, 8, 9};
    // Keeps only the first stage's buffer: 5 for preset 5, 7 for preset 6.
    if (singleStage)
        buffers.resize(1);
    return buffers;
}
