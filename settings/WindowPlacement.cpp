/*
 * Keeps a saved window place when its top strip overlaps some work area enough to be grabbed.
 * Otherwise the place is shrunk to fit the first work area and moved inside it.
 */
#include "settings/WindowPlacement.h"

#include <algorithm>

namespace {

// So much of the window's top strip must be on a monitor for the user to grab it.
constexpr int kGrabWidth = 100;
constexpr int kGrabHeight = 30;

// Intersects the top strip, at most kGrabHeight tall, with one area. For example, a window 800
// wide at x=1850 on an area ending at 1920 overlaps 70 pixels, fewer than 100, so it fails here. A
// window smaller than the thresholds needs only its own width and height on the area.
bool grabbable(const WindowPlace& place, const ScreenRect& area) {
    const int left = std::max(place.x, area.left);
    const int right = std::min(place.x + place.width, area.right);
    const int top = std::max(place.y, area.top);
    const int bottom = std::min(place.y + std::min(place.height, kGrabHeight), area.bottom);
    return right - left >= std::min(kGrabWidth, place.width) &&
           bottom - top >= std::min(kGrabHeight, place.height);
}

}  // namespace

WindowPlace placeOnScreen(const WindowPlace& saved, std::span<const ScreenRect> workAreas) {
    if (workAreas.empty())
        return saved;
    for (const ScreenRect& area : workAreas)
        if (grabbable(saved, area))
            return saved;
    const ScreenRect& primary = workAreas.front();
    WindowPlace moved = saved;
    // Shrinking first keeps each clamp's lower bound at or below its upper bound, which std::clamp
    // requires.
    moved.width = std::min(saved.width, primary.right - primary.left);
    moved.height = std::min(saved.height, primary.bottom - primary.top);
    moved.x = std::clamp(saved.x, primary.left, primary.right - moved.width);
    moved.y = std::clamp(saved.y, primary.top, primary.bottom - moved.height);
    return moved;
}
