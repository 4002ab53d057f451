#include "pages/mouse/MouseDeviceSide.h"

#include "pages/mouse/MousePageTraits.h"
#include "ui/LayoutScan.h"

std::unique_ptr<sessions::FamilyDevice> makeMouseDeviceSide(Family family, MouseSettings& settings,
                                                            PostToUiThread post) {
    const MousePageTraits& traits = mousePageTraits(family);
    const std::string code(traits.code);
    const ui::LayoutScan layout(traits.layout);
    // Buttons per key profile: the container's user data, else its number of children.
    const std::string keys = layout.attribute(traits.keyCountContainer, "userdata");
    settings.keyCount = keys.empty() ? layout.childCount(traits.keyCountContainer) : parseDecimal(keys);
    settings.fireTabShown = layout.visible("fire_macro_Settings_" + code) ? 1 : 0;
    settings.speedSliderData = layout.attribute("result_mode_speed_" + code, "userdata");
    // Until the page is built, a change made on the mouse only reaches the store; the page
    // shows the store when it is built.
    settings.setUiBridge(std::move(post), {});
    return std::make_unique<sessions::StoreDevice<MouseSettings>>(settings);
}
