#pragma once
#include <cstdint>
#include <memory>

namespace platform {

// The start of every device-change broadcast; the device type says which kind follows.
struct DeviceBroadcastHeader {
    uint32_t size;
    uint32_t deviceType;
    uint32_t reserved;
};

// Device-change codes and the broadcast type the main window acts on.
inline constexpr uintptr_t kDeviceArrival = 0x8000;
inline constexpr uintptr_t kDeviceRemoveComplete = 0x8004;
inline constexpr uint32_t kDeviceTypeInterface = 5;

// A registration for device-change messages; withdrawn when destroyed.
class DeviceNotificationRegistration {
public:
    virtual ~DeviceNotificationRegistration() = default;
};

// Asks the system to send `nativeWindow` a device-change message for every HID interface that
// arrives or leaves. Null when the system refuses (or has no such notifications).
std::unique_ptr<DeviceNotificationRegistration> registerHidNotifications(void* nativeWindow);

}  // namespace platform
