// Direct writes: each takes a copy of what it sends and queues it on the family's writer.
// The calls and their order are the library's groups in DLLFunctionManager.
#include "sessions/m20/M20Settings.h"

void M20Settings::post(std::function<void()> write) {
    ++m_changes;  // staged in the mouse until the next commit
    m_writer.post(std::move(write));
}

void M20Settings::writeKeyMode() {
    post([this, f = family(), mode = keyMode] { m_manager.writeM20KeyMode(f, mode); });
}

void M20Settings::writeKeyLists() {
    std::array<std::vector<KeyBytes3>, 2> tables;
    for (size_t profile = 0; profile < 2; ++profile)
        for (const KeyAssignment& a : keyLists[profile])
            tables[profile].push_back({a.kind, a.p1, a.p2});
    post([this, f = family(), tables] { m_manager.writeM20KeyTables(f, tables); });
}

void M20Settings::writeSensitivity() {
    M20LevelTable table = levels;
    // The driver's current level is the one its record names.
    if (m_traits.levelAndLightingRecord)
        table.currentLevel = driver_record::currentLevel(driverRecord);
    post([this, f = family(), table] { m_manager.writeM20Levels(f, table); });
}

void M20Settings::writeFire() {
    post([this, f = family(), count = fireCountCode, time = fireTime] {
        m_manager.writeM20Fire(f, count, time);
    });
}

void M20Settings::writeLighting() {
    if (!m_traits.deviceLighting)
        return;  // the driver's lighting travels in its record at the next commit
    post([this, l = lighting] {
        if (m_manager.writeM20Lighting(l))
            return;
        // Refused: the page shows what the mouse kept, read back here on the device thread;
        // the store takes it on the user-interface thread, where the page is told.
        M20Lighting kept = l;
        const bool read = m_manager.readM20Lighting(kept);
        postToUi([this, kept, read] {
            if (read)
                lighting = kept;
            if (m_handler)
                m_handler(M20DeviceEvent::LightingRefused);
        });
    });
}

void M20Settings::writePressTypes() {
    if (!m_traits.deviceLighting)
        return;  // no library call carries the driver's press types
    const std::array<int, 3> press{pressTypes().middle.load(), pressTypes().sensitivity.load(),
                                   pressTypes().gun.load()};
    post([this, press] { m_manager.writeM20PressTypes(press); });
}

void M20Settings::chooseCurrentLevel(int level) {
    if (level < 0 || level > 6)
        return;
    levels.currentLevel = level;
    if (m_traits.levelAndLightingRecord) {
        driver_record::chooseLevel(driverRecord, level, levels.levels[static_cast<size_t>(level)].code);
        publishDriverDeviceCode(driverRecord);
    }
    writeSensitivity();
}

void M20Settings::chooseLevelCount(int count) {
    if (count < 1 || count > 7)
        return;
    levels.levelCount = count;
    levels.currentLevel = count - 1;
    if (m_traits.levelAndLightingRecord) {
        driver_record::setLevelCount(driverRecord, count);
        publishDriverDeviceCode(driverRecord);
    }
    writeSensitivity();
}

void M20Settings::setDriverLedMode(int mode) {
    if (mode < 1 || mode > 7)
        return;
    driver_record::setLedMode(driverRecord, mode);
    publishDriverDeviceCode(driverRecord);
    ++m_changes;
}

void M20Settings::setDriverLightsOff(bool off) {
    driver_record::setLightsOff(driverRecord, off);
    publishDriverDeviceCode(driverRecord);
    ++m_changes;
}
