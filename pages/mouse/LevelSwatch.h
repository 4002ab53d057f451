#pragma once
#include "device/DeviceRecords.h"
#include "ui/Control.h"

// The swatch colour of a sensitivity level: opaque, from the level's colour bytes.
inline ui::Color levelSwatchColour(const DpiLevel& level) {
    return 0xFF000000u |
           static_cast<ui::Color>((level.red & 0xFF) << 16 | (level.green & 0xFF) << 8 | (level.blue & 0xFF));
}
