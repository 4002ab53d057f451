// Encoding C (the keyboard's macros): loop part, events, 06.
#include "macros/MacroEncodings.h"

namespace macro_detail {
namespace {

namespace k = keyboard_macro_event;

// The mode indexes the option names: 0 is a set count, 1 is stop and 2 is continue; the count can
// be edited only in mode 0.
MacroLoopState loopState(int mode, int count) {
    static const char* const kOptions[] = {"circle_setting", "circle_stop", "circle_continue"};
    MacroLoopState s;
    s.loopMode = mode;
    s.count = count;
    s.countEditEnabled = mode == 0;
    s.loopOption = kOptions[mode];
    return s;
}

}  // namespace

std::vector<uint8_t> encodeC(std::span<const MacroEvent> events, int loopMode, int count) {
    std::vector<uint8_t> out;
    // Mode 0 writes 05 and the count less one, so 4 repeats give 05 03. Modes 1 and 2 write a
    // prefix byte, 07 or 08, before 05 FF, and other modes write no loop part.
    if (loopMode == 0) {
        out = {0x05, static_cast<uint8_t>(count - 1)};
    } else if (loopMode == 1) {
        out = {0x07, 0x05, 0xFF};
    } else if (loopMode == 2) {
        out = {0x08, 0x05, 0xFF};
    }
    for (size_t i = 0; i < events.size(); ++i) {
        const MacroEvent& e = events[i];
        switch (e.type) {
            case k::kKeyPress:
            case k::kKeyRelease:
            case k::kButtonPress:
            case k::kButtonRelease:
                out.push_back(static_cast<uint8_t>(e.type));
                out.push_back(static_cast<uint8_t>(e.value));
                break;
            case k::kMove: {
                // The list holds X and Y as two items; together they are one event.
                int y = 0;
                // A move followed by another move takes the second one as its Y, while a lone move
                // writes a Y of 0.
                if (i + 1 < events.size() && events[i + 1].type == k::kMove)
                    y = events[++i].value;
                out.push_back(k::kMove);
                out.push_back(static_cast<uint8_t>(e.value));
                out.push_back(static_cast<uint8_t>(y));
                break;
            }
            // Delays write a 16-bit value high byte first, so 300 gives 01 2C.
            case k::kDelay:
                out.push_back(k::kDelay);
                out.push_back(static_cast<uint8_t>(e.value >> 8));
                out.push_back(static_cast<uint8_t>(e.value));
                break;
            default:
                break;
        }
    }
    // The end code closes the stream, and decodeC stops at it.
    out.push_back(k::kEnd);
    return out;
}

DecodedMacro decodeC(std::span<const uint8_t> b) {
    DecodedMacro out;
    if (b.empty())
        return out;  // a new macro: no loop setting to show yet
    // Without a recognised loop prefix the stream shows continuous repeat, and events start at
    // byte 0.
    out.loop = loopState(2, 0);
    size_t i = 0;
    // The three-byte stop or continue prefix is checked first; 07 means mode 1 and 08 means mode
    // 2.
    if (b.size() >= 3 && (b[0] == 0x07 || b[0] == 0x08) && b[1] == 0x05) {
        out.loop = loopState(b[0] == 0x07 ? 1 : 2, 0);
        i = 3;
    } else if (b.size() >= 2 && b[0] == 0x05) {
        // The stored count is one less than shown, so 05 03 reads as 4 repeats.
        out.loop = loopState(0, b[1] + 1);
        i = 2;
    }
    auto add = [&](int type, int value) {
        out.items.push_back(describeMacroEvent(MacroEncoding::C, {type, value}));
    };
    while (i < b.size() && b[i] != k::kEnd) {
        const int t = b[i];
        switch (t) {
            case k::kKeyPress:
            case k::kKeyRelease:
            case k::kButtonPress:
            case k::kButtonRelease:
                if (i + 1 >= b.size())
                    return out;
                add(t, b[i + 1]);
                i += 2;
                break;
            case k::kMove:
                if (i + 2 >= b.size())
                    return out;
                add(t, static_cast<int8_t>(b[i + 1]));
                // One move event becomes two list items, X then Y, matching how encodeC pairs them
                // back up.
                out.items.push_back(describeKeyboardMoveY({t, static_cast<int8_t>(b[i + 2])}));
                i += 3;
                break;
            case k::kDelay:
                if (i + 2 >= b.size())
                    return out;
                add(t, b[i + 1] << 8 | b[i + 2]);
                i += 3;
                break;
            default:
                // Unknown bytes are skipped one at a time.
                i += 1;
        }
    }
    return out;
}

}  // namespace macro_detail
