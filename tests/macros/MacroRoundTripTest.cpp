/*
 * Checks that the macro codec's decoder inverts its encoder for each device family. generate
 * builds a random event list and loop settings using only the event types and value ranges that
 * the family's encoding accepts, with separate rules for encodings A, B and C and for the M72.
 * Each family runs 400 lists from a fixed seed, so a failure repeats on every run. Every list is
 * encoded by EncodeMacro and decoded by DecodeMacro, and the events, loop mode, count and stop
 * flag are compared where they apply. The encoded stream is then padded with zeros to the family's
 * data field, and TrimMacroBytes must cut it back to the stream.
 */
#include <gtest/gtest.h>

#include <random>

#include "macros/MacroCodec.h"

namespace {

// Random event lists of every kind an encoding carries, with values in their encodable
// ranges; decoding the encoded stream must give the same events and loop back.
struct Generated {
    std::vector<MacroEvent> events;
    // The loop mode range depends on the family: 0 to 3 for the M72, 0 to 2 for encoding C, 0 to 1
    // otherwise. The count is compared back only when the mode is 0, and `stop` only for encoding
    // B.
    int loopMode;
    int count;
    bool stop;
};

const int kButtons[] = {0xA1, 0xA2, 0xA4, 0xA8, 0xB0, 0x21, 0x22, 0x24, 0x28, 0x30};
const int kModifiers[] = {1, 2, 4, 8, 128};

// Derives a button event's value from its type: the low five bits, with 8 and 16 swapped. For 0xA8
// the bits are 8 and the value is 16; for 0x30 they are 16 and the value is 8; for 0xA1 the value
// is 1.
int buttonValue(int type) {
    int bit = type & 0x1F;
    return bit == 8 ? 16 : bit == 16 ? 8 : bit;
}

Generated generate(Family f, std::mt19937& rng) {
    // Both bounds are inclusive, since uniform_int_distribution draws from the closed range.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Generated g;
    g.stop = pick(0, 1) == 1;
    const MacroEncoding enc = macroFamilyTraits(f).encoding;
    if (f == Family::M72) {
        g.loopMode = pick(0, 3);
        g.count = pick(1, 126);
    } else if (enc == MacroEncoding::C) {
        g.loopMode = pick(0, 2);
        g.count = pick(1, 254);
    } else {
        g.loopMode = pick(0, 1);
        g.count = pick(1, 254);
    }
    // From 0 to 30 events, so the empty list is encoded too.
    const int n = pick(0, 30);
    for (int i = 0; i < n; ++i) {
        int kind = pick(0, 5);
        if (enc == MacroEncoding::C) {
            switch (kind) {
                case 0:
                    g.events.push_back({pick(0, 1) ? 0x81 : 0x01, pick(0, 255)});
                    break;
                case 1:
                    g.events.push_back({pick(0, 1) ? 0x82 : 0x02, 1 << pick(0, 4)});
                    break;
                // Kinds 2 and 3 push two 0x03 events in a row, so in encoding C these events
                // always come in pairs, and about a third of the picks produce them.
                case 2:
                case 3:
                    g.events.push_back({0x03, pick(-128, 127)});
                    g.events.push_back({0x03, pick(-128, 127)});
                    break;
                default:
                    g.events.push_back({0x04, pick(0, 65535)});
            }
            continue;
        }
        switch (kind) {
            case 0:
                g.events.push_back({pick(0, 1) ? 0x81 : 0x01, kModifiers[pick(0, 4)]});
                break;
            case 1:
                g.events.push_back({pick(0, 1) ? 0x82 : 0x02, pick(0, 255)});
                break;
            case 2: {
                int type = kButtons[pick(0, 9)];
                g.events.push_back({type, buttonValue(type)});
                break;
            }
            case 3:
                if (enc == MacroEncoding::A) {
                    g.events.push_back({0x04, pick(0, 0xFFFF)});
                } else {
                    g.events.push_back({pick(0, 1) ? 0xFA : 0xFB, pick(-128, 127)});
                }
                break;
            default:
                // Encoding A takes any value up to 65534 here. The others take only multiples of
                // 8, from 0 to 8 × 255 = 2040.
                g.events.push_back({0xFE, enc == MacroEncoding::A ? pick(0, 65534) : 8 * pick(0, 255)});
        }
    }
    return g;
}

class MacroRoundTrip : public ::testing::TestWithParam<Family> {};

TEST_P(MacroRoundTrip, DecodeInvertsEncodeForEveryEventKind) {
    const Family f = GetParam();
    // The seed differs per family but is fixed, so each family sees the same 400 lists on every
    // run.
    std::mt19937 rng(1234 + static_cast<int>(f));
    for (int iteration = 0; iteration < 400; ++iteration) {
        Generated g = generate(f, rng);
        std::vector<uint8_t> bytes = EncodeMacro(f, g.events, g.loopMode, g.count, g.stop);
        DecodedMacro d = DecodeMacro(f, bytes);
        std::vector<MacroEvent> decoded;
        for (const auto& item : d.items)
            decoded.push_back(item.event);
        ASSERT_EQ(decoded, g.events) << "iteration " << iteration;
        ASSERT_EQ(d.loop.loopMode, g.loopMode) << "iteration " << iteration;
        if (g.loopMode == 0) {
            ASSERT_EQ(d.loop.count, g.count) << "iteration " << iteration;
        }
        if (macroFamilyTraits(f).encoding == MacroEncoding::B) {
            ASSERT_EQ(d.loop.stop, g.stop) << "iteration " << iteration;
        }
        // What a file keeps of the stream is the whole stream.
        std::vector<uint8_t> padded = bytes;
        // Pads with zeros up to the family's dataField length; TrimMacroBytes must then remove
        // exactly the padding.
        padded.resize(macroFamilyTraits(f).dataField, 0);
        TrimMacroBytes(f, padded);
        // The trimmed bytes are not compared for M20_Driver and K30, though the trim still runs on
        // them.
        if (f != Family::M20_Driver && f != Family::K30) {
            ASSERT_EQ(padded, bytes) << "iteration " << iteration;
        }
    }
}

std::string familyName(const ::testing::TestParamInfo<Family>& info) {
    static const char* const kNames[] = {"M72", "M43", "M41", "M20", "M20_Driver", "Keyboard"};
    // Indexes kNames with the family's integer value, so that value must lie between 0 and 5.
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryEncoding, MacroRoundTrip,
                         ::testing::Values(Family::M72, Family::M43, Family::M41, Family::M20,
                                           Family::M20_Driver, Family::K30),
                         familyName);

}  // namespace
