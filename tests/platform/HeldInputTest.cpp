/*
 * Checks which virtual-key codes namesHeldInput counts as a held key or mouse button, using a
 * table that runs from mouse buttons, letters, function and OEM keys to codes that are reserved,
 * unassigned or sent by no physical key.
 */
#include "platform/HeldInput.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    int virtualKey;
    bool held;
    const char* what;
};

TEST(HeldInput, KeysAndButtonsCountButCodesNoKeySendsDoNot) {
    const Case cases[] = {
        {0x01, true, "left mouse button"},
        {0x06, true, "X2 mouse button"},
        {0x10, true, "Shift"},
        {0x41, true, "A"},
        {0x5B, true, "left Windows key"},
        {0x70, true, "F1"},
        {0xA5, true, "right Alt"},
        {0xBA, true, "OEM 1"},
        {0xE2, true, "OEM 102"},
        {0xFE, true, "OEM Clear"},
        {0x00, false, "no key"},
        {0x07, false, "reserved"},
        {0x3A, false, "unassigned after the digits"},
        {0x40, false, "unassigned before A"},
        {0xC1, false, "reserved"},
        {0xE5, false, "an input method's stand-in"},
        {0xE7, false, "injected characters"},
        {0xFC, false, "VK_NONAME, left down by Wine after remapped typing"},
        {0xFF, false, "reserved"},
    };
    // Each row's own text is streamed into the failure message, so a miss names the key rather
    // than only a number.
    for (const Case& c : cases)
        EXPECT_EQ(platform::namesHeldInput(c.virtualKey), c.held) << c.what;
}

}  // namespace
