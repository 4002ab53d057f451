// RunJob: one numbered write job of the M41, M43 or M72 page.
#include "sessions/mouse/ConfigurationFiles.h"
#include "sessions/mouse/KeySwitchRules.h"
#include "sessions/mouse/MouseJobSteps.h"
#include "sessions/mouse/MouseSettings.h"
#include "sessions/mouse/StripEntry.h"

#include <utility>

using contract::MouseExport;

namespace {

bool writeActiveKey(MouseSettings& s) {
    const KeyMap* map = s.activeKeyMap();
    if (!map || s.pendingPosition < 0 || s.pendingPosition >= static_cast<int>(map->size()))
        return false;  // no record at that position: nothing to send
    const KeyAssignment& a = (*map)[static_cast<size_t>(s.pendingPosition)];
    const KeyBytes bytes{a.kind, a.p1, a.p2, a.p3};
    return s.manager().writeKeyAssignment(s.family(), s.keyMode, s.pendingPosition, &bytes);
}

bool writeLighting(MouseSettings& s) {
    // The light-strip M41 has no breathing speed or brightness: only the mode is sent.
    if (s.descriptor().lighting == LightingCall::SpeedBrightness && s.variant != 0)
        return s.manager().mouse<MouseExport::Device_Set_LED_Breath_Mode>(s.family(), s.lighting.mode) == 0;
    return s.manager().writeBreathLighting(s.family(), s.lighting, s.speedSliderData);
}

bool writeStripEntry(MouseSettings& s) {
    const int index = s.lightStrip.currentEntry;
    if (index < 0 || index >= contract::kStripEntries)
        return false;
    return s.manager().writeStripEntry(index, s.lightStrip.strip.entries[static_cast<size_t>(index)]);
}

// Entries 16 and 21 of the light strip show the current DPI colour. They are written in the
// same job as the levels, after them, with the 100 ms the strip controller needs between
// entry writes, so they never race a level write.
bool rewriteDpiStripEntries(MouseSettings& s) {
    const int level = s.levels.currentLevel;
    if (level < 1 || level > static_cast<int>(s.levels.levels.size()))
        return false;
    const DpiLevel& l = s.levels.levels[static_cast<size_t>(level - 1)];
    const auto red = static_cast<uint8_t>(l.red), green = static_cast<uint8_t>(l.green),
               blue = static_cast<uint8_t>(l.blue);
    auto& entries = s.lightStrip.strip.entries;
    entries[strip::kDpiStepEntry] = strip::dpiStepEntry(entries[strip::kDpiStepEntry], red, green, blue);
    entries[strip::kDpiFreeEntry] = strip::dpiFreeEntry(red, green, blue);
    platform::Clock* clock = s.services().clock;
    if (clock)
        clock->sleepMs(100);
    bool ok = s.manager().writeStripEntry(strip::kDpiStepEntry, entries[strip::kDpiStepEntry]);
    if (clock)
        clock->sleepMs(100);
    ok = s.manager().writeStripEntry(strip::kDpiFreeEntry, entries[strip::kDpiFreeEntry]) && ok;
    return ok;
}

// Jobs whose successful write makes the mouse restart.
bool restartsDevice(MouseJob kind) {
    switch (kind) {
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

}  // namespace

JobResult MouseSettings::RunJob(int job) {
    JobResult result;
    const MouseJob kind = mouseJobOf(m_descriptor, job);
    if (kind == MouseJob::None)
        return result;
    result.ran = true;
    const Family f = family();
    // The M41 reports its restart through the reset callback, possibly before the write that
    // restarts it has returned: the wait is marked first and withdrawn when nothing restarted.
    const bool awaitsRestart = m_descriptor.hasResetCallback && restartsDevice(kind);
    if (awaitsRestart)
        markRestartWait(job);
    switch (kind) {
        case MouseJob::KeyMode:
            result.ok = m_manager.writeKeyMode(f, keyMode);
            break;
        case MouseJob::Levels:
            result.ok = m_manager.writeLevels(f, levels, pendingDpiLevel);
            if (std::exchange(lightStrip.rewriteDpiEntries, false) && m_descriptor.hasLightStrip &&
                variant != 0)
                result.ok = rewriteDpiStripEntries(*this) && result.ok;
            break;
        case MouseJob::KeyAssignment:
            result.ok = writeActiveKey(*this);
            break;
        case MouseJob::FireSlot1:
        case MouseJob::FireSlot2:
        case MouseJob::FireSlot3:
            result.ok = writeFireSlot(*this, static_cast<int>(kind) - static_cast<int>(MouseJob::FireSlot1));
            break;
        case MouseJob::ReportRate:
            result.ok = m_manager.writeReportRate(f, reportRate);
            result.keepDisabled = result.ok;
            break;
        case MouseJob::Lighting:
            result.ok = writeLighting(*this);
            break;
        case MouseJob::FactoryReset1:
        case MouseJob::FactoryReset2:
        case MouseJob::FactoryReset3:
            resetFromFactoryFile(
                *this, static_cast<int>(kind) - static_cast<int>(MouseJob::FactoryReset1) + 1, false, result);
            break;
        case MouseJob::ResetFromConfigPath:
            resetFromConfigPath(*this, false, result);
            break;
        case MouseJob::Save:
            result.ok = SaveConfiguration(*this);
            break;
        case MouseJob::Import:
            ImportConfiguration(*this, result);
            break;
        case MouseJob::KeySwitch:
            result.ok = writeKeySwitchModes(*this, result);
            break;
        case MouseJob::RandomTime:
            result.ok = m_manager.mouse<MouseExport::Device_Set_Increased_Random_Time>(f, randomTime) == 0;
            break;
        case MouseJob::StripEntry:
            result.ok = writeStripEntry(*this);
            break;
        case MouseJob::VoiceControl: {
            const auto& v = lightStrip.voiceControl;
            result.ok =
                m_manager.mouse<MouseExport::Device_Set_Uart_Led_Voice_Control>(f, v[0], v[1], v[2]) == 0;
            break;
        }
        case MouseJob::LightPower:
            result.ok = m_manager.mouse<MouseExport::Devcie_Set_LED_Power>(f, lightStrip.strip.power) == 0;
            break;
        case MouseJob::None:
            break;
    }
    // The M41 tells us when it is back; the others come back through hot-plug. A library that
    // refuses the registration never will: the M41 then comes back through hot-plug too,
    // instead of leaving the page waiting for a call that never comes.
    if (awaitsRestart && !(result.keepDisabled && listenForRestart()))
        cancelRestartWait(job);
    return result;
}

bool MouseSettings::WriteStripModeData() {
    if (!m_descriptor.hasLightStrip)
        return false;
    return m_manager.mouse<MouseExport::Devcie_Set_Led_Mode_Data>(family(), lightStrip.modeData.data()) == 0;
}
