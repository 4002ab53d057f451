#include "pages/m20/M20DeviceSide.h"

#include "pages/m20/M20PageTraits.h"
#include "sessions/mouse/MouseSettings.h"
#include "ui/LayoutScan.h"

std::unique_ptr<sessions::FamilyDevice> makeM20DeviceSide(Family family, M20Settings& settings,
                                                          M20PostToUiThread post) {
    const M20PageTraits& traits = m20PageTraits(family);
    const ui::LayoutScan layout(traits.layout);
    // Buttons per key profile: the container's user data, else its number of children.
    const std::string container = "profile_page_" + std::string(traits.code);
    const std::string keys = layout.attribute(container, "userdata");
    settings.keyCount = keys.empty() ? layout.childCount(container) : parseDecimal(keys);
    if (settings.traits().levelAndLightingRecord)
        settings.loadDriverRecord();
    // Until the page is built, a change made on the mouse only reaches the store.
    settings.setUiBridge(std::move(post), {});
    return std::make_unique<sessions::StoreDevice<M20Settings>>(settings);
}
