/*
 * Applies a bulk delay operation to a copy of an event list. Events outside first..last, and
 * events that are not delays, are copied unchanged, and the family's traits convert and bound each
 * new value.
 */
#include "macros/MacroBulkDelays.h"

#include <algorithm>

#include "macros/MacroEventCodes.h"

std::vector<MacroEvent> applyBulkDelays(const MacroScreenTraits& traits, std::span<const MacroEvent> events,
                                        size_t first, size_t last, BulkDelayOp op, long long entry) {
    const MacroEventCodes codes = MacroEventCodes::of(traits.family);
    std::vector<MacroEvent> out;
    out.reserve(events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        MacroEvent e = events[i];
        if (i < first || i > last || !codes.isDelay(e.type)) {
            out.push_back(e);
            continue;
        }
        switch (op) {
            case BulkDelayOp::Set:
                e.value = traits.pauseFromEntry(entry);
                break;
            case BulkDelayOp::Scale:
                // Scaling multiplies in 64 bits and treats a negative percentage as 0, so at 150 a
                // delay of 200 becomes 300 before pauseMs bounds it.
                e.value = traits.pauseMs(static_cast<long long>(e.value) * std::max(entry, 0LL) / 100);
                break;
            case BulkDelayOp::Remove:
                continue;
        }
        out.push_back(e);
    }
    return out;
}
