#include "sessions/m20/M20FamilyTraits.h"

#include <stdexcept>

#include "device/LibraryContract.h"

namespace {

constexpr M20FamilyTraits kM20{
    .family = Family::M20,
    .pageRoot = "device_Mouse_M20_page",
    .jobNotification = "WRITE_M20DATA",
    .factoryFiles = {"QLMXM20Data_Cfg1.bin", "QLMXM20Data_Cfg2.bin", "QLMXM20Data_Cfg3.bin"},
    .imageSize = contract::kImageSize,
    .deviceLighting = true,
    .levelAndLightingRecord = false,
    .importSettleMs = 500,
};

constexpr M20FamilyTraits kDriver{
    .family = Family::M20_Driver,
    .pageRoot = "device_Mouse_M20_Driver_page",
    .jobNotification = "WRITE_M20_DRIVER_DATA",
    .factoryFiles = {"Driver_QLMXM20Data_Cfg1.bin", "Driver_QLMXM20Data_Cfg2.bin",
                     "Driver_QLMXM20Data_Cfg3.bin"},
    .imageSize = contract::kDriverImageSize,
    .deviceLighting = false,
    .levelAndLightingRecord = true,
    .importSettleMs = 100,
};

}  // namespace

const M20FamilyTraits& m20FamilyTraits(Family family) {
    switch (family) {
        case Family::M20:
            return kM20;
        case Family::M20_Driver:
            return kDriver;
        default:
            throw std::logic_error("M20FamilyTraits: not an M20-series family");
    }
}
