#pragma once
// Changes the delays of a run of events at once: every delay set to one value, scaled by a
// percentage, or removed. The values stay within what the family's delay field holds, by the
// same rule as the delay dialog (MacroScreenTraits::pauseFromEntry / pauseMs).

#include <span>
#include <vector>

#include "macros/MacroRecord.h"
#include "macros/MacroScreenTraits.h"

enum class BulkDelayOp {
    Set,     // `entry` in the delay dialog's units (steps of 8 ms on the M20)
    Scale,   // `entry` in percent
    Remove,  // `entry` unused
};

// The events with the delays among events[first .. last] changed. Events outside the run and
// events that are no delay stay as they are.
std::vector<MacroEvent> applyBulkDelays(const MacroScreenTraits& traits, std::span<const MacroEvent> events,
                                        size_t first, size_t last, BulkDelayOp op, long long entry);
