/*
 * Holds one constant descriptor per mouse family (M41, M43, M72) and the two lookups over them.
 * Each descriptor fixes the family's profile and macro counts, its lighting and config-write
 * rules, its factory files, and a 17-entry table from page job number to MouseJob. Callers fetch a
 * descriptor by family, then pass it to mouseJobOf to find what a job number means. The table is
 * never changed after start-up.
 */
#include "sessions/mouse/MouseFamilyDescriptor.h"

namespace {

using J = MouseJob;

// Each jobs array is indexed by the page's job number, with slot 0 always None. The same number
// can mean different things per family: job 12 is StripEntry on the M41, KeySwitch on the M72 and
// None on the M43, whose numbers 12 to 16 are all unused.
constexpr FamilyTable<MouseFamilyDescriptor> kDescriptors(
    kFourByteMice,
    {
        {.family = Family::M41,
         .keyProfiles = 3,
         .stripVariantKeyProfiles = 2,
         .fireMacros = 10,
         .stripVariantFireMacros = 7,
         .waitBeforeReadMs = 0,
         .lighting = LightingCall::SpeedBrightness,
         .hasComboAndRandomTime = false,
         .hasLightStrip = true,
         .hasResetCallback = true,
         .saveWithDeviceData = false,
         .configWrite = ConfigWriteRule::OpensDevice,
         .notConnectedText = "",
         .factoryFiles = {"QLMXM41BData_Cfg1.bin", "QLMXM41BData_Cfg2.bin", "QLMXM41BData_Cfg3.bin"},
         .jobs = {J::None, J::KeyMode, J::Levels, J::KeyAssignment, J::FireSlot1, J::FireSlot2, J::FireSlot3,
                  J::ReportRate, J::Lighting, J::FactoryReset1, J::Save, J::Import, J::StripEntry,
                  J::VoiceControl, J::LightPower, J::FactoryReset2, J::FactoryReset3}},
        // The M43 page picks the factory file itself and always asks for job 9.
        {.family = Family::M43,
         .keyProfiles = 3,
         .stripVariantKeyProfiles = 3,
         .fireMacros = 10,
         .stripVariantFireMacros = 10,
         .waitBeforeReadMs = 500,
         .lighting = LightingCall::SpeedOnly,
         .hasComboAndRandomTime = false,
         .hasLightStrip = false,
         .hasResetCallback = false,
         .saveWithDeviceData = false,
         .configWrite = ConfigWriteRule::NeedsConnectedPage,
         .notConnectedText = "*081",
         .factoryFiles = {"QLMXM43BData_Cfg1.bin", "QLMXM43BData_Cfg2.bin", "QLMXM43BData_Cfg3.bin"},
         .jobs = {J::None, J::KeyMode, J::Levels, J::KeyAssignment, J::FireSlot1, J::FireSlot2, J::FireSlot3,
                  J::ReportRate, J::Lighting, J::ResetFromConfigPath, J::Save, J::Import, J::None, J::None,
                  J::None, J::None, J::None}},
        {.family = Family::M72,
         .keyProfiles = 2,
         .stripVariantKeyProfiles = 2,
         .fireMacros = 7,
         .stripVariantFireMacros = 7,
         .waitBeforeReadMs = 0,
         .lighting = LightingCall::SpeedBrightnessRgb,
         .hasComboAndRandomTime = true,
         .hasLightStrip = false,
         .hasResetCallback = false,
         .saveWithDeviceData = true,
         .configWrite = ConfigWriteRule::NeedsConnectedPage,
         .notConnectedText = "Connect Error",
         .factoryFiles = {"QLMXM7A005AData_Cfg1.bin", "QLMXM7A005AData_Cfg2.bin", "QLMXM7A005AData_Cfg3.bin"},
         .jobs = {J::None, J::KeyMode, J::Levels, J::KeyAssignment, J::FireSlot1, J::FireSlot2, J::FireSlot3,
                  J::ReportRate, J::Lighting, J::FactoryReset1, J::Save, J::Import, J::KeySwitch,
                  J::RandomTime, J::FactoryReset2, J::FactoryReset3, J::None}},
    });

}  // namespace

// The reference points into a namespace-scope table with static storage, so it stays valid for the
// whole program.
const MouseFamilyDescriptor& mouseFamilyDescriptor(Family family) {
    return kDescriptors[family];
}

MouseJob mouseJobOf(const MouseFamilyDescriptor& descriptor, int job) {
    // Any number outside 0..16 maps to None, for example -1 or 17. RunJob then returns a result
    // with ran left false. The int cast keeps the comparison signed, so a negative job is caught
    // here rather than being turned into a huge index.
    if (job < 0 || job >= static_cast<int>(descriptor.jobs.size()))
        return MouseJob::None;
    return descriptor.jobs[static_cast<size_t>(job)];
}
