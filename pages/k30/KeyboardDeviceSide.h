#pragma once
// The device side of the keyboard page: the store's key count from the page's layout, its
// default maps, and its read-all; no control is built.

#include <memory>

#include "sessions/core/FamilyDevice.h"
#include "sessions/k30/K30Store.h"

std::unique_ptr<sessions::FamilyDevice> makeKeyboardDeviceSide(K30Store& store);
