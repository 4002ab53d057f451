#pragma once
// Real encoded macro streams of an exact length, for the tests of device room.
#include <gtest/gtest.h>

#include <vector>

#include "macros/MacroCodec.h"
#include "macros/MacroEventCodes.h"

namespace testing_support {

// The events of a macro whose stream (loop count 1) is exactly `length` bytes long: key
// presses of `key`, two bytes each, and for an odd rest one event of odd size (a button press on the
// mice, a delay on the keyboard in place of one key).
inline std::vector<MacroEvent> eventsOfLength(Family family, size_t length, int key = 0x04) {
    const MacroEventCodes codes = MacroEventCodes::of(family);
    const size_t empty = EncodeMacro(family, {}, 0, 1).size();
    EXPECT_GE(length, empty);
    const size_t rest = length - empty;
    std::vector<MacroEvent> events(rest / 2, codes.key(true, key));
    if (rest % 2 == 1) {
        if (codes.keyboard()) {
            EXPECT_FALSE(events.empty());
            events.back() = codes.delay(10);  // three bytes for two
        } else {
            events.push_back(codes.button(true, 1));
        }
    }
    EXPECT_EQ(EncodeMacro(family, events, 0, 1).size(), length);
    return events;
}

inline std::vector<uint8_t> streamOfLength(Family family, size_t length, int key = 0x04) {
    return EncodeMacro(family, eventsOfLength(family, length, key), 0, 1);
}

}  // namespace testing_support
