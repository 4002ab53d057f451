#pragma once
#include <cstdint>
#include <string>

struct MacroRecord;

// One key of the K30 keyboard (or one FN-layer key "FN_1" .. "FN_12") as the keyboard key
// dialog edits it.
struct KeyboardKeyRecord {
    enum Kind : uint32_t { kKey = 0, kMacro = 1, kMultimedia = 2, kCombination = 4 };

    uint32_t defaultCode = 0;
    uint32_t code = 0;
    uint32_t kind = kKey;
    const MacroRecord* macro = nullptr;  // the assigned macro of the keyboard macro list, if any
    std::string displayText;
    std::string defaultText;
};

// K30 code spaces: six macro slots at 0xC0 + s, sixteen combination slots at 0xE0 + c.
inline constexpr int kKeyboardMacroSlots = 6;
inline constexpr int kKeyboardCombinationSlots = 16;
constexpr uint32_t keyboardMacroSlotCode(int slot) {
    return 0xC0u + static_cast<uint32_t>(slot);
}
constexpr uint32_t keyboardCombinationSlotCode(int slot) {
    return 0xE0u + static_cast<uint32_t>(slot);
}

// The 16-bit value of a combination: (0x80 | modifier bits) * 256 + key with modifiers ticked,
// otherwise first key * 256 + second key.
constexpr uint16_t keyboardCombinationWithModifiers(uint8_t mods, uint8_t key) {
    return static_cast<uint16_t>((0x80 | mods) << 8 | key);
}
constexpr uint16_t keyboardCombinationOfKeys(uint8_t first, uint8_t second) {
    return static_cast<uint16_t>(first << 8 | second);
}

// The text the keyboard key dialog shows for a key, in the toolkit's markup ("%{9}" etc. are
// replaced by language texts when shown). Kinds other than key, macro, multimedia and
// combination give an empty text.
std::string KeyboardKeyText(const KeyboardKeyRecord& key);
