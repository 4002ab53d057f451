#include "sessions/m20/M20Settings.h"

#include "device/UsbIdentity.h"
#include "macros/MacroRoot.h"
#include "platform/Paths.h"
#include "sessions/core/FamilySessions.h"
#include "sessions/core/LiveCallbackContexts.h"

using contract::M20Export;

M20Settings::M20Settings(Family family, DLLFunctionManager& manager, M20SettingsServices services)
    : m_traits(m20FamilyTraits(family)),
      m_manager(manager),
      m_services(std::move(services)),
      m_macroSync(family, manager, keyLists, &m_writer),
      m_writer(sessions::familySession(family)) {
    if (!m_services.clock)
        m_services.clock = &platform::systemClock();
    if (!m_services.pointer)
        m_services.pointer = &pointerSettings();
    if (!m_services.pointerSystem)
        m_services.pointerSystem = &platform::systemPointerSettings();
    if (m_services.programFolder.empty())
        m_services.programFolder = platform::programFolderPath();
    if (!m_services.pressTypes)
        m_services.pressTypes = &processPressTypes();
    sessions::LiveCallbackContexts::add(this);
}

M20Settings::~M20Settings() {
    sessions::LiveCallbackContexts::remove(this);
    // The library must not call into a model that is gone; like every call of the family, the
    // withdrawal goes through its session.
    if (m_traits.deviceLighting)
        m_writer.post([manager = &m_manager, f = family()] {
            manager->m20<M20Export::Device_SetCallBack>(f, static_cast<contract::StatusCallback>(nullptr),
                                                        static_cast<void*>(nullptr));
        });
    m_writer.drain();
}

M20Settings& M20Settings::Instance(Family family) {
    // Like the libraries, the stores live until the process ends.
    auto make = [](Family f) {
        M20SettingsServices services;
        services.macroFolder = MacroRoot();
        return new M20Settings(f, DLLFunctionManager::GetInstance(), services);
    };
    if (family == Family::M20_Driver) {
        static M20Settings* driver = make(Family::M20_Driver);
        return *driver;
    }
    static M20Settings* m20 = make(Family::M20);
    return *m20;
}

void M20Settings::setUiBridge(M20PostToUiThread post, M20DeviceEventHandler handler) {
    {
        std::lock_guard lock(m_bridgeMutex);
        m_post = std::move(post);
    }
    m_handler = std::move(handler);
}

std::filesystem::path M20Settings::factoryFilePath(int k) const {
    if (k < 1 || k > 3)
        return {};
    return m_services.programFolder / m_traits.factoryFiles[static_cast<size_t>(k - 1)];
}

bool M20Settings::openDevice() const {
    const uint16_t productId = usbIdentity(family()).productId.load();
    if (m_traits.levelAndLightingRecord) {
        // Every other open of the driver (the hot-plug probe) passes the same code.
        publishDriverDeviceCode(driverRecord);
        return m_manager.open(family(), productId, 0, driverRecord) == 0;
    }
    return m_manager.open(family(), productId) == 0;
}

void M20Settings::loadDriverRecord() {
    driverRecord = ::loadDriverRecord(m_services.macroFolder, m_services.programFolder);
    publishDriverDeviceCode(driverRecord);
}

// ---- the mouse reports a change ----

void M20Settings::OnDeviceChange(int* keyMode, int* level, void* context) {
    auto* self = static_cast<M20Settings*>(context);
    if (!self || !keyMode || !level)
        return;
    const auto live = sessions::LiveCallbackContexts::lockIfLive(self);
    if (!live)
        return;
    // Library thread: copy the values and hand them to the family's session, which passes them
    // on to the user-interface thread after the device work ahead of them.
    const int newKeyMode = *keyMode;
    const int newLevel = *level;
    self->m_writer.post([self, newKeyMode, newLevel] {
        if (const auto live = sessions::LiveCallbackContexts::lockIfLive(self))
            self->postToUi([self, newKeyMode, newLevel] { self->applyDeviceChange(newKeyMode, newLevel); });
    });
}

void M20Settings::postToUi(std::function<void()> work) {
    // Under the lock: a page that goes replaces the bridge only once no post is under way.
    std::lock_guard lock(m_bridgeMutex);
    if (m_post)
        m_post(std::move(work));
}

void M20Settings::applyDeviceChange(int newKeyMode, int newLevel) {
    if (newKeyMode != keyMode) {
        keyMode = newKeyMode;
        if (m_handler)
            m_handler(M20DeviceEvent::KeyModeChanged);
    }
    if (newLevel != levels.currentLevel) {
        levels.currentLevel = newLevel;
        if (m_handler)
            m_handler(M20DeviceEvent::LevelChanged);
    }
}
