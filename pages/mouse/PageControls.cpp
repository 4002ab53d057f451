#include "pages/mouse/PageControls.h"

#include <string>

std::array<DpiLevelControls, kDpiLevelRows> bindDpiLevels(ui::ControlBinder& binder, std::string_view code) {
    std::array<DpiLevelControls, kDpiLevelRows> levels;
    for (int n = 1; n <= kDpiLevelRows; ++n) {
        const std::string row = "result_DPI" + std::to_string(n);
        const std::string suffix = "_" + std::string(code);
        DpiLevelControls& level = levels[static_cast<size_t>(n - 1)];
        level.check = binder.Bind<ui::COptionUI>(row + "_check" + suffix);
        level.slider = binder.Bind<ui::CSliderUI>(row + "_slider" + suffix);
        level.colour = binder.Bind<ui::CButtonUI>(row + "_color" + suffix);
        level.edit = binder.Bind<ui::CEditUI>(row + "_edit" + suffix);
    }
    return levels;
}

bool isInside(const ui::CControlUI* control, const ui::CControlUI* ancestor) {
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
