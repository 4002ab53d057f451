#pragma once
// Set when a page finishes a write that makes its mouse restart and the library reports the
// restart through its reset callback (M41), cleared when that callback arrives on a library
// thread. While one is set, device arrivals are ignored so the restarting mouse is not read
// twice: its own reset handling reads it again.

#include <array>
#include <atomic>

#include "device/Family.h"

inline std::atomic<bool>& restartPending(Family family) {
    static std::array<std::atomic<bool>, kFamilyCount> pending{};
    return pending[familyIndex(family)];
}

inline bool anyRestartPending() {
    for (Family family : kAllFamilies)
        if (restartPending(family).load())
            return true;
    return false;
}
