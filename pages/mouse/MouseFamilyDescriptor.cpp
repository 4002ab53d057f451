/*
 * Holds one constant descriptor for each encoding-A mouse family and maps a family and a job
 * number to a device job. Each descriptor's last list is indexed by the job number a page sends.
 * In kM72, position 9 is FactoryReset1 and position 12 is KeySwitch. mouseJobOf reads that list
 * with a bounds check.
 */
#include "pages/mouse/MouseFamilyDescriptor.h"

namespace {

using J = MouseJob;

// Positions 9, 14 and 15 of this job list hold the three factory resets, which are the numbers the
// M72 page traits send from its reset buttons.
constexpr MouseFamilyDescriptor kM72{
    Family::M72,
    MacroFamily::M72,
    2,
    2,
    7,
    7,
    0,
    LightingCall::SpeedBrightnessRgb,
    true,
    false,
    false,
    true,
    ConfigWriteRule::NeedsConnectedPage,
    "Connect Error",
    {"QLMXM7A005AData_Cfg1.bin", "QLMXM7A005AData_Cfg2.bin", "QLMXM7A005AData_Cfg3.bin"},
    {J::None, J::KeyMode, J::Levels, J::KeyAssignment, J::FireSlot1, J::FireSlot2, J::FireSlot3,
     J::ReportRate, J::Lighting, J::FactoryReset1, J::Save, J::Import, J::KeySwitch, J::RandomTime,
     J::FactoryReset2, J::FactoryReset3, J::None},
};

// The M41 list keeps its resets at 9, 15 and 16, with the strip, voice and light-power entries in
// between, matching the M41 reset jobs in the page traits.
constexpr MouseFamilyDescriptor kM41{
    Family::M41,
    MacroFamily::M41,
    3,
    2,
    10,
    7,
    0,
    LightingCall::SpeedBrightness,
    false,
    true,
    true,
    false,
    ConfigWriteRule::OpensDevice,
    "",
    {"QLMXM41BData_Cfg1.bin", "QLMXM41BData_Cfg2.bin", "QLMXM41BData_Cfg3.bin"},
    {J::None, J::KeyMode, J::Levels, J::KeyAssignment, J::FireSlot1, J::FireSlot2, J::FireSlot3,
     J::ReportRate, J::Lighting, J::FactoryReset1, J::Save, J::Import, J::StripEntry, J::VoiceControl,
     J::LightPower, J::FactoryReset2, J::FactoryReset3},
};

// The M43 page picks the factory file itself and always asks for job 9.
constexpr MouseFamilyDescriptor kM43{
    Family::M43,
    MacroFamily::M43,
    3,
    3,
    10,
    10,
    500,
    LightingCall::SpeedOnly,
    false,
    false,
    false,
    false,
    ConfigWriteRule::NeedsConnectedPage,
    "*081",
    {"QLMXM43BData_Cfg1.bin", "QLMXM43BData_Cfg2.bin", "QLMXM43BData_Cfg3.bin"},
    {J::None, J::KeyMode, J::Levels, J::KeyAssignment, J::FireSlot1, J::FireSlot2, J::FireSlot3,
     J::ReportRate, J::Lighting, J::ResetFromConfigPath, J::Save, J::Import, J::None, J::None, J::None,
     J::None, J::None},
};

}  // namespace

// Any family other than M41 and M43 gets the M72 descriptor, including families that have no page.
const MouseFamilyDescriptor& mouseFamilyDescriptor(Family family) {
    switch (family) {
        case Family::M41:
            return kM41;
        case Family::M43:
            return kM43;
        default:
            return kM72;
    }
}

// A job outside the list, such as -1 or a number past its end, maps to MouseJob::None instead of
// reading out of range.
MouseJob mouseJobOf(const MouseFamilyDescriptor& descriptor, int job) {
    if (job < 0 || job >= static_cast<int>(descriptor.jobs.size()))
        return MouseJob::None;
    return descriptor.jobs[static_cast<size_t>(job)];
}
