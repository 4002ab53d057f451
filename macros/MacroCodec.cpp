/*
 * Dispatches macro encoding, decoding, size checks and trimming by the encoding in the family's
 * traits: A, B or C. An encoding not listed yields an empty stream or an empty decode.
 */
#include "macros/MacroCodec.h"

#include <algorithm>

#include "macros/MacroEncodings.h"

using namespace macro_detail;

std::vector<uint8_t> EncodeMacro(Family family, std::span<const MacroEvent> events, int loopMode, int count,
                                 bool stop) {
    const MacroFamilyTraits& traits = macroFamilyTraits(family);
    switch (traits.encoding) {
        case MacroEncoding::A:
            return encodeA(traits, events, loopMode, count);
        case MacroEncoding::B:
            return encodeB(traits, events, loopMode, count, stop);
        case MacroEncoding::C:
            return encodeC(events, loopMode, count);
    }
    return {};
}

DecodedMacro DecodeMacro(Family family, std::span<const uint8_t> bytes) {
    const MacroFamilyTraits& traits = macroFamilyTraits(family);
    switch (traits.encoding) {
        case MacroEncoding::A:
            return decodeA(traits, bytes);
        case MacroEncoding::B:
            return decodeB(traits, bytes);
        case MacroEncoding::C:
            return decodeC(bytes);
    }
    return {};
}

// Estimates the stream size without encoding, except for encoding C, which encodes with a count of
// 1. The macro fits only while the estimate plus extraBytes stays strictly below the family's
// stream limit.
bool MacroHasRoom(Family family, std::span<const MacroEvent> events, int loopMode, int extraBytes) {
    const MacroFamilyTraits& traits = macroFamilyTraits(family);
    long size = extraBytes;
    switch (traits.encoding) {
        case MacroEncoding::A:
            // M72 always counts its loop setting and end bytes; M41 and M43 a little more.
            if (family == Family::M72) {
                size += 4;
            } else {
                size += writesLoopA(traits, loopMode) ? 5 : 2;
            }
            for (const MacroEvent& e : events)
                size += encodedSizeA(e);
            break;
        case MacroEncoding::B:
            if (family == Family::M20) {
                // The M20 counts 10 or 13 fixed bytes; an M20 macro with a loop part and three key
                // presses counts 13 + 6 = 19 bytes plus extraBytes.
                size += writesLoopB(loopMode) ? 13 : 10;
            } else {
                size += writesLoopB(loopMode) ? 5 : 2;
            }
            for (const MacroEvent& e : events)
                size += encodedSizeB(e);
            break;
        case MacroEncoding::C:
            size += static_cast<long>(encodeC(events, loopMode, 1).size());
            break;
    }
    return size < static_cast<long>(traits.streamLimit);
}

// Cuts a stored buffer down to the macro it holds.
void TrimMacroBytes(Family family, std::vector<uint8_t>& bytes) {
    const MacroFamilyTraits& traits = macroFamilyTraits(family);
    if (traits.encoding == MacroEncoding::A) {
        size_t i = 0;
        // Encoding A is walked event by event, so a 00 inside an event's value is not taken as the
        // terminator; the buffer is cut right after the real 00.
        while (i < bytes.size()) {
            const uint8_t t = bytes[i];
            if (t == 0x00) {
                bytes.resize(i + 1);
                return;
            }
            switch (t) {
                case 0x01:
                case 0x02:
                case 0x03:
                case 0x81:
                case 0x82:
                case 0x83:
                case 0xFD:
                    i += 2;
                    break;
                case 0x04:
                case 0xFE:
                    i += 3;
                    break;
                default:
                    i += 1;
            }
        }
        bytes.clear();  // no terminating 0x00: a damaged stream loads as empty
    } else if (family == Family::M20) {
        // On the M20 the second byte is the length, so a buffer with length 12 keeps at most 14
        // bytes.
        if (bytes.size() >= 2)
            bytes.resize(std::min(bytes.size(), size_t{bytes[1]} + 2));
    }
}
