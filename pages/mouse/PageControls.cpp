/*
 * Binds a mouse page's DPI level rows by composed control names and reads a notification's sender
 * as an option, a slider or a descendant of some control. The rows come back in level order, with
 * row n at index n-1.
 */
#include "pages/mouse/PageControls.h"

#include <string>

std::array<DpiLevelControls, kDpiLevelRows> bindDpiLevels(ui::ControlBinder& binder, std::string_view code) {
    std::array<DpiLevelControls, kDpiLevelRows> levels;
    std::string suffix("_");
    suffix += code;
    for (int n = 1; n <= kDpiLevelRows; ++n) {
        // For n = 3, code "M72" and part "_slider", this gives "result_DPI3_slider_M72".
        auto named = [&](std::string_view part) {
            std::string name("result_DPI");
            name += std::to_string(n);
            name += part;
            name += suffix;
            return name;
        };
        DpiLevelControls& level = levels[static_cast<size_t>(n - 1)];
        level.check = binder.Bind<ui::COptionUI>(named("_check"));
        level.slider = binder.Bind<ui::CSliderUI>(named("_slider"));
        level.colour = binder.Bind<ui::CButtonUI>(named("_color"));
        level.edit = binder.Bind<ui::CEditUI>(named("_edit"));
    }
    return levels;
}

bool isInside(const ui::CControlUI* control, const ui::CControlUI* ancestor) {
    // Walks up the parent chain; a null control is inside nothing.
    for (; control; control = control->GetParent())
        if (control == ancestor)
            return true;
    return false;
}

bool isSelected(const ui::CControlUI* sender) {
    const auto* option = dynamic_cast<const ui::COptionUI*>(sender);
    return option && option->IsSelected();
}

int sliderValue(const ui::CControlUI* sender) {
    const auto* slider = dynamic_cast<const ui::CSliderUI*>(sender);
    return slider ? slider->GetValue() : 0;
}
