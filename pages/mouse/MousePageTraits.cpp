/*
 * Fills the per-family page traits for M72, M41 and M43 into one constant table keyed by family,
 * which mousePageTraits indexes. The LED mode lists give each family's option names and the values
 * they set. The reset jobs are positions in the job lists of MouseFamilyDescriptor. M72's 9, 14
 * and 15 select its three factory resets there, and M43's three 9s all select the reset from a
 * configuration path.
 */
#include "pages/mouse/MousePageTraits.h"

#include "device/FamilyTable.h"

namespace {

// Every M72 option has value -1, so the mode each one sets comes from that option's user data in
// the layout.
constexpr LedModeOption kM72LedModes[] = {
    {"result_LED_mode_0_M72", -1}, {"result_LED_mode_1_M72", -1}, {"result_LED_mode_2_M72", -1},
    {"result_LED_mode_3_M72", -1}, {"result_LED_mode_4_M72", -1}, {"result_LED_mode_5_M72", -1},
    {"result_LED_mode_6_M72", -1},
};
// The M41 values are the list positions 0 to 6, with the off mode last.
constexpr LedModeOption kM41LedModes[] = {
    {"result_LED_mode_DPI_color_breath_M41", 0},
    {"result_LED_mode_Colorful_light_M41", 1},
    {"result_LED_mode_rainbow_M41", 2},
    {"result_LED_mode_flow_light_M41", 3},
    {"result_LED_mode_waltz_M41", 4},
    {"result_LED_mode_4_seasons_M41", 5},
    {"result_LED_mode_off_M41", 6},
};
// M43 uses 0 to 5 in listed order, with the off mode at 0 rather than last.
constexpr LedModeOption kM43LedModes[] = {
    {"result_LED_mode_off_M43", 0},
    {"result_LED_mode_Random_M43", 1},
    {"result_LED_mode_Breath_in_turn_M43", 2},
    {"result_LED_mode_Fixed_Color_M43", 3},
    {"result_LED_mode_Mixed_Color_M43", 4},
    {"result_LED_mode_DPI_Color_M43", 5},
};

// Section numbers index the tab layout: only M41 has a light-strip section, at 3, which moves its
// lighting and fire sections to 4 and 5. An empty debugSeparator, as for M43, means no debugger
// line is written.
constexpr FamilyTable<MousePageTraits> kTable(
    kFourByteMice, {
                       {.family = Family::M72,
                        .code = "M72",
                        .layout = "XML\\MousePage_M72.xml",
                        .debugSeparator = "********",
                        .keyCountContainer = "profile1_page_M72",
                        .macroSection = 1,
                        .advancedSection = 2,
                        .stripSection = -1,
                        .lightingSection = 3,
                        .fireSection = 4,
                        .profileTabs = 2,
                        .profileOptions = 2,
                        .ledModes = kM72LedModes,
                        .pageOnlyBrightness = false,
                        .sendsDpiColorNotice = false,
                        .setsSingleStagePresets = false,
                        .hasKeySwitchModes = true,
                        .hasRandomTime = true,
                        .resetButtons = {"reset_data_M72_1", "reset_data_M72_2", "reset_data_M72_3"},
                        .resetJobs = {9, 14, 15},
                        .resetSetsConfigPath = false},
                       {.family = Family::M41,
                        .code = "M41",
                        .layout = "XML\\MousePage_M41.xml",
                        .debugSeparator = "----",
                        .keyCountContainer = "profile_page_M41",
                        .macroSection = 1,
                        .advancedSection = 2,
                        .stripSection = 3,
                        .lightingSection = 4,
                        .fireSection = 5,
                        .profileTabs = 3,
                        .profileOptions = 3,
                        .ledModes = kM41LedModes,
                        .pageOnlyBrightness = false,
                        .sendsDpiColorNotice = true,
                        .setsSingleStagePresets = true,
                        .hasKeySwitchModes = false,
                        .hasRandomTime = false,
                        .resetButtons = {"reset_data_M41_1", "reset_data_M41_2", "reset_data_M41_3"},
                        .resetJobs = {9, 15, 16},
                        .resetSetsConfigPath = false},
                       {.family = Family::M43,
                        .code = "M43",
                        .layout = "XML\\MousePage_M43.xml",
                        .debugSeparator = "",
                        .keyCountContainer = "profile_page_M43",
                        .macroSection = 1,
                        .advancedSection = 2,
                        .stripSection = -1,
                        .lightingSection = 3,
                        .fireSection = 4,
                        .profileTabs = 3,
                        // The third option of the single-profile layout has no handler: only two choose.
                        .profileOptions = 2,
                        .ledModes = kM43LedModes,
                        .pageOnlyBrightness = true,
                        .sendsDpiColorNotice = false,
                        .setsSingleStagePresets = true,
                        .hasKeySwitchModes = false,
                        .hasRandomTime = false,
                        .resetButtons = {"reset_data1_M43", "reset_data2_M43", "reset_data3_M43"},
                        .resetJobs = {9, 9, 9},
                        .resetSetsConfigPath = true},
                   });

}  // namespace

// The reference points into a table with static storage, so it stays valid for the whole program.
const MousePageTraits& mousePageTraits(Family family) {
    return kTable[family];
}
