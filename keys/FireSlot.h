#pragma once
#include <array>
#include <cstdint>

// One of the three rapid-fire keys of an M41, M43 or M72 device. Count code and time come
// from the device; the continuous flag lives only in the kind 6 assignments that use the
// slot and is reloaded whenever those assignments are rendered.
struct FireSlot {
    int countCode = 0;  // shot count - 1, 0..15
    int time = 0;       // 16-bit time between shots
    uint8_t continuous = 0;
};

using FireSlots = std::array<FireSlot, 3>;
