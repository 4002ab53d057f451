#pragma once
// One copy of the program per user session: the first start claims it, a later start hands
// its request to the first copy's window and ends.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class SingleInstance {
public:
    virtual ~SingleInstance() = default;  // a claim ends with the object
    // True when no other copy runs in this user's session; this process holds the claim then.
    virtual bool claim() = 0;
    // Gives `message` to the running copy's window, waiting up to `waitMs` for the window to
    // appear (the first copy may still be starting). False when no copy took it.
    virtual bool handOver(const std::string& message, unsigned waitMs) = 0;
};

// The real one for the main window of class `windowClass`.
std::unique_ptr<SingleInstance> systemSingleInstance(std::string_view windowClass);

// The hand-over as the running window receives it: the message text when `msg` carries
// one that a process of this same user and session sent, nullopt for anything else.
std::optional<std::string> receivedHandOver(unsigned msg, uintptr_t wParam, intptr_t lParam);

}  // namespace platform
