/*
 * Translates virtual-key codes into device key codes and device key codes into display names, with
 * French variants that remap a few letters and punctuation keys. All four 256-entry tables are
 * built at compile time; unset entries stay 0 or null, which the lookups turn into code 0 or an
 * empty name. The public functions choose the French tables whenever the current language is
 * French, checked at each call.
 */
#include "keys/KeyCodes.h"

#include <array>

#include "keys/CurrentLanguage.h"

namespace {

using VkTable = std::array<uint8_t, 256>;
using NameTable = std::array<const char*, 256>;

constexpr VkTable makeVkTable() {
    // Zero-initialised, so every virtual key not listed maps to code 0.
    VkTable t{};
    // Letters run contiguously in both sets: VK 0x41 gives 0x04, and VK 0x5A gives 0x04 + 25 =
    // 0x1D.
    for (int i = 0; i < 26; ++i)
        t[0x41 + i] = static_cast<uint8_t>(0x04 + i);  // A .. Z
    for (int i = 0; i < 9; ++i)
        t[0x31 + i] = static_cast<uint8_t>(0x1E + i);  // 1 .. 9
    // 0 follows 9 in device codes (0x1E + 9 = 0x27) but precedes 1 in virtual keys, so it is set
    // outside the loop.
    t[0x30] = 0x27;
    for (int i = 0; i < 12; ++i)
        t[0x70 + i] = static_cast<uint8_t>(0x3A + i);  // F1 .. F12
    // F13 to F24 follow on at VK 0x7C, but their device codes restart at 0x68 rather than after
    // F12's 0x45.
    for (int i = 0; i < 12; ++i)
        t[0x7C + i] = static_cast<uint8_t>(0x68 + i);  // F13 .. F24
    for (int i = 0; i < 9; ++i)
        t[0x61 + i] = static_cast<uint8_t>(0x59 + i);  // numeric pad 1 .. 9
    t[0x60] = 0x62;
    t[0x6A] = 0x55, t[0x6B] = 0x57, t[0x6C] = 0x58, t[0x6D] = 0x56, t[0x6E] = 0x63, t[0x6F] = 0x54;
    t[0x08] = 0x2A, t[0x09] = 0x2B, t[0x0C] = 0x9C, t[0x0D] = 0x28, t[0x13] = 0x48, t[0x14] = 0x39;
    t[0x1B] = 0x29, t[0x20] = 0x2C, t[0x21] = 0x4B, t[0x22] = 0x4E, t[0x23] = 0x4D, t[0x24] = 0x4A;
    t[0x25] = 0x50, t[0x26] = 0x52, t[0x27] = 0x4F, t[0x28] = 0x51, t[0x29] = 0x77, t[0x2C] = 0x46;
    t[0x2D] = 0x49, t[0x2E] = 0x4C, t[0x2F] = 0x75, t[0x5D] = 0x65, t[0x90] = 0x53, t[0x91] = 0x47;
    // Punctuation.
    t[0xBA] = 0x33, t[0xBB] = 0x2E, t[0xBC] = 0x36, t[0xBD] = 0x2D, t[0xBE] = 0x37, t[0xBF] = 0x38;
    t[0xC0] = 0x35, t[0xDB] = 0x2F, t[0xDC] = 0x31, t[0xDD] = 0x30, t[0xDE] = 0x34;
    // Modifiers; the Alt keys (0xA4, 0xA5) have no code.
    t[0x5B] = 0x88, t[0x5C] = 0x98, t[0xA0] = 0x82, t[0xA1] = 0x92, t[0xA2] = 0x81, t[0xA3] = 0x91;
    // Browser and media keys.
    t[0xA6] = 0xCA, t[0xA7] = 0xCB, t[0xA8] = 0xCD, t[0xA9] = 0xCC, t[0xAA] = 0xC8, t[0xAB] = 0xCE;
    t[0xAC] = 0xC9, t[0xAD] = 0xC4, t[0xAE] = 0xC6, t[0xAF] = 0xC5, t[0xB0] = 0xC0, t[0xB1] = 0xC1;
    t[0xB2] = 0xC2, t[0xB3] = 0xC3, t[0xB4] = 0xC7, t[0xB5] = 0xD1;
    return t;
}

constexpr VkTable makeFrenchVkTable() {
    VkTable t = makeVkTable();
    // Starts from the standard table and overrides only the keys that sit elsewhere: VK 0x41 now
    // gives 0x14, and VK 0x51 gives 0x04.
    t[0x41] = 0x14, t[0x4D] = 0x33, t[0x51] = 0x04, t[0x57] = 0x1D, t[0x5A] = 0x1A;
    t[0xBC] = 0x10, t[0xBE] = 0x36, t[0xBF] = 0x37, t[0xC0] = 0x34, t[0xDF] = 0x38;
    return t;
}

constexpr NameTable makeNameTable() {
    // Null entries mark codes with no name; keyCodeNameFor turns them into an empty string.
    NameTable n{};
    constexpr const char* kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    for (int i = 0; i < 26; ++i)
        n[0x04 + i] = kLetters[i];
    constexpr const char* kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    for (int i = 0; i < 10; ++i)
        n[0x1E + i] = kDigits[i];
    n[0x28] = "Enter", n[0x29] = "Esc", n[0x2A] = "Backspace", n[0x2B] = "Tab", n[0x2C] = "Space bar";
    n[0x2D] = "OEM_Minus", n[0x2E] = "OEM_Plus", n[0x2F] = "OEM_4", n[0x30] = "OEM_6", n[0x31] = "OEM_5";
    n[0x33] = "OEM_1", n[0x34] = "OEM_7", n[0x35] = "OEM_3", n[0x36] = "OEM_Comma", n[0x37] = "OEM_Period";
    n[0x38] = "OEM_2", n[0x39] = "Caps Lock";
    constexpr const char* kF[] = {"F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",
                                  "F9",  "F10", "F11", "F12", "F13", "F14", "F15", "F16",
                                  "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};
    for (int i = 0; i < 12; ++i)
        n[0x3A + i] = kF[i];
    for (int i = 0; i < 12; ++i)
        n[0x68 + i] = kF[12 + i];
    n[0x46] = "Print Screen", n[0x47] = "Scroll Lock", n[0x48] = "Pause", n[0x49] = "Insert";
    n[0x4A] = "Home", n[0x4B] = "Page Up", n[0x4C] = "Delete", n[0x4D] = "End", n[0x4E] = "Page Down";
    n[0x4F] = "Right Arrow", n[0x50] = "Left Arrow", n[0x51] = "Down Arrow", n[0x52] = "Up Arrow";
    n[0x53] = "Num Lock", n[0x54] = "Divide (numeric pad)", n[0x55] = "Multiply (numeric pad)";
    n[0x56] = "Subtract (numeric pad)", n[0x57] = "Add (numeric pad)", n[0x58] = "Separator (numeric pad)";
    constexpr const char* kPad[] = {"1 (numeric pad)", "2 (numeric pad)", "3 (numeric pad)",
                                    "4 (numeric pad)", "5 (numeric pad)", "6 (numeric pad)",
                                    "7 (numeric pad)", "8 (numeric pad)", "9 (numeric pad)"};
    for (int i = 0; i < 9; ++i)
        n[0x59 + i] = kPad[i];
    n[0x62] = "0 (numeric pad)", n[0x63] = "Decimal (numeric pad)", n[0x65] = "Applications";
    n[0x75] = "Help", n[0x77] = "Select", n[0x7E] = "UKB_Fn", n[0x7F] = "UKB_LED";
    n[0x81] = "Left Ctrl", n[0x82] = "Left Shift", n[0x84] = "Left Alt", n[0x88] = "Win";
    // Both Windows key codes share one name, so left and right read the same in text.
    n[0x91] = "Right Ctrl", n[0x92] = "Right Shift", n[0x94] = "Right Alt", n[0x98] = "Win";
    n[0x9C] = "Clear";
    return n;
}

constexpr NameTable makeFrenchNameTable() {
    NameTable n = makeNameTable();
    // The French names follow the French codes: VK 0x41 gives 0x14, which is named A here instead
    // of Q.
    n[0x04] = "Q", n[0x10] = "OEM_COMMA", n[0x14] = "A", n[0x1A] = "Z", n[0x1D] = "W";
    n[0x33] = "M", n[0x34] = "OEM_3", n[0x36] = "OEM_Period", n[0x37] = "OEM_2", n[0x38] = "OEM_8";
    return n;
}

constexpr VkTable kVk = makeVkTable();
constexpr VkTable kVkFrench = makeFrenchVkTable();
constexpr NameTable kNames = makeNameTable();
constexpr NameTable kNamesFrench = makeFrenchNameTable();

}  // namespace

uint8_t virtualKeyToKeyCodeFor(uint32_t vk, bool frenchLayout) {
    // Virtual keys above 0xFF have no entry and give 0, just as an unmapped key does.
    if (vk > 0xFF)
        return 0;
    return frenchLayout ? kVkFrench[vk] : kVk[vk];
}

std::string keyCodeNameFor(uint8_t code, bool frenchLayout) {
    const char* name = frenchLayout ? kNamesFrench[code] : kNames[code];
    return name ? name : "";
}

uint8_t VirtualKeyToKeyCode(uint32_t vk) {
    // Reads the current language on every call, so a language switch applies to the next key with
    // no refresh.
    return virtualKeyToKeyCodeFor(vk, isFrenchKeyboardLayout());
}

std::string KeyCodeName(uint8_t code) {
    return keyCodeNameFor(code, isFrenchKeyboardLayout());
}
