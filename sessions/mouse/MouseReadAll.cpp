// Read-all: fills the store from the device in the order the libraries expect.
#include "macros/NameField.h"
#include "sessions/mouse/ConfigurationFiles.h"
#include "sessions/mouse/MouseSettings.h"

using contract::MouseExport;

namespace {

// The device read that starts every read-all; the M41 also reports its hardware variant.
int readDeviceData(const DLLFunctionManager& manager, Family family, int& variant) {
    const int slot = static_cast<int>(MouseExport::ReadDeviceData);
    if (family == Family::M41)
        return manager.callAs<contract::FnReadWithVariant>(family, slot, &variant);
    return manager.callAs<contract::FnVoid>(family, slot);
}

}  // namespace

bool MouseSettings::ReadAll() {
    const Family f = family();
    if (m_descriptor.waitBeforeReadMs > 0)
        m_services.clock->sleepMs(m_descriptor.waitBeforeReadMs);

    if (!openDevice()) {
        connected = false;
        return false;
    }
    deviceMacros.clear();
    if (m_descriptor.hasLightStrip) {
        fireMacros.clear();
        lightStrip.strip.entries = {};
    }

    int newVariant = variant;
    if (readDeviceData(m_manager, f, newVariant) == contract::kBlankDevice) {
        // A blank mouse gets factory configuration 1; the device was opened just now.
        JobResult reset;
        if (m_descriptor.hasResetCallback)
            markRestartWait(9);  // the same restart as after job 9
        resetFromFactoryFile(*this, 1, true, reset);
        if (m_descriptor.hasResetCallback && !(reset.keepDisabled && listenForRestart()))
            cancelRestartWait(9);
        return false;
    }
    variant = newVariant;

    // Gets that fail leave their part as it was; `complete` says whether any did.
    bool complete = m_manager.readKeyMode(f, keyMode);
    complete = readMacros() && complete;
    for (int slot = 0; slot < 3; ++slot) {
        FireSlot& s = fireSlots[static_cast<size_t>(slot)];
        if (!m_manager.readFireSlot(f, slot, s.countCode, s.time))
            break;
    }
    for (int profile = 0; profile < 3; ++profile) {
        KeyMap& map = keyMaps[static_cast<size_t>(profile)];
        if (profile >= keyProfileCount()) {
            map.clear();
            continue;
        }
        std::vector<KeyBytes> records;
        complete = m_manager.readKeyAssignments(f, profile, keyCount, records) && complete;
        map.clear();
        for (size_t p = 0; p < records.size(); ++p)
            map.push_back(
                {records[p][0], records[p][1], records[p][2], records[p][3], static_cast<uint32_t>(p)});
    }
    fireMacros.clear();
    for (int index = 0; index < fireMacroCount(); ++index) {
        FireMacroBuffer buffer;
        if (m_manager.readFireMacro(f, index, buffer))
            fireMacros.push_back(buffer);
    }
    if (m_descriptor.hasLightStrip && variant != 0) {
        auto& v = lightStrip.voiceControl;
        complete =
            m_manager.mouse<MouseExport::Device_Get_Uart_Led_Voice_Control>(f, &v[0], &v[1], &v[2]) == 0 &&
            complete;
    }
    complete = m_manager.readLevels(f, levels) && complete;
    complete = m_manager.readReportRate(f, reportRate) && complete;
    complete = readLighting() && complete;
    if (m_descriptor.hasComboAndRandomTime) {
        complete = m_manager.readComboKeys(comboRecord2, comboRecord4) && complete;
        complete =
            m_manager.mouse<MouseExport::Device_Get_Increased_Random_Time>(f, &randomTime) == 0 && complete;
        selectedFireMacro = -1;
    }

    auto setCallback = [&] {
        return m_manager.mouse<MouseExport::Device_SetCallBack>(f, &MouseSettings::OnDeviceChange,
                                                                static_cast<void*>(this)) == 0;
    };
    // A mouse pulled out during the read fails every call from there on: it must not end
    // connected, or its page would show half-read values as the mouse's own.
    if (!setCallback() || !complete) {
        if (!openDevice() || !setCallback()) {
            connected = false;
            return false;
        }
    }
    connected = true;
    return true;
}

bool MouseSettings::readMacros() {
    std::vector<DeviceMacro> macros;
    const bool read = m_manager.readMacros(family(), macros);
    for (DeviceMacro& macro : macros) {
        auto record = std::make_unique<MacroRecord>();
        record->name = utf16ToUtf8(macro.name);
        record->bytes = std::move(macro.data);
        record->deviceIndex = macro.deviceIndex;
        deviceMacros.push_back(std::move(record));
    }
    return read;
}

bool MouseSettings::readLighting() {
    const Family f = family();
    if (m_descriptor.lighting != LightingCall::SpeedBrightness) {
        // The mode is read only when the speed read succeeded; failures keep the old values.
        BreathLighting read = lighting;
        const bool ok = m_manager.readBreathLighting(f, read, speedSliderData);
        lighting.speed = read.speed;
        if (m_descriptor.lighting == LightingCall::SpeedBrightnessRgb)
            lighting.brightness = read.brightness;
        lighting.mode = read.mode;
        return ok;
    }
    // M41: speed and brightness 0 when their read fails, the mode 0 when its read fails.
    BreathLighting read;
    const bool strip = variant != 0;
    M41Strip stripRead;
    const bool ok = m_manager.readBreathLighting(f, read, {}, strip ? &stripRead : nullptr);
    lighting = read;
    if (strip) {
        lightStrip.strip.entries = stripRead.entries;
        // 0 is a strip the user switched off (job 14 writes 0): show it as it is, or the page
        // would claim a dark strip is lit after every read.
        lightStrip.strip.power = stripRead.power != 0 ? 1 : 0;
    }
    return m_manager.mouse<MouseExport::Devcie_Get_Led_Mode_Data>(f, lightStrip.modeData.data()) == 0 && ok;
}
