#pragma once
// Tells the program that the simulated device arrived or went away, the way the system
// would: on Windows a device-change message (arrival or removal complete) with a HID
// device-interface broadcast, sent to the process's top-level windows; natively a hook
// that tests install through the control surface.

#include <cstdint>

namespace sim {

using DeviceChangeHook = void (*)(int arrived, void* context);

// Called from the library's own thread, never with the device lock held.
void notifyDeviceChange(bool arrived, uint16_t vendorId, uint16_t productId, DeviceChangeHook hook,
                        void* context);

}  // namespace sim
