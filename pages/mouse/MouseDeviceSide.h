#pragma once
// The device side of an M41, M43 or M72 page: the family's store set up from the page's
// layout as the page reads it (key count, fire tab, speed slider data), its device events
// reaching the window thread, and its read-all; no control is built.

#include <memory>

#include "sessions/core/FamilyDevice.h"
#include "sessions/mouse/MouseSettings.h"

std::unique_ptr<sessions::FamilyDevice> makeMouseDeviceSide(Family family, MouseSettings& settings,
                                                            PostToUiThread post);
