/*
 * Tests the macro stream codec. It turns event lists into family-specific bytes, decodes bytes
 * back into display items and loop settings, checks whether a macro has room, and trims stored
 * streams. The fixture loads a small text table so mouse-button labels resolve, and clears it
 * afterwards so no test sees another's texts. Cases cover M72, M41 and M43 with encoding A, M20
 * and M20_Driver with a length byte and checksum, and the keyboard family K30, each with its own
 * loop header and end marker.
 */
#include <gtest/gtest.h>

#include <vector>

#include "macros/MacroCodec.h"
#include "ui/TextTable.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Events = std::vector<MacroEvent>;

class MacroCodecTest : public ::testing::Test {
protected:
    // The table is cleared before loading so entries from earlier tests cannot satisfy a lookup.
    // An ASSERT failing in SetUp stops the test before its body runs.
    void SetUp() override {
        ui::TextTable::Global().Clear();
        ASSERT_TRUE(ui::TextTable::Global().LoadXml(
            R"(<L><Text id="*054" value="Left"/><Text id="*055" value="Right"/><Text id="*056" value="Middle"/>)"
            R"(<Text id="*078" value="Back"/><Text id="*079" value="Forward"/></L>)"));
    }
    void TearDown() override { ui::TextTable::Global().Clear(); }

    // Collects item texts in order, so a whole decoded list can be compared in one expectation.
    static std::vector<std::string> texts(const DecodedMacro& d) {
        std::vector<std::string> out;
        for (const auto& item : d.items)
            out.push_back(item.text);
        return out;
    }
};

// Every item text starts with this icon markup, then the icon digit, "}{x 4}" and the label.
// kKeyboardIcon differs only in the image path.
const std::string kIcon = "{x 4}{i Image\\macroicons.png 18 ";
const std::string kKeyboardIcon = "{x 4}{i macroicons.png 18 ";

TEST_F(MacroCodecTest, M72AbExampleEncodesByteForByte) {
    // Traced encoding: loop count 3 becomes FD 03 at the front, each 20 ms delay becomes FE 00 14
    // with the value in two bytes high first, and FC 00 closes the stream.
    const Events ab = {{0x81, 1}, {0xFE, 20}, {0x82, 0x04}, {0xFE, 20}, {0x02, 0x04}, {0xFE, 20}, {0x01, 1}};
    EXPECT_EQ(EncodeMacro(Family::M72, ab, 0, 3),
              (Bytes{0xFD, 0x03, 0x81, 0x01, 0xFE, 0x00, 0x14, 0x82, 0x04, 0xFE, 0x00,
                     0x14, 0x02, 0x04, 0xFE, 0x00, 0x14, 0x01, 0x01, 0xFC, 0x00}));
}

TEST_F(MacroCodecTest, M72AbExampleDecodesToItsListAndCount) {
    const Bytes ab = {0xFD, 0x03, 0x81, 0x01, 0xFE, 0x00, 0x14, 0x82, 0x04, 0xFE, 0x00,
                      0x14, 0x02, 0x04, 0xFE, 0x00, 0x14, 0x01, 0x01, 0xFC, 0x00};
    // Decoding reverses the example. Events of type 0x81 and 0x82 get icon 2, 0x01 and 0x02 get
    // icon 1, and delays get icon 0, as the expected texts show.
    DecodedMacro d = DecodeMacro(Family::M72, ab);
    EXPECT_EQ(texts(d),
              (std::vector<std::string>{kIcon + "2}{x 4}Control", kIcon + "0}{x 4}20 ms", kIcon + "2}{x 4}A",
                                        kIcon + "0}{x 4}20 ms", kIcon + "1}{x 4}A", kIcon + "0}{x 4}20 ms",
                                        kIcon + "1}{x 4}Control"}));
    EXPECT_EQ(d.items[0].icon, 2);
    EXPECT_EQ(d.items[1].icon, 0);
    EXPECT_EQ(d.items[4].icon, 1);
    EXPECT_EQ(d.loop.loopMode, 0);
    EXPECT_EQ(d.loop.count, 3);
    EXPECT_TRUE(d.loop.countEditEnabled);
    EXPECT_EQ(d.loop.loopOption, "circle_setting_M72");
}

TEST_F(MacroCodecTest, EventTextsOfEncodingsAAndB) {
    struct Case {
        MacroEncoding enc;
        MacroEvent e;
        std::string text;
        int icon;
    };
    // A modifier value with two bits set (3) gives an empty label. Encoding A packs a move into
    // one value, so 0xFF05 reads as signed bytes X -1 and Y 5. Encoding B moves X and Y with
    // separate events FB and FA.
    const Case cases[] = {
        {MacroEncoding::A, {0x81, 2}, kIcon + "2}{x 4}Shift", 2},
        {MacroEncoding::A, {0x01, 4}, kIcon + "1}{x 4}Alt", 1},
        {MacroEncoding::A, {0x81, 8}, kIcon + "2}{x 4}LWin", 2},
        {MacroEncoding::B, {0x01, 128}, kIcon + "1}{x 4}RWin", 1},
        {MacroEncoding::A, {0x81, 3}, kIcon + "2}{x 4}", 2},
        {MacroEncoding::A, {0xA1, 1}, kIcon + "2}{x 4}Left", 2},
        {MacroEncoding::A, {0x22, 2}, kIcon + "1}{x 4}Right", 1},
        {MacroEncoding::B, {0xA4, 4}, kIcon + "2}{x 4}Middle", 2},
        {MacroEncoding::A, {0xA8, 16}, kIcon + "2}{x 4}Back", 2},
        {MacroEncoding::B, {0x30, 8}, kIcon + "1}{x 4}Forward", 1},
        {MacroEncoding::A, {0x04, 0xFF05}, kIcon + "3}{x 4}X: -1  Y: 5", 3},
        {MacroEncoding::B, {0xFB, -7}, kIcon + "3}{x 4}X: -7", 3},
        {MacroEncoding::B, {0xFA, 100}, kIcon + "3}{x 4}Y: 100", 3},
        {MacroEncoding::B, {0xFE, 2040}, kIcon + "0}{x 4}2040 ms", 0},
        {MacroEncoding::A, {0x82, 0x2C}, kIcon + "2}{x 4}Space bar", 2},
    };
    for (const Case& c : cases) {
        MacroContentItem item = describeMacroEvent(c.enc, c.e);
        EXPECT_EQ(item.text, c.text) << "event 0x" << std::hex << c.e.type;
        EXPECT_EQ(item.icon, c.icon) << "event 0x" << std::hex << c.e.type;
    }
}

TEST_F(MacroCodecTest, EncodingALoopSettingsByFamily) {
    struct Case {
        Family f;
        int loopMode, count;
        uint8_t n;
        const char* option;
    };
    // In the loop byte after FD, mode 0 writes the count itself. On M72, modes 1, 2 and 3 write
    // 127, 128 and 0. On M41 and M43, mode 1 writes 0.
    const Case cases[] = {
        {Family::M72, 0, 5, 5, "circle_setting_M72"},     {Family::M72, 1, 5, 127, "circle_stop_any_key_M72"},
        {Family::M72, 2, 5, 128, "circle_stop_M72"},      {Family::M72, 3, 5, 0, "circle_continue_M72"},
        {Family::M41, 0, 254, 254, "circle_setting_M41"}, {Family::M41, 1, 9, 0, "circle_all_M41"},
        {Family::M43, 1, 9, 0, "circle_all_M43"},
    };
    for (const Case& c : cases) {
        Bytes b = EncodeMacro(c.f, {}, c.loopMode, c.count);
        EXPECT_EQ(b, (Bytes{0xFD, c.n, 0xFC, 0x00})) << c.option;
        DecodedMacro d = DecodeMacro(c.f, b);
        EXPECT_EQ(d.loop.loopMode, c.loopMode) << c.option;
        EXPECT_EQ(d.loop.loopOption, c.option);
        // Only mode 0 leaves the count editable, so the count is compared only in that mode.
        EXPECT_EQ(d.loop.countEditEnabled, c.loopMode == 0) << c.option;
        if (c.loopMode == 0) {
            EXPECT_EQ(d.loop.count, c.count) << c.option;
        }
    }
}

TEST_F(MacroCodecTest, EncodingAShortAndDamagedStreams) {
    EXPECT_TRUE(DecodeMacro(Family::M72, Bytes{}).items.empty());
    // A lone 00 byte is the stream of a new macro. Lacking FD, it decodes as loop mode 3.
    DecodedMacro fresh = DecodeMacro(Family::M72, Bytes{0x00});
    EXPECT_TRUE(fresh.items.empty()) << "a new macro shows no events";
    EXPECT_EQ(fresh.loop.loopMode, 3) << "a stream without a loop setting shows continue";
    // Stops at the 00 type byte; 0x03 / 0x83 events show nothing; FC and unknown bytes are skipped.
    DecodedMacro d = DecodeMacro(Family::M41, Bytes{0x03, 0x01, 0x83, 0x82, 0xFC, 0x77, 0xA1, 0x00, 0xA2});
    ASSERT_EQ(d.items.size(), 1u);
    EXPECT_EQ(d.items[0].event, (MacroEvent{0xA1, 1}));
    // Events cut off by the end of the stream are not read past it.
    EXPECT_TRUE(DecodeMacro(Family::M72, Bytes{0xFE, 0x01}).items.empty());
    EXPECT_TRUE(DecodeMacro(Family::M72, Bytes{0x82}).items.empty());
    // Decoding keeps the raw bytes of a move.
    DecodedMacro move = DecodeMacro(Family::M72, Bytes{0x04, 0x80, 0x7F, 0xFC, 0x00});
    ASSERT_EQ(move.items.size(), 1u);
    // The move keeps its raw value 0x807F, while the text reads each byte signed: 0x80 is -128 and
    // 0x7F is 127.
    EXPECT_EQ(move.items[0].event.value, 0x807F);
    EXPECT_EQ(move.items[0].text, kIcon + "3}{x 4}X: -128  Y: 127");
}

TEST_F(MacroCodecTest, EmptyM20MacroWithStopAndCountOne) {
    // The leading 0x01 comes from the stop flag, 0x04 counts the four bytes after the header, and
    // count 1 is written as FD 00. The checksum is 0x04 + 0xFD + 0x00 + 0xFC = 0x1FD, whose low
    // byte 0xFD XOR 0x5A gives 0xA7.
    EXPECT_EQ(EncodeMacro(Family::M20, {}, 0, 1, true), (Bytes{0x01, 0x04, 0xFD, 0x00, 0xFC, 0xA7}));
}

TEST_F(MacroCodecTest, EncodingBLengthAndChecksumOnBothFamilies) {
    const Events events = {{0x81, 1}, {0xFE, 100}, {0xA1, 1}, {0xFB, -3}, {0xFA, 4}, {0x04, 0x0102}};
    // Loop mode 1 without stop gives first byte 0x00 and FD FF, and X -3 becomes the signed byte
    // 0xFD. Checksum trace: the bytes from 0x0D through FC sum to 2088, whose low byte 0x28 XOR
    // 0x5A is 0x72.
    Bytes m20 = EncodeMacro(Family::M20, events, 1, 0, false);
    // 100 ms travels as 12 (steps of 8); the encoding A move is not part of encoding B.
    EXPECT_EQ(m20, (Bytes{0x00, 0x0D, 0xFD, 0xFF, 0x81, 0x01, 0xFE, 0x0C, 0xA1, 0xFB, 0xFD, 0xFA, 0x04, 0xFC,
                          0x72}));
    // The driver stream carries one more leading byte than M20, so the same events take 16 bytes.
    // Count 254 is written as 253, the same minus-one rule as count 1 becoming 0.
    Bytes driver = EncodeMacro(Family::M20_Driver, events, 0, 254, true);
    ASSERT_EQ(driver.size(), 16u);
    EXPECT_EQ(driver[0], 1);
    EXPECT_EQ(driver[1], 0x00);
    EXPECT_EQ(driver[2], 0x0D) << "bytes after the three-byte header, checksum included";
    EXPECT_EQ(driver[3], 0xFD);
    EXPECT_EQ(driver[4], 253);
    unsigned sum = 0;
    for (size_t i = 1; i + 1 < driver.size(); ++i)
        sum += driver[i];
    EXPECT_EQ(driver.back(), static_cast<uint8_t>((sum & 0xFF) ^ 0x5A));
}

TEST_F(MacroCodecTest, EncodingBDecodeStopsBeforeTheChecksumAndReadsLoopOptions) {
    // Length 0 or 1: no events.
    EXPECT_TRUE(DecodeMacro(Family::M20, Bytes{0x00, 0x00, 0xA1, 0xA1}).items.empty());
    EXPECT_TRUE(DecodeMacro(Family::M20, Bytes{0x00, 0x01, 0xA1, 0xA1}).items.empty());
    // c = 0 shows count 1; the checksum byte (here 0xA1, a button code) is not an event.
    DecodedMacro d = DecodeMacro(Family::M20, Bytes{0x01, 0x05, 0xFD, 0x00, 0xA2, 0xFC, 0xA1});
    ASSERT_EQ(d.items.size(), 1u);
    EXPECT_EQ(d.items[0].event.type, 0xA2);
    EXPECT_EQ(d.loop.count, 1);
    EXPECT_EQ(d.loop.loopOption, "circle_setting_M20");
    EXPECT_TRUE(d.loop.countEditEnabled);
    EXPECT_EQ(d.loop.stopOption, "circle_stop_M20");
    // A first byte of 0x00 selects the continue stop option, and FD FF selects the loop-all
    // option, which disables count editing.
    DecodedMacro all = DecodeMacro(Family::M20_Driver, Bytes{0x00, 0x00, 0x04, 0xFD, 0xFF, 0xFC, 0x00});
    EXPECT_EQ(all.loop.loopOption, "circle_all_M20_Driver");
    EXPECT_FALSE(all.loop.countEditEnabled);
    EXPECT_EQ(all.loop.stopOption, "circle_continue_M20_Driver");
    EXPECT_TRUE(DecodeMacro(Family::M20, Bytes{}).items.empty());
    // A length beyond the stream never reads past it.
    EXPECT_EQ(DecodeMacro(Family::M20, Bytes{0x00, 0xFF, 0xA1, 0x81}).items.size(), 1u);
}

TEST_F(MacroCodecTest, KeyboardAbExampleEncodesAndDecodes) {
    const Events ab = {{0x81, 0x82}, {0x81, 0x04}, {0x01, 0x04}, {0x01, 0x82}};
    const Bytes expected = {0x07, 0x05, 0xFF, 0x81, 0x82, 0x81, 0x04, 0x01, 0x04, 0x01, 0x82, 0x06};
    // Keyboard header for loop mode 1 is 07 05 FF. Each event is its type and value byte, and 0x06
    // ends the stream.
    EXPECT_EQ(EncodeMacro(Family::K30, ab, 1, 0), expected);
    DecodedMacro d = DecodeMacro(Family::K30, expected);
    EXPECT_EQ(texts(d),
              (std::vector<std::string>{kKeyboardIcon + "2}{x 4}Left Shift", kKeyboardIcon + "2}{x 4}A",
                                        kKeyboardIcon + "1}{x 4}A", kKeyboardIcon + "1}{x 4}Left Shift"}));
    EXPECT_EQ(d.loop.loopOption, "circle_stop");
}

TEST_F(MacroCodecTest, KeyboardLoopMovesButtonsAndDelays) {
    const Events events = {{0x03, -5}, {0x03, 6}, {0x82, 16}, {0x02, 8}, {0x04, 300}};
    const Bytes bytes = EncodeMacro(Family::K30, events, 0, 10);
    // Count 10 is written as 0x09. Move values are signed bytes (-5 is 0xFB), and the 300 ms delay
    // becomes 0x04 0x01 0x2C, with 0x012C equal to 300 in two bytes.
    EXPECT_EQ(bytes, (Bytes{0x05, 0x09, 0x03, 0xFB, 0x06, 0x82, 0x10, 0x02, 0x08, 0x04, 0x01, 0x2C, 0x06}));
    DecodedMacro d = DecodeMacro(Family::K30, bytes);
    EXPECT_EQ(texts(d),
              (std::vector<std::string>{kKeyboardIcon + "3}{x 4}X -5", kKeyboardIcon + "3}{x 4}Y 6",
                                        kKeyboardIcon + "2}{x 4}Forward", kKeyboardIcon + "1}{x 4}Back",
                                        kKeyboardIcon + "0}{x 4}300 ms"}));
    EXPECT_EQ(d.loop.count, 10);
    EXPECT_EQ(d.loop.loopOption, "circle_setting");
    // Loop mode 2 writes 08 05 FF, and no events leave only the end marker 0x06.
    EXPECT_EQ(EncodeMacro(Family::K30, {}, 2, 0), (Bytes{0x08, 0x05, 0xFF, 0x06}));
}

TEST_F(MacroCodecTest, M72StreamOf485BytesHasNoRoomForARecordedEvent) {
    Events events(160, MacroEvent{0xFE, 10});  // 480 bytes
    events.push_back({0xA1, 1});               // 481
    // 480 delay bytes plus 1 button byte plus 2 loop bytes and 2 end bytes make 485. An extra of 2
    // still fits and 3 does not, so 487 bytes is the most allowed.
    ASSERT_EQ(EncodeMacro(Family::M72, events, 0, 1).size(), 485u);
    EXPECT_FALSE(MacroHasRoom(Family::M72, events, 0, 3));
    EXPECT_TRUE(MacroHasRoom(Family::M72, events, 0, 2));
    events.pop_back();
    // Swapping the button for a two-byte modifier raises the stream to 486, so an extra of 2 now
    // overflows too.
    events.push_back({0x81, 1});  // a modifier counts two bytes: 486
    EXPECT_FALSE(MacroHasRoom(Family::M72, events, 0, 2));
}

TEST_F(MacroCodecTest, RoomReservesByFamily) {
    // Reserve + items + extra must stay below the limit; 200 + reserve + extra around 224.
    const Events hundredKeys(100, MacroEvent{0x82, 4});  // 200 bytes in every encoding
    struct Case {
        Family f;
        int loopMode;
        int maxExtra;  // the largest extra that still fits
    };
    // The loop mode changes the reserve. M41 allows 18 extra bytes in mode 0 but 21 in mode 9, and
    // M20 allows 10 and 13.
    const Case cases[] = {
        {Family::M41, 0, 18}, {Family::M43, 1, 18},        {Family::M41, 9, 21},  {Family::M20, 0, 10},
        {Family::M20, 9, 13}, {Family::M20_Driver, 1, 18}, {Family::M72, 9, 283},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(MacroHasRoom(c.f, hundredKeys, c.loopMode, c.maxExtra)) << static_cast<int>(c.f);
        EXPECT_FALSE(MacroHasRoom(c.f, hundredKeys, c.loopMode, c.maxExtra + 1)) << static_cast<int>(c.f);
    }
    // The keyboard counts its actual stream: 3 loop bytes + 200 + end marker.
    const Events seventy(70, MacroEvent{0x81, 4});  // 140 bytes
    // 140 event bytes plus 4 plus 7 make 151, which is over the limit, while the sixty-event case
    // makes 131 and fits.
    EXPECT_FALSE(MacroHasRoom(Family::K30, seventy, 1, 7));
    const Events sixty(60, MacroEvent{0x81, 4});  // 120 + 4 + 7 = 131
    EXPECT_TRUE(MacroHasRoom(Family::K30, sixty, 1, 7));
}

TEST_F(MacroCodecTest, TrimKeepsUpToTheTerminatorOrNothing) {
    struct Case {
        Family f;
        Bytes in, out;
    };
    // Trimming walks events by their size, so a 00 inside a parameter such as FD 00 does not end
    // the stream. The stream is kept up to and including the terminator, and it becomes empty when
    // no terminator is found.
    const Case cases[] = {
        {Family::M72, {0xFD, 0x00, 0xFC, 0x00, 0x00, 0x00}, {0xFD, 0x00, 0xFC, 0x00}},
        {Family::M72, {0xFD, 0x00, 0xFC, 0x01}, {}},
        {Family::M72, {0x00, 0x00}, {0x00}},
        // 0x03 / 0x83 are walked as two bytes, so their zero parameter is not the end.
        {Family::M43, {0x03, 0x00, 0x83, 0x00, 0x00, 0x05}, {0x03, 0x00, 0x83, 0x00, 0x00}},
        {Family::M41, {0xFE, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00}, {0xFE, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00}},
        {Family::M41, {0xFE, 0x00}, {}},
        {Family::M20, {0x01, 0x04, 0xFD, 0x00, 0xFC, 0xA7, 0x00, 0x00}, {0x01, 0x04, 0xFD, 0x00, 0xFC, 0xA7}},
        {Family::M20, {0x01, 0xFF, 0xFD}, {0x01, 0xFF, 0xFD}},
        {Family::M20_Driver, {0x01, 0x00, 0x04, 0, 0, 0}, {0x01, 0x00, 0x04, 0, 0, 0}},
        {Family::K30, {0x06, 0, 0}, {0x06, 0, 0}},
    };
    for (const Case& c : cases) {
        Bytes b = c.in;
        TrimMacroBytes(c.f, b);
        EXPECT_EQ(b, c.out) << "family " << static_cast<int>(c.f) << " input size " << c.in.size();
    }
}

}  // namespace
