/*
 * Asks the system to send the given window a broadcast message whenever a device of the HID
 * interface class arrives or leaves, and hands back an owner whose destruction ends the
 * registration. The static assertions keep the platform-neutral header constants equal to the
 * system's values.
 */
#include <windows.h>
// dbt.h needs windows.h first.
#include <dbt.h>

#include "platform/DeviceNotification.h"

namespace platform {
namespace {

// The HID device-interface class.
constexpr GUID kHidInterfaceClass = {
    0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};

class Registration final : public DeviceNotificationRegistration {
public:
    explicit Registration(HDEVNOTIFY handle) : m_handle(handle) {}
    // The handle is never null here: a failed registration returns nullptr instead.
    ~Registration() override { UnregisterDeviceNotification(m_handle); }

private:
    HDEVNOTIFY m_handle;
};

}  // namespace

std::unique_ptr<DeviceNotificationRegistration> registerHidNotifications(void* nativeWindow) {
    DEV_BROADCAST_DEVICEINTERFACE_W filter{};
    filter.dbcc_size = sizeof(filter);
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = kHidInterfaceClass;
    HDEVNOTIFY handle =
        RegisterDeviceNotificationW(static_cast<HWND>(nativeWindow), &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    if (!handle)
        return nullptr;
    return std::make_unique<Registration>(handle);
}

static_assert(sizeof(DEV_BROADCAST_HDR) == sizeof(DeviceBroadcastHeader));
static_assert(DBT_DEVICEARRIVAL == kDeviceArrival && DBT_DEVICEREMOVECOMPLETE == kDeviceRemoveComplete);
static_assert(DBT_DEVTYP_DEVICEINTERFACE == kDeviceTypeInterface);

}  // namespace platform
