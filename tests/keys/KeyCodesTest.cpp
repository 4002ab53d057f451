/*
 * Checks VirtualKeyToKeyCode, which maps a virtual-key number to a one-byte key code or 0, and
 * KeyCodeName, which names a key code or gives an empty string. The expected tables are written
 * out independently here. Every input in range is compared, so an extra or missing mapping fails.
 * A French layout swaps a listed set of keys and names. The layout is chosen at each call from the
 * current language name against text 200, which the fixture's useLanguage sets.
 */
#include <gtest/gtest.h>

#include <map>

#include "keys/KeyCodes.h"
#include "tests/support/LanguageFixture.h"

namespace {

// The virtual-key table written out entry by entry.
std::map<uint32_t, uint8_t> expectedVirtualKeys() {
    std::map<uint32_t, uint8_t> t;
    // Letters 0x41–0x5A map to 0x04–0x1D. For example, 0x43 gives 0x43 - 0x41 + 0x04 = 0x06, which
    // the name table calls C.
    for (uint32_t vk = 0x41; vk <= 0x5A; ++vk)
        t[vk] = static_cast<uint8_t>(vk - 0x41 + 0x04);
    // Digits 1–9 fill 0x1E–0x26, and 0 follows them at 0x27.
    for (uint32_t vk = 0x31; vk <= 0x39; ++vk)
        t[vk] = static_cast<uint8_t>(vk - 0x31 + 0x1E);
    t[0x30] = 0x27;
    // Two function-key ranges: 0x70–0x7B to 0x3A–0x45 (F1–F12) and 0x7C–0x87 to 0x68–0x73
    // (F13–F24).
    for (uint32_t vk = 0x70; vk <= 0x7B; ++vk)
        t[vk] = static_cast<uint8_t>(vk - 0x70 + 0x3A);
    for (uint32_t vk = 0x7C; vk <= 0x87; ++vk)
        t[vk] = static_cast<uint8_t>(vk - 0x7C + 0x68);
    // Numeric-pad 1–9 map to 0x59–0x61, while numeric-pad 0 (0x60) maps to 0x62 in the single
    // list.
    for (uint32_t vk = 0x61; vk <= 0x69; ++vk)
        t[vk] = static_cast<uint8_t>(vk - 0x61 + 0x59);
    const std::map<uint32_t, uint8_t> single = {
        {0x60, 0x62}, {0x6A, 0x55}, {0x6B, 0x57}, {0x6C, 0x58}, {0x6D, 0x56}, {0x6E, 0x63}, {0x6F, 0x54},
        {0x08, 0x2A}, {0x09, 0x2B}, {0x0C, 0x9C}, {0x0D, 0x28}, {0x13, 0x48}, {0x14, 0x39}, {0x1B, 0x29},
        {0x20, 0x2C}, {0x21, 0x4B}, {0x22, 0x4E}, {0x23, 0x4D}, {0x24, 0x4A}, {0x25, 0x50}, {0x26, 0x52},
        {0x27, 0x4F}, {0x28, 0x51}, {0x29, 0x77}, {0x2C, 0x46}, {0x2D, 0x49}, {0x2E, 0x4C}, {0x2F, 0x75},
        {0x5D, 0x65}, {0x90, 0x53}, {0x91, 0x47}, {0xBA, 0x33}, {0xBB, 0x2E}, {0xBC, 0x36}, {0xBD, 0x2D},
        {0xBE, 0x37}, {0xBF, 0x38}, {0xC0, 0x35}, {0xDB, 0x2F}, {0xDC, 0x31}, {0xDD, 0x30}, {0xDE, 0x34},
        {0x5B, 0x88}, {0x5C, 0x98}, {0xA0, 0x82}, {0xA1, 0x92}, {0xA2, 0x81}, {0xA3, 0x91}, {0xA6, 0xCA},
        {0xA7, 0xCB}, {0xA8, 0xCD}, {0xA9, 0xCC}, {0xAA, 0xC8}, {0xAB, 0xCE}, {0xAC, 0xC9}, {0xAD, 0xC4},
        {0xAE, 0xC6}, {0xAF, 0xC5}, {0xB0, 0xC0}, {0xB1, 0xC1}, {0xB2, 0xC2}, {0xB3, 0xC3}, {0xB4, 0xC7},
        {0xB5, 0xD1},
    };
    // map::insert keeps existing keys, so the single list must not repeat a range key; none of its
    // keys falls in a range.
    t.insert(single.begin(), single.end());
    return t;
}

std::map<uint8_t, std::string> expectedNames() {
    std::map<uint8_t, std::string> n;
    for (int i = 0; i < 26; ++i)
        n[static_cast<uint8_t>(0x04 + i)] = std::string(1, static_cast<char>('A' + i));
    for (int i = 0; i < 9; ++i)
        n[static_cast<uint8_t>(0x1E + i)] = std::string(1, static_cast<char>('1' + i));
    n[0x27] = "0";
    for (int i = 0; i < 12; ++i)
        n[static_cast<uint8_t>(0x3A + i)] = "F" + std::to_string(i + 1);
    for (int i = 0; i < 12; ++i)
        n[static_cast<uint8_t>(0x68 + i)] = "F" + std::to_string(i + 13);
    // Numeric-pad names are "1 (numeric pad)" to "9 (numeric pad)" for 0x59–0x61.
    for (int i = 0; i < 9; ++i)
        n[static_cast<uint8_t>(0x59 + i)] = std::to_string(i + 1) + " (numeric pad)";
    const std::map<uint8_t, std::string> single = {
        {0x28, "Enter"},
        {0x29, "Esc"},
        {0x2A, "Backspace"},
        {0x2B, "Tab"},
        {0x2C, "Space bar"},
        {0x2D, "OEM_Minus"},
        {0x2E, "OEM_Plus"},
        {0x2F, "OEM_4"},
        {0x30, "OEM_6"},
        {0x31, "OEM_5"},
        {0x33, "OEM_1"},
        {0x34, "OEM_7"},
        {0x35, "OEM_3"},
        {0x36, "OEM_Comma"},
        {0x37, "OEM_Period"},
        {0x38, "OEM_2"},
        {0x39, "Caps Lock"},
        {0x46, "Print Screen"},
        {0x47, "Scroll Lock"},
        {0x48, "Pause"},
        {0x49, "Insert"},
        {0x4A, "Home"},
        {0x4B, "Page Up"},
        {0x4C, "Delete"},
        {0x4D, "End"},
        {0x4E, "Page Down"},
        {0x4F, "Right Arrow"},
        {0x50, "Left Arrow"},
        {0x51, "Down Arrow"},
        {0x52, "Up Arrow"},
        {0x53, "Num Lock"},
        {0x54, "Divide (numeric pad)"},
        {0x55, "Multiply (numeric pad)"},
        {0x56, "Subtract (numeric pad)"},
        {0x57, "Add (numeric pad)"},
        {0x58, "Separator (numeric pad)"},
        {0x62, "0 (numeric pad)"},
        {0x63, "Decimal (numeric pad)"},
        {0x65, "Applications"},
        {0x75, "Help"},
        {0x77, "Select"},
        {0x7E, "UKB_Fn"},
        {0x7F, "UKB_LED"},
        {0x81, "Left Ctrl"},
        {0x82, "Left Shift"},
        {0x84, "Left Alt"},
        {0x88, "Win"},
        {0x91, "Right Ctrl"},
        {0x92, "Right Shift"},
        {0x94, "Right Alt"},
        {0x98, "Win"},
        {0x9C, "Clear"},
    };
    // Both 0x88 and 0x98 are named Win.
    n.insert(single.begin(), single.end());
    return n;
}

// French overrides: 0x41 and 0x51 trade places between codes 0x14 and 0x04, and 0xDF gains code
// 0x38 that it lacks otherwise.
const std::map<uint32_t, uint8_t> kFrenchKeys = {{0x41, 0x14}, {0x4D, 0x33}, {0x51, 0x04}, {0x57, 0x1D},
                                                 {0x5A, 0x1A}, {0xBC, 0x10}, {0xBE, 0x36}, {0xBF, 0x37},
                                                 {0xC0, 0x34}, {0xDF, 0x38}};
// Name overrides, including 0x10, which has no name outside the French layout.
const std::map<uint8_t, std::string> kFrenchNames = {
    {0x04, "Q"}, {0x10, "OEM_COMMA"}, {0x14, "A"},          {0x1A, "Z"},     {0x1D, "W"},
    {0x33, "M"}, {0x34, "OEM_3"},     {0x36, "OEM_Period"}, {0x37, "OEM_2"}, {0x38, "OEM_8"}};

using KeyTables = testing_support::LanguageFixture;

TEST_F(KeyTables, EveryVirtualKeyMapsAsListedAndAllOthersToZero) {
    const auto expected = expectedVirtualKeys();
    // The sweep runs past one byte, so every virtual key from 0x100 up must give 0.
    for (uint32_t vk = 0; vk < 0x200; ++vk) {
        auto it = expected.find(vk);
        uint8_t want = it == expected.end() ? 0 : it->second;
        EXPECT_EQ(VirtualKeyToKeyCode(vk), want) << "virtual key 0x" << std::hex << vk;
    }
    EXPECT_EQ(VirtualKeyToKeyCode(0xA4), 0) << "the Alt keys have no key code";
    EXPECT_EQ(VirtualKeyToKeyCode(0xDF), 0) << "0xDF only has a code under the French layout";
}

TEST_F(KeyTables, EveryKeyNameAsListedAndAllOthersEmpty) {
    const auto expected = expectedNames();
    // 121 is 69 codes from the ranges plus 52 single names. The size check catches a single entry
    // that collided with a range and was dropped by insert.
    ASSERT_EQ(expected.size(), 121u);
    for (int code = 0; code < 256; ++code) {
        auto it = expected.find(static_cast<uint8_t>(code));
        EXPECT_EQ(KeyCodeName(static_cast<uint8_t>(code)), it == expected.end() ? "" : it->second)
            << "key code 0x" << std::hex << code;
    }
}

TEST_F(KeyTables, FrenchLayoutMovesExactlyTheListedKeysAndNames) {
    useLanguage("fr", "French", "French");
    // The French changes go on top of the default expectation, so every unlisted key and name must
    // stay as it was.
    auto keys = expectedVirtualKeys();
    for (auto [vk, code] : kFrenchKeys)
        keys[vk] = code;
    for (uint32_t vk = 0; vk < 0x100; ++vk) {
        auto it = keys.find(vk);
        EXPECT_EQ(VirtualKeyToKeyCode(vk), it == keys.end() ? 0 : it->second)
            << "French vk 0x" << std::hex << vk;
    }
    auto names = expectedNames();
    for (const auto& [code, name] : kFrenchNames)
        names[code] = name;
    for (int code = 0; code < 256; ++code) {
        auto it = names.find(static_cast<uint8_t>(code));
        EXPECT_EQ(KeyCodeName(static_cast<uint8_t>(code)), it == names.end() ? "" : it->second)
            << "French key code 0x" << std::hex << code;
    }
}

TEST_F(KeyTables, FrenchKeyAProducesCode14NamedA) {
    useLanguage("fr", "French", "French");
    EXPECT_EQ(VirtualKeyToKeyCode(0x41), 0x14);
    EXPECT_EQ(KeyCodeName(VirtualKeyToKeyCode(0x41)), "A");
}

TEST_F(KeyTables, LayoutFollowsTheLanguageAtEveryCall) {
    struct Case {
        const char* shown;
        const char* text200;
        bool french;
    };
    // The comparison ignores case ("FRENCH" against "french"). A name merely containing French
    // does not count. A shown name of %{*200} counts as French.
    const Case cases[] = {
        {"French", "French", true},
        {"FRENCH", "french", true},
        {"English", "French", false},
        {"CA-French", "French", false},
        {"", "", false},
        {"%{*200}",
         "Fran\xC3\xA7"
         "ais",
         true},
    };
    for (const Case& c : cases) {
        useLanguage("x", c.shown, c.text200);
        EXPECT_EQ(VirtualKeyToKeyCode(0x41), c.french ? 0x14 : 0x04) << "language '" << c.shown << "'";
        EXPECT_EQ(KeyCodeName(0x04), c.french ? "Q" : "A") << "language '" << c.shown << "'";
    }
    // Only the name changes: the very next call follows it.
    useLanguage("fr", "French", "French");
    // setCurrentLanguageName alone switches back, with no reload, and the next call follows it:
    // 0x5A gives 0x1A under French and 0x1D after.
    ASSERT_EQ(VirtualKeyToKeyCode(0x5A), 0x1A);
    setCurrentLanguageName("English");
    EXPECT_EQ(VirtualKeyToKeyCode(0x5A), 0x1D);
}

}  // namespace
