#pragma once
// What a start of the program asks for on its command line, and how a second start hands
// that to the copy already running instead of opening a second window.
//
//     Talvoran.exe              open (or bring the running window to the front)
//     Talvoran.exe --minimised  start in the tray (the start-at-login entry passes this)
//     Talvoran.exe --lock       pin the active profiles: no automatic switch until unlocked
//     Talvoran.exe --unlock     automatic switching follows the applications again

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class SingleInstance;
}

struct StartRequest {
    enum class Lock { Keep, Lock, Unlock };

    bool minimised = false;
    Lock lock = Lock::Keep;
    // Arguments the program does not know; they are ignored, never fatal.
    std::vector<std::string> unknown;

    // A plain start: nothing but "show me the program".
    bool plain() const { return !minimised && lock == Lock::Keep; }
    bool operator==(const StartRequest&) const = default;
};

// The arguments after the program's own path. Options are case-insensitive and may start
// with "--", "-" or "/"; "minimised" is also taken bare, as older start-at-login entries
// wrote it. The last of "--lock" and "--unlock" wins.
StartRequest parseStartArguments(const std::vector<std::string>& arguments);

// The request as one line of text for the running copy, and back; nullopt for text that
// is not a start request (another program's data).
std::string encodeStartRequest(const StartRequest& request);
std::optional<StartRequest> decodeStartRequest(std::string_view text);

// True when this process is the program's only copy and should open its window. Otherwise
// the request went to the running copy, or that copy holds its claim but does not answer,
// and this process should end.
bool claimOrHandOver(const StartRequest& request, platform::SingleInstance& instance);
