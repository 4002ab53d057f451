/*
 * Tests KeyboardKeyText, which builds a markup string from a keyboard key record's kind and
 * display text, and the helpers that form keyboard slot and combination codes.
 */
#include <gtest/gtest.h>

#include "keys/KeyboardKeyRecord.h"
#include "ui/TextTable.h"

namespace {

TEST(KeyboardKeyText, KindsShowTheirMarkup) {
    KeyboardKeyRecord key;
    key.displayText = "Ctrl+C";
    // Key, multimedia and combination kinds share "%{9} text", a macro adds "%{39}--" before the
    // text, and kind 3 gives an empty string.
    const std::pair<uint32_t, std::string> cases[] = {
        {KeyboardKeyRecord::kKey, "%{9} Ctrl+C"},
        {KeyboardKeyRecord::kMultimedia, "%{9} Ctrl+C"},
        {KeyboardKeyRecord::kCombination, "%{9} Ctrl+C"},
        {KeyboardKeyRecord::kMacro, "%{9} %{39}--Ctrl+C"},
        {3, ""},
    };
    for (const auto& [kind, want] : cases) {
        key.kind = kind;
        EXPECT_EQ(KeyboardKeyText(key), want) << "kind " << kind;
    }
}

TEST(KeyboardKeyText, ToolkitSubstitutesTheLanguageTexts) {
    ui::TextTable table;
    ASSERT_TRUE(table.LoadXml(R"(<L><Text id="9" value="Now:"/><Text id="39" value="Macro"/></L>)"));
    KeyboardKeyRecord key{0x04, 0xC2, KeyboardKeyRecord::kMacro, nullptr, "Burst", "A"};
    // Substitute replaces %{9} and %{39} with texts 9 and 39, leaving the record's display text
    // after them.
    EXPECT_EQ(table.Substitute(KeyboardKeyText(key)), "Now: Macro--Burst");
}

TEST(KeyboardCodes, SlotsAndCombinations) {
    EXPECT_EQ(keyboardMacroSlotCode(0), 0xC0u);
    EXPECT_EQ(keyboardMacroSlotCode(5), 0xC5u);
    EXPECT_EQ(keyboardCombinationSlotCode(15), 0xEFu);
    // The results are consistent with macro slot n being 0xC0 + n and combination slot n being
    // 0xE0 + n. Modifiers set bit 15 over mods << 8 | key, so 0x03 with 0x06 gives 0x8306.
    EXPECT_EQ(keyboardCombinationWithModifiers(0x03, 0x06), 0x8306);
    EXPECT_EQ(keyboardCombinationOfKeys(0x04, 0x05), 0x0405);
}

}  // namespace
