#pragma once
// What differs between the M20 and the M20_Driver settings models. Everything else is one
// implementation (M20Settings).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "device/FamilyRegistry.h"

struct M20FamilyTraits {
    Family family;
    std::string_view pageRoot;                     // the page's root container, enabled while connected
    std::string_view jobNotification;              // the page asks for job n with this notification
    std::array<std::string_view, 3> factoryFiles;  // beside the program, for resets 1..3
    size_t imageSize;                              // bytes of a configuration image
    bool deviceLighting;          // lighting group, press types, fire buffers, status callback
    bool levelAndLightingRecord;  // the driver's DriverLedCpiRecord
    uint32_t importSettleMs;      // wait after writing an image, before reading it back
};

// Only M20 and M20_Driver have traits; any other family is a programming error.
const M20FamilyTraits& m20FamilyTraits(Family family);
