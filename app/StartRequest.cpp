#include "app/StartRequest.h"

#include <algorithm>
#include <cctype>

#include "platform/SingleInstance.h"

namespace {

// The first word of a hand-over; the rest are the options in their one spelling.
constexpr std::string_view kMagic = "talvoran-start/1";
// How long a second start waits for the first copy's window to appear and answer.
constexpr unsigned kHandOverWaitMs = 5000;

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// "--lock", "-lock", "/lock" and "lock" all name "lock".
std::string_view optionName(std::string_view argument) {
    if (argument.rfind("--", 0) == 0)
        return argument.substr(2);
    if (!argument.empty() && (argument.front() == '-' || argument.front() == '/'))
        return argument.substr(1);
    return argument;
}

// Applies one option; false when it is not one of ours.
bool applyOption(StartRequest& request, std::string_view name) {
    if (name == "minimised" || name == "minimized") {
        request.minimised = true;
    } else if (name == "lock") {
        request.lock = StartRequest::Lock::Lock;
    } else if (name == "unlock") {
        request.lock = StartRequest::Lock::Unlock;
    } else {
        return false;
    }
    return true;
}

}  // namespace

StartRequest parseStartArguments(const std::vector<std::string>& arguments) {
    StartRequest request;
    for (const std::string& argument : arguments) {
        const std::string folded = lower(argument);
        if (!applyOption(request, optionName(folded)))
            request.unknown.push_back(argument);
    }
    return request;
}

std::string encodeStartRequest(const StartRequest& request) {
    std::string text(kMagic);
    if (request.minimised)
        text += " minimised";
    if (request.lock == StartRequest::Lock::Lock)
        text += " lock";
    else if (request.lock == StartRequest::Lock::Unlock)
        text += " unlock";
    return text;
}

std::optional<StartRequest> decodeStartRequest(std::string_view text) {
    if (text.substr(0, kMagic.size()) != kMagic)
        return std::nullopt;
    text.remove_prefix(kMagic.size());
    StartRequest request;
    while (!text.empty()) {
        if (text.front() != ' ')
            return std::nullopt;
        text.remove_prefix(1);
        const size_t end = std::min(text.find(' '), text.size());
        // Only the words encodeStartRequest writes: anything else is not ours.
        if (!applyOption(request, text.substr(0, end)))
            return std::nullopt;
        text.remove_prefix(end);
    }
    return request;
}

bool claimOrHandOver(const StartRequest& request, platform::SingleInstance& instance) {
    if (instance.claim())
        return true;
    if (instance.handOver(encodeStartRequest(request), kHandOverWaitMs))
        return false;
    // Nobody took it: the other copy was ending as this one started, and this one runs
    // instead, unless that copy still holds its claim (it hangs; one window is enough).
    return instance.claim();
}
