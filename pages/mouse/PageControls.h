#pragma once
// What the mouse pages (this folder's page and the M20 page) share about their controls: the
// seven DPI level rows, bound once by name, and the reading of a notification's sender.

#include <array>
#include <string_view>

#include "ui/Button.h"
#include "ui/ControlBinder.h"
#include "ui/Edit.h"
#include "ui/Slider.h"

// One DPI level's row: "result_DPI<n>_check_<code>", "_slider", "_color" and "_edit".
struct DpiLevelControls {
    ui::COptionUI* check = nullptr;
    ui::CSliderUI* slider = nullptr;
    ui::CButtonUI* colour = nullptr;
    ui::CEditUI* edit = nullptr;
};

inline constexpr int kDpiLevelRows = 7;

// Binds the seven rows of the page whose controls end in "_<code>"; all are required.
std::array<DpiLevelControls, kDpiLevelRows> bindDpiLevels(ui::ControlBinder& binder, std::string_view code);

// Whether `control` is `ancestor` or lies below it.
bool isInside(const ui::CControlUI* control, const ui::CControlUI* ancestor);
// Whether the sender is an option that is selected now.
bool isSelected(const ui::CControlUI* sender);
// The sender's value when it is a slider, else 0.
int sliderValue(const ui::CControlUI* sender);
