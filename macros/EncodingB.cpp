// Encoding B (M20, M20_Driver): flag, length (one byte, or two on M20_Driver), FD c, events,
// FC and a checksum.
#include <algorithm>

#include "macros/MacroEncodings.h"

namespace macro_detail {
namespace {

using namespace macro_event;

// The header is the stop flag plus a one-byte length, or two length bytes when the family uses the
// long length.
size_t headerSize(const MacroFamilyTraits& traits) {
    return traits.longLength ? 3 : 2;
}

// Builds a loop state that shows both the repeat setting and the stop flag; only mode 0 shows the
// count setting and lets it be edited.
MacroLoopState loopState(const MacroFamilyTraits& traits, int mode, int count, bool stop) {
    MacroLoopState s;
    s.loopMode = mode;
    s.count = count;
    s.countEditEnabled = mode == 0;
    s.loopOption = loopOption(traits, mode == 0 ? "circle_setting" : "circle_all");
    s.stop = stop;
    s.stopOption = loopOption(traits, stop ? "circle_stop" : "circle_continue");
    return s;
}

}  // namespace

// Only modes 0 (a count) and 1 (repeat) write a loop part; any other mode leaves it out and
// decodes as repeat.
bool writesLoopB(int loopMode) {
    return loopMode == 0 || loopMode == 1;
}

// In encoding B every event except a button takes two bytes, with moves split into separate X and
// Y events; buttons take one byte and unknown types none.
int encodedSizeB(const MacroEvent& e) {
    switch (e.type) {
        case kModifierPress:
        case kModifierRelease:
        case kKeyPress:
        case kKeyRelease:
        case kMoveX:
        case kMoveY:
        case kDelay:
            return 2;
        default:
            return isButtonCode(e.type) ? 1 : 0;
    }
}

std::vector<uint8_t> encodeB(const MacroFamilyTraits& traits, std::span<const MacroEvent> events,
                             int loopMode, int count, bool stop) {
    std::vector<uint8_t> out(headerSize(traits), 0);  // flag, then the length, filled in below
    out[0] = stop ? 1 : 0;
    if (writesLoopB(loopMode)) {
        out.push_back(kLoop);
        // The count is stored one less than shown, so a count of 3 writes 02; continuous repeat
        // writes FF, which decodeB reads back as mode 1.
        out.push_back(loopMode == 0 ? static_cast<uint8_t>(count - 1) : 0xFF);
    }
    for (const MacroEvent& e : events) {
        switch (encodedSizeB(e)) {
            case 1:
                out.push_back(static_cast<uint8_t>(e.type));
                break;
            case 2:
                out.push_back(static_cast<uint8_t>(e.type));
                // Delays travel in steps of 8 ms, at most 255 steps (2040 ms): a longer pause is
                // stored at the largest value, never wrapped.
                out.push_back(
                    static_cast<uint8_t>(e.type == kDelay ? std::clamp(e.value, 0, 2040) / 8 : e.value));
                break;
            default:
                break;
        }
    }
    out.push_back(kEnd);
    // The length counts every byte after the header, the checksum included.
    const size_t length = out.size() - headerSize(traits) + 1;
    // A worked length: a short header, a loop part, one key press and the end code make 7 bytes,
    // and 7 - 2 + 1 = 6 counts the 5 body bytes plus the checksum.
    if (traits.longLength) {
        out[1] = static_cast<uint8_t>(length >> 8);
        out[2] = static_cast<uint8_t>(length);
    } else {
        out[1] = static_cast<uint8_t>(length);
    }
    // The checksum sums every byte after the flag, the length bytes included, keeps the low byte
    // and XORs it with 5A.
    unsigned sum = 0;
    for (size_t i = 1; i < out.size(); ++i)
        sum += out[i];
    out.push_back(static_cast<uint8_t>((sum & 0xFF) ^ 0x5A));
    return out;
}

DecodedMacro decodeB(const MacroFamilyTraits& traits, std::span<const uint8_t> b) {
    DecodedMacro out;
    // The stop flag is read before any length check, so an empty buffer still yields the repeat
    // default with stop off.
    const bool stop = !b.empty() && b[0] == 1;
    out.loop = loopState(traits, 1, 0, stop);
    if (b.empty())
        return out;
    size_t length = 0;
    if (traits.longLength) {
        length = b.size() >= 3 ? (size_t{b[1]} << 8 | b[2]) : 0;
    } else {
        // A buffer too short for its header gives length 0, so no events are read.
        length = b.size() >= 2 ? b[1] : 0;
    }
    // Events end before the checksum: offsets below length + 1.
    const size_t end = length + 1;
    auto add = [&](int type, int value) {
        out.items.push_back(describeMacroEvent(MacroEncoding::B, {type, value}));
    };
    size_t i = headerSize(traits);
    // Both the stored length and the buffer size bound the walk, so a length larger than the
    // buffer stops at the buffer's end.
    while (i < end && i < b.size()) {
        const int t = b[i];
        const bool hasOne = i + 1 < b.size();
        switch (t) {
            case kLoop:
                if (!hasOne)
                    return out;
                out.loop = b[i + 1] == 0xFF ? loopState(traits, 1, 0, stop)
                                            : loopState(traits, 0, b[i + 1] + 1, stop);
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
            case kMoveX:
            case kMoveY:
                if (!hasOne)
                    return out;
                // Move offsets are signed, so byte FF reads as -1.
                add(t, static_cast<int8_t>(b[i + 1]));
                i += 2;
                break;
            case kDelay:
                if (!hasOne)
                    return out;
                // Steps are multiplied back by 8, so 500 ms, stored as 62 steps, reads back as 496
                // ms.
                add(t, b[i + 1] * 8);
                i += 2;
                break;
            default:
                if (isButtonCode(t))
                    add(t, buttonValueOf(t));
                i += 1;
        }
    }
    return out;
}

}  // namespace macro_detail
