// Encoding A (M41, M43, M72): FD n, events, FC 00.
#include <algorithm>

#include "macros/MacroEncodings.h"

namespace macro_detail {
namespace {

using namespace macro_event;

bool isM72(const MacroFamilyTraits& traits) {
    return traits.family == Family::M72;
}

// Fills a loop state for the dialog; only mode 0, a set number of repeats, lets the count be
// edited, and the option text comes from the family's loopOption lookup.
MacroLoopState loopState(const MacroFamilyTraits& traits, int mode, int count, const char* option) {
    MacroLoopState s;
    s.loopMode = mode;
    s.count = count;
    s.countEditEnabled = mode == 0;
    s.loopOption = loopOption(traits, option);
    return s;
}

// A stream without a loop setting shows "repeat continuously".
MacroLoopState defaultLoop(const MacroFamilyTraits& traits) {
    return isM72(traits) ? loopState(traits, 3, 0, "circle_continue") : loopState(traits, 1, 0, "circle_all");
}

// Turns the byte after the loop code into a dialog state. On the M72, 0 repeats continuously, 127
// and 128 are the two stop modes and any other value is a count, so 5 gives mode 0 with count 5.
// Other families know only 0 (repeat continuously) and a count.
MacroLoopState loopFromValue(const MacroFamilyTraits& traits, int n) {
    if (isM72(traits)) {
        if (n == 0)
            return loopState(traits, 3, 0, "circle_continue");
        if (n == 127)
            return loopState(traits, 1, 0, "circle_stop_any_key");
        if (n == 128)
            return loopState(traits, 2, 0, "circle_stop");
        return loopState(traits, 0, n, "circle_setting");
    }
    if (n == 0)
        return loopState(traits, 1, 0, "circle_all");
    return loopState(traits, 0, n, "circle_setting");
}

}  // namespace

// The M72 writes loop modes 0 to 3 and the other families 0 and 1; any other mode writes no loop
// part, and the stream then decodes to the default loop.
bool writesLoopA(const MacroFamilyTraits& traits, int loopMode) {
    return loopMode >= 0 && loopMode <= (isM72(traits) ? 3 : 1);
}

// Gives the bytes one event takes in encoding A, its code included; button codes take one byte and
// unknown types take 0, so encodeA skips them and MacroHasRoom does not count them.
int encodedSizeA(const MacroEvent& e) {
    switch (e.type) {
        case kModifierPress:
        case kModifierRelease:
        case kKeyPress:
        case kKeyRelease:
            return 2;
        case kMove:
        case kDelay:
            return 3;
        default:
            return isButtonCode(e.type) ? 1 : 0;
    }
}

std::vector<uint8_t> encodeA(const MacroFamilyTraits& traits, std::span<const MacroEvent> events,
                             int loopMode, int count) {
    std::vector<uint8_t> out;
    if (writesLoopA(traits, loopMode)) {
        // Mode 1 on the other families and mode 3 on the M72 keep 0; mode 0 with a count of 3
        // writes the loop code followed by 03.
        int n = 0;  // repeat continuously
        if (loopMode == 0) {
            n = count;
        } else if (isM72(traits) && loopMode == 1) {
            n = 127;
        } else if (isM72(traits) && loopMode == 2) {
            n = 128;
        }
        out.push_back(kLoop);
        out.push_back(static_cast<uint8_t>(n));
    }
    for (const MacroEvent& e : events) {
        switch (encodedSizeA(e)) {
            case 1:
                out.push_back(static_cast<uint8_t>(e.type));
                break;
            case 2:
                out.push_back(static_cast<uint8_t>(e.type));
                out.push_back(static_cast<uint8_t>(e.value));
                break;
            case 3: {
                // A pause longer than the field holds is stored at its largest value, not wrapped.
                const int value = e.type == kDelay ? std::clamp(e.value, 0, 65534) : e.value;
                out.push_back(static_cast<uint8_t>(e.type));
                out.push_back(static_cast<uint8_t>(value >> 8));
                out.push_back(static_cast<uint8_t>(value));
                break;
            }
            default:
                break;
        }
    }
    // Every stream ends with the end code and a 00 byte, the terminator that decodeA and
    // TrimMacroBytes stop at.
    out.push_back(kEnd);
    out.push_back(0x00);
    return out;
}

DecodedMacro decodeA(const MacroFamilyTraits& traits, std::span<const uint8_t> b) {
    DecodedMacro out;
    out.loop = defaultLoop(traits);
    if (b.size() <= 1)
        return out;  // a new macro (a single 00) shows nothing
    size_t i = 0;
    auto add = [&](int type, int value) {
        out.items.push_back(describeMacroEvent(MacroEncoding::A, {type, value}));
    };
    // Reading stops at the first 00 byte or at the buffer's end; a truncated event returns the
    // items read so far.
    while (i < b.size() && b[i] != 0x00) {
        const int t = b[i];
        const bool hasOne = i + 1 < b.size();
        const bool hasTwo = i + 2 < b.size();
        switch (t) {
            case kLoop:
                if (!hasOne)
                    return out;
                // A loop code anywhere in the stream replaces the default loop shown.
                out.loop = loopFromValue(traits, b[i + 1]);
                i += 2;
                break;
            case kModifierPress:
            case kModifierRelease:
            case kKeyPress:
            case kKeyRelease:
                if (!hasOne)
                    return out;
                add(t, b[i + 1]);
                i += 2;
                break;
            case 0x03:
            case 0x83:  // two-byte events the editors never show
                i += 2;
                break;
            case kMove:
            case kDelay:
                if (!hasTwo)
                    return out;
                // Moves and delays carry a big-endian 16-bit value, so bytes 01 F4 give 500.
                add(t, b[i + 1] << 8 | b[i + 2]);
                i += 3;
                break;
            default:
                // Any other single byte is added as a button when the family says it is one, and
                // is skipped otherwise, one byte at a time.
                if (isButtonCode(t))
                    add(t, buttonValueOf(t));
                i += 1;
        }
    }
    return out;
}

}  // namespace macro_detail
