/*
 * Keeps one constant table of what differs between the M20 and M20_Driver families, and hands out
 * a family's entry by reference.
 */
#include "sessions/m20/M20FamilyTraits.h"

#include "device/FamilyTable.h"
#include "device/LibraryContract.h"

namespace {

// The driver entry has no device lighting calls and keeps its level and lighting in the record. It
// also has its own image size and factory files, and waits 100 ms after an image import instead of
// 500 ms.
constexpr FamilyTable<M20FamilyTraits> kTable(
    kM20Series, {
                    {.family = Family::M20,
                     .pageRoot = "device_Mouse_M20_page",
                     .jobNotification = "WRITE_M20DATA",
                     .factoryFiles = {"QLMXM20Data_Cfg1.bin", "QLMXM20Data_Cfg2.bin", "QLMXM20Data_Cfg3.bin"},
                     .imageSize = contract::kImageSize,
                     .deviceLighting = true,
                     .levelAndLightingRecord = false,
                     .importSettleMs = 500},
                    {.family = Family::M20_Driver,
                     .pageRoot = "device_Mouse_M20_Driver_page",
                     .jobNotification = "WRITE_M20_DRIVER_DATA",
                     .factoryFiles = {"Driver_QLMXM20Data_Cfg1.bin", "Driver_QLMXM20Data_Cfg2.bin",
                                      "Driver_QLMXM20Data_Cfg3.bin"},
                     .imageSize = contract::kDriverImageSize,
                     .deviceLighting = false,
                     .levelAndLightingRecord = true,
                     .importSettleMs = 100},
                });

}  // namespace

const M20FamilyTraits& m20FamilyTraits(Family family) {
    // The entry lives in a namespace-scope constant, so the returned reference stays valid for the
    // whole process.
    return kTable[family];
}
