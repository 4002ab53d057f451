// Jobs 4, 5, 6: a fire slot and the fire-key records that use it.
//
// A fire-key record (kind 6) names its slot only by the count in the low four bits of p1, so
// every record whose count equals the slot's previous count follows the slot, even when
// another slot has the same count. A record whose time is 0 is left alone.
#include <algorithm>

#include "sessions/mouse/MouseJobSteps.h"

namespace {

constexpr uint8_t kFireKeyKind = 6;

}  // namespace

bool writeFireSlot(MouseSettings& s, int slot) {
    if (slot < 0 || slot > 2)
        return false;
    FireSlot& fire = s.fireSlots[static_cast<size_t>(slot)];
    const FireSlotBoxes& boxes = s.fireBoxes[static_cast<size_t>(slot)];
    const int newCode = parseDecimal(boxes.count) - 1;  // an empty box gives -1
    const int newTime = parseDecimal(boxes.time);

    bool allWritten = true;
    const int profiles = s.keyProfileCount();
    size_t positions = 0;
    for (int profile = 0; profile < profiles; ++profile)
        positions = std::max(positions, s.keyMaps[static_cast<size_t>(profile)].size());
    for (size_t p = 0; p < positions; ++p) {
        for (int profile = 0; profile < profiles; ++profile) {
            KeyMap& map = s.keyMaps[static_cast<size_t>(profile)];
            if (p >= map.size())
                continue;
            KeyAssignment& r = map[p];
            if (r.kind != kFireKeyKind || (r.p1 & 0x0F) != fire.countCode)
                continue;
            fire.time = r.p2 * 256 + r.p3;
            if (fire.time == 0)
                continue;
            uint8_t p1 = static_cast<uint8_t>(newCode | 0x10);
            p1 = boxes.continuous ? static_cast<uint8_t>(p1 | 0x80) : static_cast<uint8_t>(p1 & 0x7F);
            r.p1 = p1;
            r.p2 = static_cast<uint8_t>(newTime >> 8);
            r.p3 = static_cast<uint8_t>(newTime);
            const KeyBytes bytes{r.kind, r.p1, r.p2, r.p3};
            allWritten = s.manager().writeKeyAssignment(s.family(), profile, static_cast<int>(p), &bytes) &&
                         allWritten;
        }
    }
    fire.countCode = newCode;
    fire.time = newTime;
    return s.manager().writeFireSlot(s.family(), slot, newCode, newTime) && allWritten;
}
