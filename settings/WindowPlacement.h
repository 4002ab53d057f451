#pragma once
// Brings a remembered window place back onto a monitor that exists now (a monitor may have
// been unplugged or rearranged since it was saved).

#include <span>

#include "settings/Preferences.h"

using ScreenRect = platform::ScreenRect;

// `workAreas` are the monitors' work areas, the primary first. The place stays as it is when
// enough of its top strip (where it is dragged) lies on one monitor; otherwise the window
// moves onto the primary monitor, shrunk to fit it. Maximised stays as saved.
WindowPlace placeOnScreen(const WindowPlace& saved, std::span<const ScreenRect> workAreas);
