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
    // In family order, as the enum lists them.
    static UsbIdentity identities[kFamilyCount] = {
        {VendorId, kFamilies[Family::K30].productId},        {VendorId, kFamilies[Family::M20].productId},
        {VendorId, kFamilies[Family::M20_Driver].productId}, {VendorId, kFamilies[Family::M41].productId},
        {VendorId, kFamilies[Family::M43].productId},        {VendorId, kFamilies[Family::M72].productId},
    };
    return identities[familyIndex(family)];
}
