// Command buffers of the gun presets and the editor's value rules.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "screens/keyedit/FireCommands.h"
#include "screens/keyedit/FireValidation.h"

namespace {

// 0xFD 05 is a count of 5. 0x04 FB 02 is a movement, with x read as signed -5 and y as 2. 0xFE 00
// 32 is a time of 50, high byte first. Changing only y rewrites only byte 4, and the 0x77 0x88
// after the commands stay as they were.
TEST(FireCommands, ReadsCountMovementAndTimeAndWritesBackOnlyThere) {
    std::array<uint8_t, 24> buffer{0xFD, 0x05, 0x04, 0xFB, 0x02, 0xFE, 0x00, 0x32, 0x77, 0x88};
    const ParsedFireCommands parsed = parseFireCommands(buffer);
    EXPECT_EQ(parsed.values.count, 5);
    EXPECT_EQ(parsed.values.x, -5);
    EXPECT_EQ(parsed.values.y, 2);
    EXPECT_EQ(parsed.values.time, 50);

    const auto before = buffer;
    FireCommandValues edited = parsed.values;
    edited.y = 3;
    storeFireCommands(buffer, parsed.places, edited);
    for (size_t i = 0; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], i == 4 ? 3 : before[i]) << "byte " << i;
}

// The 0xFE at byte 0 is skipped because no 0x04 has come yet. After the movement at byte 3, the
// 0xFE at byte 6 gives 0x0010, which is 16, with its place at byte 7. The 0xFE at byte 9 is
// ignored.
TEST(FireCommands, ATimeBeforeAnyMovementStaysUnreadAndIsNeverWritten) {
    std::array<uint8_t, 24> buffer{0xFE, 0x01, 0x00, 0x04, 0x01, 0x02, 0xFE, 0x00, 0x10, 0xFE, 0x00, 0x20};
    const ParsedFireCommands parsed = parseFireCommands(buffer);
    EXPECT_EQ(parsed.values.time, 16)
        << "the first 0xFE comes before any 0x04, the third after the time was taken";
    EXPECT_EQ(parsed.places.time, 7);
}

// A movement needs both its x and y bytes in the buffer. Here only x would fit, so neither is
// read, the places stay -1, and storing leaves the buffer as it was.
TEST(FireCommands, ValuesTheBufferLacksShowAsZeroAndHaveNoPlace) {
    std::array<uint8_t, 24> buffer{};
    buffer[22] = 0x04;  // a movement cut off by the end of the buffer
    buffer[23] = 0x05;
    const ParsedFireCommands parsed = parseFireCommands(buffer);
    EXPECT_EQ(parsed.values.x, 0);
    EXPECT_EQ(parsed.places.x, -1);
    storeFireCommands(buffer, parsed.places, {9, 9, 9, 9});
    EXPECT_EQ(buffer[23], 0x05) << "nothing is written where nothing was read";
}

// Byte 0 is the stop flag, and FA F6 gives a y axis of -10. The four-byte FD 04 AA BB stores count
// minus one, so the count is 5. FE 0A stores delay over 8, so the delay is 80. Storing 256 and
// 2040 writes 255 in both places.
TEST(FireCommands, M20CommandsAndTheirStoredForms) {
    std::array<uint8_t, 24> buffer{0x00, 0x21, 0xFA, 0xF6, 0xFD, 0x04, 0xAA, 0xBB, 0xFE, 0x0A, 0xA1};
    const ParsedM20Fire parsed = parseM20FireCommands(buffer);
    EXPECT_FALSE(parsed.values.stop);
    EXPECT_EQ(parsed.values.yAxis, -10);
    EXPECT_EQ(parsed.values.count, 5);
    EXPECT_EQ(parsed.values.delay, 80);
    M20FireValues edited = parsed.values;
    edited.stop = true;
    edited.count = 256;
    edited.delay = 2040;
    storeM20FireCommands(buffer, parsed.places, edited);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[5], 255) << "count - 1";
    EXPECT_EQ(buffer[9], 255) << "delay / 8";
    EXPECT_EQ(buffer[6], 0xAA) << "the four-byte count command keeps its other bytes";
}

// Plain counts go up to 255, and times run from 1 to 65534. M20 counts run from 1 to 256, and
// delays go up to 2040. X plus its partner must stay within 127, so 120 with partner 10 becomes
// 117.
TEST(FireValidation, ReplacementsFollowTheRangesAndTheSumRule) {
    struct Case {
        FireField field;
        bool m20;
        int value, partner;
        std::optional<int> replacement;
    };
    const Case cases[] = {
        {FireField::Count, false, 300, 0, 255},
        {FireField::Count, false, 255, 0, std::nullopt},
        {FireField::X, false, 120, 10, 117},
        {FireField::X, false, 118, 10, 117},
        {FireField::X, false, 117, 10, std::nullopt},
        {FireField::X, false, -129, 0, -128},
        {FireField::Y, false, 200, 0, 127},
        {FireField::XCorrection, false, 120, 10, 117},
        {FireField::YCorrection, false, -300, 0, -128},
        {FireField::Time, false, 0, 0, 1},
        {FireField::Time, false, 70000, 0, 65534},
        {FireField::Time, false, 65534, 0, std::nullopt},
        {FireField::Count, true, 257, 0, 256},
        {FireField::Count, true, 0, 0, 1},
        {FireField::YAxis, true, 100, 30, 97},
        {FireField::YOffset, true, 128, 0, 127},
        {FireField::Delay, true, 2041, 0, 2040},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fireReplacement(c.field, c.m20, c.value, c.partner), c.replacement)
            << static_cast<int>(c.field) << " value " << c.value << " partner " << c.partner;
    // The cascade: 127 - a negative partner is out of range again and lands on 127.
    EXPECT_EQ(fireReplacement(FireField::X, false, 127 + 100, -100), 127);
}

TEST(FireValidation, NumbersInEdits) {
    // The whole text must parse: a lone minus sign or trailing letters give no number.
    EXPECT_EQ(parseFireNumber("-12"), -12);
    EXPECT_EQ(parseFireNumber("70000"), 70000);
    EXPECT_EQ(parseFireNumber(""), std::nullopt);
    EXPECT_EQ(parseFireNumber("-"), std::nullopt);
    EXPECT_EQ(parseFireNumber("1x"), std::nullopt);
    EXPECT_GT(*parseFireNumber("99999999999999999999"), 65534) << "saturates instead of wrapping";
}

}  // namespace
