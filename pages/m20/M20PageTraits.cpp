#include "pages/m20/M20PageTraits.h"

#include <stdexcept>

namespace {

constexpr M20PageTraits kM20Page{
    .family = Family::M20,
    .code = "M20",
    .layout = "XML\\MousePage_M20.xml",
    .debugSeparator = "",
    .hasFireTab = true,
    .hasBrightness = true,
    .hasLedSpeed = true,
    .hasSpecialKeys = true,
    .lightingInRecord = false,
    .pressTypesOnDevice = true,
    .gunSwitchOnlyInKeyMode1 = false,
};

constexpr M20PageTraits kDriverPage{
    .family = Family::M20_Driver,
    .code = "M20_Driver",
    .layout = "XML\\MousePage_M20_Driver.xml",
    .debugSeparator = "----",
    .hasFireTab = false,
    .hasBrightness = false,
    .hasLedSpeed = false,
    .hasSpecialKeys = false,
    .lightingInRecord = true,
    .pressTypesOnDevice = false,
    .gunSwitchOnlyInKeyMode1 = true,
};

}  // namespace

const M20PageTraits& m20PageTraits(Family family) {
    switch (family) {
        case Family::M20:
            return kM20Page;
        case Family::M20_Driver:
            return kDriverPage;
        default:
            throw std::logic_error("M20PageTraits: not an M20-series family");
    }
}
