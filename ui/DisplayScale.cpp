#include "ui/DisplayScale.h"

#include <algorithm>
#include <string>

#include "ui/WindowHost.h"

namespace ui {

int ScaleForDisplay(int dpi, int fullScreenClientWidth) {
    constexpr int kBaseDpi = 96;
    constexpr int kStep = 25;
    // Nearest 25 % step, never below 100 % (a 72-dpi report would shrink every layout) and
    // at most 400 %, the largest scale a display offers.
    const int percent = dpi > 0 ? (dpi * 100 + kBaseDpi / 2) / kBaseDpi : 100;
    const int stepped = std::clamp((percent + kStep / 2) / kStep * kStep, 100, 400);
    return std::max(stepped, ScaleForScreenWidth(fullScreenClientWidth));
}

int ImageDensityForScale(int scale) {
    return scale >= 175 ? 2 : 1;
}

std::filesystem::path ImageFileForDensity(const std::filesystem::path& file, int density) {
    if (density <= 1)
        return file;
    std::filesystem::path dense = file;
    dense.replace_filename(file.stem().string() + "@" + std::to_string(density) + "x" +
                           file.extension().string());
    return dense;
}

}  // namespace ui
