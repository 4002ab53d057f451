#pragma once
#include <atomic>

// Set when the M41 page finishes a write that makes the mouse restart, cleared when the
// library reports the restart through its reset callback (on a library thread). While it is
// set, device arrivals are ignored so the restarting mouse is not read twice.
inline std::atomic<bool>& m41ResetPending() {
    static std::atomic<bool> pending{false};
    return pending;
}
