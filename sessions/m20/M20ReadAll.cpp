// Read-all: fills the store from the device in the order the libraries expect.
#include "sessions/m20/M20Settings.h"

using contract::M20Export;

namespace {

void keyListsFrom(const std::array<std::vector<KeyBytes3>, 2>& tables,
                  PackedMacroDeviceSync::KeyLists& lists) {
    for (size_t profile = 0; profile < 2; ++profile) {
        lists[profile].clear();
        for (size_t position = 0; position < tables[profile].size(); ++position) {
            const KeyBytes3& b = tables[profile][position];
            lists[profile].push_back({b[0], b[1], b[2], 0, static_cast<uint32_t>(position)});
        }
    }
}

}  // namespace

bool M20Settings::ReadAll() {
    m_writer.drain();  // a queued direct write reaches the device before anything is read
    return readAllOnce();
}

bool M20Settings::readAllOnce() {
    const Family f = family();
    const uint64_t changesSeen = m_changes.load();
    if (!openDevice()) {
        connected = false;
        return false;
    }
    m_macroSync.deviceMacros().clear();
    if (m_manager.m20<M20Export::ReadMCUDevice>(f) == contract::kBlankDevice) {
        connected = false;
        // A device without a configuration gets factory configuration 1, which reads it back
        // itself; a read-back that finds it blank again does not start another reset.
        if (!m_readingBack)
            resetFromFactoryFile(1);
        return false;
    }

    bool complete = true;
    std::array<std::vector<KeyBytes3>, 2> tables;
    const bool tablesRead = m_manager.readM20KeyTables(f, keyCount, tables);
    complete = tablesRead && complete;
    // Tables cut short by a failed get would leave the later buttons blank and unusable until
    // the next read; buttons read before keep what they showed.
    const auto whole = [this](const auto& list) { return list.size() == static_cast<size_t>(keyCount); };
    if (tablesRead || !whole(keyLists[0]) || !whole(keyLists[1]))
        keyListsFrom(tables, keyLists);
    if (m_traits.deviceLighting)
        for (int buffer = 0; buffer < static_cast<int>(fireBuffers.size()); ++buffer)
            complete =
                m_manager.readM20FireBuffer(buffer, fireBuffers[static_cast<size_t>(buffer)]) && complete;
    complete = m_manager.readM20Fire(f, fireCountCode, fireTime) && complete;
    complete = m_manager.readM20Levels(f, levels) && complete;
    if (m_traits.levelAndLightingRecord)
        levels.currentLevel = driver_record::currentLevel(driverRecord);  // the device's is not used
    if (m_traits.deviceLighting) {
        complete = m_manager.readM20Lighting(lighting) && complete;
        std::array<int, 3> press{};
        if (m_manager.readM20PressTypes(press)) {
            pressTypes().middle = press[0];
            pressTypes().sensitivity = press[1];
            pressTypes().gun = press[2];
        } else {
            complete = false;
        }
    }
    complete = m_manager.readM20KeyMode(f, keyMode) && complete;
    // The macros the buttons play, so that drawing their names never waits for the device.
    m_macroSync.ReadDeviceMacros();

    if (m_traits.levelAndLightingRecord) {
        // The driver counts as connected only when everything could be read.
        connected = complete;
        if (connected)
            m_committedChanges = changesSeen;  // the store now shows what the mouse holds
        return connected;
    }
    const bool callbackSet = m_manager.m20<M20Export::Device_SetCallBack>(f, &M20Settings::OnDeviceChange,
                                                                          static_cast<void*>(this)) == 0;
    // A failed get leaves that part as it was shown; but a mouse pulled out during the read
    // fails every call from there on, and must not leave its page enabled.
    if ((!complete || !callbackSet) && !openDevice()) {
        connected = false;
        return false;
    }
    connected = true;
    m_committedChanges = changesSeen;  // the store now shows what the mouse holds
    return true;
}
