/*
 * Reads and writes the simulator's control file as key=value lines. serialize writes every field
 * in a fixed order. parse starts from a default ControlState and overwrites only the keys it
 * recognises. The device compares the serialize output of its own state with that of a freshly
 * parsed file, so a change in any field shows up as an outside edit. The path helpers only join a
 * folder and a family code into a file name.
 */
#include "sim/ControlState.h"

#include <charconv>
#include <sstream>

namespace sim {
namespace {

// A value that is not wholly a number of type T leaves the field as it was. "abc" and "5x" change
// nothing, and "-1" changes nothing for the unsigned request counters.
template <typename T>
void parseNumber(const std::string& text, T& value) {
    T parsed{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error == std::errc() && end == text.data() + text.size())
        value = parsed;
}

}  // namespace

std::string ControlState::serialize() const {
    std::ostringstream out;
    out << "present=" << (present ? 1 : 0) << '\n'
        << "latency_ms=" << latencyMs << '\n'
        << "restart_ms=" << restartMs << '\n'
        << "fail_call=" << failCall << '\n'
        << "unplug_call=" << unplugCall << '\n'
        << "fail_export=" << failExport << '\n'
        << "hang_export=" << hangExport << '\n'
        << "variant=" << variant << '\n'
        << "blank_requests=" << blankRequests << '\n'
        << "dpi_presses=" << dpiPresses << '\n'
        << "profile_presses=" << profilePresses << '\n';
    return out.str();
}

ControlState ControlState::parse(const std::string& text) {
    ControlState state;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Strips a CRLF ending so that files saved on Windows parse the same way.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        // Keys and values are not trimmed, so "latency_ms = 5" has the key "latency_ms " and is
        // ignored.
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        // present is read through an int, so any nonzero number, "2" for example, turns it on, and
        // a bad value keeps the current setting.
        int present = state.present ? 1 : 0;
        if (key == "present") {
            parseNumber(value, present);
            state.present = present != 0;
        } else if (key == "latency_ms") {
            parseNumber(value, state.latencyMs);
        } else if (key == "restart_ms") {
            parseNumber(value, state.restartMs);
        } else if (key == "fail_call") {
            parseNumber(value, state.failCall);
        } else if (key == "unplug_call") {
            parseNumber(value, state.unplugCall);
        } else if (key == "fail_export") {
            // Export names are taken verbatim, and an empty value switches the fault off.
            state.failExport = value;
        } else if (key == "hang_export") {
            state.hangExport = value;
        } else if (key == "variant") {
            parseNumber(value, state.variant);
        } else if (key == "blank_requests") {
            parseNumber(value, state.blankRequests);
        } else if (key == "dpi_presses") {
            parseNumber(value, state.dpiPresses);
        } else if (key == "profile_presses") {
            parseNumber(value, state.profilePresses);
        }
    }
    // Negative delays become 0. The counters and call numbers are not clamped.
    if (state.latencyMs < 0)
        state.latencyMs = 0;
    if (state.restartMs < 0)
        state.restartMs = 0;
    return state;
}

std::string controlFilePath(const std::string& folder, const std::string& code) {
    return folder + "/Corvane_" + code + ".control";
}

std::string overlapFilePath(const std::string& folder, const std::string& code) {
    return folder + "/Corvane_" + code + ".overlaps";
}

std::string imageFilePath(const std::string& folder, const std::string& code) {
    return folder + "/Corvane_" + code + ".image";
}

}  // namespace sim
