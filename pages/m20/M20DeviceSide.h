#pragma once
// The device side of an M20-series page: the family's store set up from the page's layout
// (key count) and the driver's level-and-lighting record, its device events reaching the
// window thread, and its read-all; no control is built.

#include <memory>

#include "sessions/core/FamilyDevice.h"
#include "sessions/m20/M20Settings.h"

std::unique_ptr<sessions::FamilyDevice> makeM20DeviceSide(Family family, M20Settings& settings,
                                                          M20PostToUiThread post);
