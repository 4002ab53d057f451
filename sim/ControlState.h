#pragma once
// The simulator's switches outside the device contract. They live in a small text file in
// the state folder ("<code>.control", one "key=value" per line) so that the command-line
// tool can flip them while the program runs; a loaded library picks changes up within a
// tenth of a second.

#include <string>

namespace sim {

struct ControlState {
    bool present = true;
    int latencyMs = 2;       // per call, like a HID transfer
    int restartMs = 300;     // how long a restarting device is away
    int failCall = 0;        // the n-th call from now fails (0: off)
    int unplugCall = 0;      // the device is unplugged as the n-th call from now goes out (0: off)
    std::string failExport;  // every call of this export fails (empty: off)
    std::string hangExport;  // every call of this export never returns (empty: off)
    int variant = 0;         // M41 hardware variant (0: no light strip)
    // Actions requested from outside: each increment is one request.
    unsigned blankRequests = 0;
    unsigned dpiPresses = 0;
    unsigned profilePresses = 0;

    std::string serialize() const;
    // Reads the known keys; unknown keys and malformed lines are ignored.
    static ControlState parse(const std::string& text);
};

std::string controlFilePath(const std::string& folder, const std::string& code);
std::string imageFilePath(const std::string& folder, const std::string& code);
// The count of overlapping calls a loaded library saw (one number; absent means 0).
std::string overlapFilePath(const std::string& folder, const std::string& code);

}  // namespace sim
