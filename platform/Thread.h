#pragma once
#include <functional>

namespace platform {

// Starts `body` on a new thread that nobody joins; with `highest` it runs at the system's
// highest thread priority (two steps above normal). Returns false when no thread could be
// started (the body then never runs).
bool startDetachedThread(std::function<void()> body, bool highest);

}  // namespace platform
