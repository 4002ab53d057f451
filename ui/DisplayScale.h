#pragma once
#include <filesystem>

namespace ui {

// How big the program draws: layouts are designed at 100 % for a 96-dpi display. The scale
// follows the display's DPI in steps of 25 % (120 dpi is 125 %, 144 dpi 150 %, 192 dpi
// 200 %), and very wide screens (a full-screen client area over 2560 pixels) get at least
// 150 %, so the layout never looks small on them. The larger rule wins.
int ScaleForDisplay(int dpi, int fullScreenClientWidth);

// Skin images come in two densities: "name.png" drawn for 100 %, and "name@2x.png" with twice
// the pixels per side. From 175 % up the dense one is drawn when it exists, so text-sharp
// edges stay sharp instead of being stretched.
int ImageDensityForScale(int scale);
// "Image/btn.png" -> "Image/btn@2x.png" (density 2); the path itself for density 1.
std::filesystem::path ImageFileForDensity(const std::filesystem::path& file, int density);

}  // namespace ui
