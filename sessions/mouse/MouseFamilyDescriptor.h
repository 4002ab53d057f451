#pragma once
// What differs between the M41, M43 and M72 settings models, as data. One implementation of
// the model reads and writes all three families from these tables.

#include <array>
#include <cstdint>
#include <string_view>

#include "device/FamilyRegistry.h"
#include "macros/MacroFamily.h"

// What a job number asks for. Each family maps its numbers onto these.
enum class MouseJob : uint8_t {
    None,
    KeyMode,        // key mode
    Levels,         // current level, count and the pending level
    KeyAssignment,  // the record at the pending position of the active key map
    FireSlot1,
    FireSlot2,
    FireSlot3,
    ReportRate,           // restarts the device
    Lighting,             // speed (and brightness) then mode
    FactoryReset1,        // restarts the device
    FactoryReset2,        // restarts the device
    FactoryReset3,        // restarts the device
    ResetFromConfigPath,  // M43: the page chose the factory file; restarts the device
    Save,
    Import,        // restarts the device
    KeySwitch,     // M72 combination records
    RandomTime,    // M72
    StripEntry,    // M41 light strip
    VoiceControl,  // M41 light strip
    LightPower,    // M41 light strip
};

// True for the jobs after which the device restarts (and the page stays disabled).
constexpr bool jobRestartsDevice(MouseJob job) {
    switch (job) {
        case MouseJob::ReportRate:
        case MouseJob::FactoryReset1:
        case MouseJob::FactoryReset2:
        case MouseJob::FactoryReset3:
        case MouseJob::ResetFromConfigPath:
        case MouseJob::Import:
            return true;
        default:
            return false;
    }
}

// How the lighting speed call of a family looks.
enum class LightingCall : uint8_t {
    SpeedBrightnessRgb,  // M72: speed, brightness and the rgb flag of the speed slider
    SpeedBrightness,     // M41: speed and brightness, written on variant 0 only
    SpeedOnly,           // M43: brightness stays on the page
};

// How the import and reset jobs reach the device.
enum class ConfigWriteRule : uint8_t {
    NeedsConnectedPage,  // M72, M43: refused with a message when the page is not connected
    OpensDevice,         // M41: opens the device itself; nothing happens when that fails
};

struct MouseFamilyDescriptor {
    Family family;
    int keyProfiles;              // key maps (M41: of variant 0)
    int stripVariantKeyProfiles;  // M41 light-strip variant; else the same as keyProfiles
    int fireMacros;               // fire macro records (M41: of variant 0)
    int stripVariantFireMacros;
    uint32_t waitBeforeReadMs;  // M43 waits for the device before a read-all
    LightingCall lighting;
    bool hasComboAndRandomTime;  // M72
    bool hasLightStrip;          // M41
    bool hasResetCallback;       // M41: the library reports the end of a restart
    bool saveWithDeviceData;     // M72 saves with Devcie_Get_Device_Data, others EEPROM_Save_Configuration
    ConfigWriteRule configWrite;
    std::string_view notConnectedText;  // message when an import or reset finds no device
    std::array<std::string_view, 3> factoryFiles;
    std::array<MouseJob, 17> jobs;  // job number -> meaning; 0 and unused numbers: None
};

// The descriptor of M41, M43 or M72; any other family is a programming error.
const MouseFamilyDescriptor& mouseFamilyDescriptor(Family family);

// The meaning of `job` for the family; None outside its range.
MouseJob mouseJobOf(const MouseFamilyDescriptor& descriptor, int job);
