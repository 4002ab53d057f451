#include "platform/DeviceNotification.h"

namespace platform {

// Natively no system sends device-change messages; tests deliver them by hand.
std::unique_ptr<DeviceNotificationRegistration> registerHidNotifications(void*) {
    return nullptr;
}

}  // namespace platform
