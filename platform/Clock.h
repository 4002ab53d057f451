#pragma once
#include <cstdint>

namespace platform {

// Milliseconds and waits. The device code waits fixed times between calls (100 ms,
// 500 ms, retries); going through this interface lets tests run those waits instantly.
class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic milliseconds since an arbitrary start.
    virtual uint64_t nowMs() = 0;
    virtual void sleepMs(uint32_t ms) = 0;
};

// The real clock of the machine.
Clock& systemClock();

}  // namespace platform
