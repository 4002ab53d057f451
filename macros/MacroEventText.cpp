/*
 * Turns macro events into the content list's lines: a markup prefix naming an icon cell, followed
 * by a key name, button text, modifier name, move offsets or delay. Encoding C events are read
 * with the keyboard codes and A and B events with the mouse codes. The two mouse encodings differ
 * in pointer moves: A packs both offsets into one value, while B has separate X and Y events. The
 * file also holds the helpers the encodings share for recognising button codes, mapping them to
 * recorded values and naming loop controls.
 */
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "keys/KeyCodes.h"
#include "macros/MacroEncodings.h"
#include "ui/TextTable.h"

namespace {

// Mouse macro lists draw their icons from the skin's Image folder; the keyboard's list from
// the skin root.
constexpr const char* kMouseIcon = "{x 4}{i Image\\macroicons.png 18 %d}{x 4}";
constexpr const char* kKeyboardIcon = "{x 4}{i macroicons.png 18 %d}{x 4}";

std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats into a 256-byte buffer, so longer output is cut to 255 characters, and a formatting
// error gives an empty string; vsnprintf reports the untruncated length, hence the cap.
std::string formatText(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return n < 0 ? std::string()
                 : std::string(buffer, static_cast<size_t>(n) < sizeof buffer ? n : sizeof buffer - 1);
}

std::string iconPrefix(MacroEncoding encoding, int icon) {
    return formatText(encoding == MacroEncoding::C ? kKeyboardIcon : kMouseIcon, icon);
}

// Only these five single bits have names; any other value, such as a combined mask, gives an empty
// name.
std::string modifierName(int bit) {
    switch (bit) {
        case 1:
            return "Control";
        case 2:
            return "Shift";
        case 4:
            return "Alt";
        case 8:
            return "LWin";
        case 128:
            return "RWin";
        default:
            return {};
    }
}

// Button bit (low five bits of a mouse macro code, or a keyboard macro value) -> its text.
// The bits mean different buttons in the two (8 is XBUTTON1 in a mouse code but XBUTTON2 in
// a keyboard value), yet the texts follow the bit in both.
std::string buttonText(int bit) {
    switch (bit) {
        case 1:
            return ui::Text("*054");
        case 2:
            return ui::Text("*055");
        case 4:
            return ui::Text("*056");
        case 8:
            return ui::Text("*078");
        case 16:
            return ui::Text("*079");
        default:
            return {};
    }
}

// The icon number goes into the markup prefix and is also kept in the item's icon field.
MacroContentItem item(MacroEncoding enc, const MacroEvent& e, int icon, const std::string& body) {
    return {e, iconPrefix(enc, icon) + body, icon};
}

}  // namespace

namespace macro_detail {

bool isButtonCode(int type) {
    // Masking to the low byte lets an int type with higher bits set still match. Presses are 0xA0
    // plus one button bit, and releases are 0x20 plus the same bit.
    switch (type & 0xFF) {
        case 0xA1:
        case 0xA2:
        case 0xA4:
        case 0xA8:
        case 0xB0:
        case 0x21:
        case 0x22:
        case 0x24:
        case 0x28:
        case 0x30:
            return true;
        default:
            return false;
    }
}

int buttonValueOf(int type) {
    // Undoes the swap made by MacroEventCodes::button: 0x28 (bit 8) gives 16, 0xB0 (bit 16) gives
    // 8, and other codes keep their bit.
    switch (type & 0x1F) {
        case 8:
            return 16;  // XBUTTON1
        case 16:
            return 8;  // XBUTTON2
        default:
            return type & 0x1F;
    }
}

std::string loopOption(const MacroFamilyTraits& traits, const char* base) {
    // With the M72 suffix, circle_all gives circle_all_M72; the keyboard's empty suffix leaves the
    // base unchanged.
    return std::string(base) + std::string(traits.controlSuffix);
}

}  // namespace macro_detail

MacroContentItem describeMacroEvent(MacroEncoding enc, const MacroEvent& e) {
    using namespace macro_event;
    if (enc == MacroEncoding::C) {
        namespace k = keyboard_macro_event;
        switch (e.type) {
            case k::kKeyPress:
                return item(enc, e, 2, KeyCodeName(static_cast<uint8_t>(e.value)));
            case k::kKeyRelease:
                return item(enc, e, 1, KeyCodeName(static_cast<uint8_t>(e.value)));
            case k::kButtonPress:
                return item(enc, e, 2, buttonText(e.value));
            case k::kButtonRelease:
                return item(enc, e, 1, buttonText(e.value));
            case k::kMove:
                return item(enc, e, 3, formatText("X %d", e.value));
            case k::kDelay:
                return item(enc, e, 0, formatText("%d ms", e.value));
            default:
                // An unknown keyboard code gives an item with no text and icon 0 rather than
                // failing.
                return {e, {}, 0};
        }
    }
    switch (e.type) {
        case kModifierPress:
            return item(enc, e, 2, modifierName(e.value));
        case kModifierRelease:
            return item(enc, e, 1, modifierName(e.value));
        case kKeyPress:
            return item(enc, e, 2, KeyCodeName(static_cast<uint8_t>(e.value)));
        case kKeyRelease:
            return item(enc, e, 1, KeyCodeName(static_cast<uint8_t>(e.value)));
        case kDelay:
            return item(enc, e, 0, formatText("%d ms", e.value));
        case kMove:
            if (enc != MacroEncoding::A)
                break;
            // Encoding A packs both offsets into one value, X in the high byte and Y in the low
            // byte, each signed: 0xFF02 shows X: -1  Y: 2.
            return item(enc, e, 3,
                        formatText("X: %d  Y: %d", static_cast<int8_t>(e.value >> 8),
                                   static_cast<int8_t>(e.value & 0xFF)));
        case kMoveX:
            // kMoveX and kMoveY are described only for encoding B; in other encodings they fall
            // through to the empty item.
            if (enc != MacroEncoding::B)
                break;
            return item(enc, e, 3, formatText("X: %d", e.value));
        case kMoveY:
            if (enc != MacroEncoding::B)
                break;
            return item(enc, e, 3, formatText("Y: %d", e.value));
        default:
            // Any other type may be a mouse button code; bit 7 picks the press icon 2 or the
            // release icon 1.
            if (macro_detail::isButtonCode(e.type))
                return item(enc, e, (e.type & 0x80) ? 2 : 1, buttonText(e.type & 0x1F));
    }
    // Reached by unknown types and by move codes outside their encoding.
    return {e, {}, 0};
}

MacroContentItem describeKeyboardMoveY(const MacroEvent& e) {
    // The second half of a keyboard move carries the Y offset and uses the same move icon.
    return item(MacroEncoding::C, e, 3, formatText("Y %d", e.value));
}
