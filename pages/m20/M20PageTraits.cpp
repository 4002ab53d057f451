/*
 * Holds the fixed traits of the two M20-series pages in a table keyed by family, and looks one up.
 * The M20 entry turns on the fire tab, brightness, LED speed, special keys and device-side press
 * types. The M20_Driver entry turns those off, keeps its lighting in the driver record, shows the
 * gun press type only in key mode 1, and has a non-empty debugger separator, so only its pages
 * write a debugger line.
 */
#include "pages/m20/M20PageTraits.h"

#include "device/FamilyTable.h"

namespace {

// Each entry's code is the suffix the page adds to control names, so "result_fire_count" becomes
// "result_fire_count_M20" for the first entry; layout is the file the page builds.
constexpr FamilyTable<M20PageTraits> kTable(kM20Series, {
                                                            {.family = Family::M20,
                                                             .code = "M20",
                                                             .layout = "XML\\MousePage_M20.xml",
                                                             .debugSeparator = "",
                                                             .hasFireTab = true,
                                                             .hasBrightness = true,
                                                             .hasLedSpeed = true,
                                                             .hasSpecialKeys = true,
                                                             .lightingInRecord = false,
                                                             .pressTypesOnDevice = true,
                                                             .gunSwitchOnlyInKeyMode1 = false},
                                                            {.family = Family::M20_Driver,
                                                             .code = "M20_Driver",
                                                             .layout = "XML\\MousePage_M20_Driver.xml",
                                                             .debugSeparator = "----",
                                                             .hasFireTab = false,
                                                             .hasBrightness = false,
                                                             .hasLedSpeed = false,
                                                             .hasSpecialKeys = false,
                                                             .lightingInRecord = true,
                                                             .pressTypesOnDevice = false,
                                                             .gunSwitchOnlyInKeyMode1 = true},
                                                        });

}  // namespace

// Indexes the table by family; the header treats any family outside the M20 series as a
// programming error.
const M20PageTraits& m20PageTraits(Family family) {
    return kTable[family];
}
