/*
 * Builds one session per family on first use, in a heap array that is never freed. The other
 * functions each walk that array.
 */
#include "sessions/core/FamilySessions.h"

#include <array>
#include <string>

namespace sessions {
namespace {

// A session's name is picked by familyIndex, so this order must follow that index.
constexpr std::array<const char*, kFamilyCount> kSessionNames{"K30", "M20", "M20_Driver",
                                                              "M41", "M43", "M72"};

std::array<DeviceSession*, kFamilyCount>& sessions() {
    // Never destroyed: see the header.
    static auto* all = [] {
        auto* made = new std::array<DeviceSession*, kFamilyCount>{};
        for (Family family : kAllFamilies)
            (*made)[familyIndex(family)] = new DeviceSession(kSessionNames[familyIndex(family)]);
        return made;
    }();
    return *all;
}

}  // namespace

DeviceSession& familySession(Family family) {
    return *sessions()[familyIndex(family)];
}

void setFamilyPoster(const WindowPoster& poster) {
    for (DeviceSession* session : sessions())
        session->setPoster(poster);
}

bool anyFamilyBusy() {
    for (DeviceSession* session : sessions())
        if (session->busy())
            return true;
    return false;
}

// Sessions close one after another, so the whole call can wait up to the family count times the
// limit.
int closeFamilySessions(std::chrono::milliseconds limitPerSession) {
    int abandoned = 0;
    for (DeviceSession* session : sessions())
        if (!session->close(limitPerSession))
            ++abandoned;
    return abandoned;
}

int abandonedFamilyThreads() {
    int abandoned = 0;
    // Each session keeps its own count across closes, so this is a lifetime total.
    for (DeviceSession* session : sessions())
        abandoned += session->abandonedThreads();
    return abandoned;
}

}  // namespace sessions
