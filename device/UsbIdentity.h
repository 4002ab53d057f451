#pragma once
// The vendor and product ids each family opens its device with. K30, M20 and M20_Driver
// use the registry's fixed ids; M41, M43 and M72 start from them too, but the main window
// may override them from hidden labels of its skin at start-up.

#include <array>
#include <atomic>
#include <cstdint>

#include "device/FamilyRegistry.h"

struct UsbIdentity {
    std::atomic<uint16_t> vendorId;
    std::atomic<uint16_t> productId;
};

// The process-wide identity of a family's device.
inline UsbIdentity& usbIdentity(Family family) {
    static UsbIdentity identities[6] = {
        {VendorId, kFamilies[0].productId}, {VendorId, kFamilies[1].productId},
        {VendorId, kFamilies[2].productId}, {VendorId, kFamilies[3].productId},
        {VendorId, kFamilies[4].productId}, {VendorId, kFamilies[5].productId},
    };
    return identities[static_cast<int>(family)];
}
