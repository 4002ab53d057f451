/*
 * Tests FormatAssignment, which turns a family, a kind byte and up to three parameter bytes into
 * display text. It also tests the KeyAssignment packing helpers. The fixture owns the state the
 * formatter works through an AssignmentContext: three fire slots, a remembered fire macro value
 * and a recording macro name lookup. Tests can therefore check both the text and what formatting
 * changed. Expected texts come from the fixture's text(n), and an empty string means the case
 * shows nothing. Four-byte and three-byte families are tested apart because they read the bytes
 * and number the kinds differently.
 */
#include <gtest/gtest.h>

#include <map>

#include "device/FamilyRegistry.h"
#include "keys/AssignmentText.h"
#include "tests/support/LanguageFixture.h"

namespace {

// Families that read p3 as a fourth byte, and families that ignore it and never touch fire state.
constexpr Family kFourByte[] = {Family::M72, Family::M41, Family::M43};
constexpr Family kThreeByte[] = {Family::M20, Family::M20_Driver};

std::string_view familyName(Family f) {
    return familyInfo(f).code;
}

// A macro name source from a plain map that records what it was asked.
class MapNames : public MacroNameLookup {
public:
    std::map<uint16_t, std::string> names;
    std::vector<uint16_t> asked;
    // The key is recorded before the lookup, so misses show up too. Tests can then prove that a
    // path asked a given key, or asked nothing at all.
    std::optional<std::string> macroName(uint16_t key) override {
        asked.push_back(key);
        auto it = names.find(key);
        if (it == names.end())
            return std::nullopt;
        return it->second;
    }
};

class AssignmentTextTest : public testing_support::LanguageFixture {
protected:
    FireSlots slots{};
    // -1 means never written, so a test can tell whether formatting stored a value.
    int fireMacroValue = -1;
    MapNames names;
    // ctx points at the three members above, so resetting them between calls changes what the next
    // format sees. Setting a pointer to nullptr tests the absent case.
    AssignmentContext ctx{&slots, &fireMacroValue, &names};

    // Takes ints so case tables can hold plain numbers. Each value is narrowed to a byte, and p3
    // defaults to 0 for forms that do not read it.
    std::string format(Family f, int kind, int p1, int p2, int p3 = 0) {
        return FormatAssignment(f, static_cast<uint8_t>(kind), static_cast<uint8_t>(p1),
                                static_cast<uint8_t>(p2), static_cast<uint8_t>(p3), ctx);
    }
};

struct Case {
    int kind, p1, p2, p3;
    int text;  // language text number, or -1 for an empty text
};

TEST_F(AssignmentTextTest, FourByteKindsShowTheirTexts) {
    // Kind 1 shows a text only for a single p1 bit (1, 2, 4, 8, 16), so 3 or 0 show nothing. Kind
    // 7 also accepts 0xF9. Kind 3 row {3, 0x02, 0x24} is consumer usage 0x0224, which gives text
    // 32.
    const Case cases[] = {
        {0, 0, 0, 0, 95},          {1, 1, 0, 0, 54},       {1, 2, 0, 0, 55},       {1, 4, 0, 0, 56},
        {1, 8, 0, 0, 79},          {1, 16, 0, 0, 78},      {1, 3, 0, 0, -1},       {1, 0, 0, 0, -1},
        {4, 1, 0, 0, 119},         {4, 2, 0, 0, 120},      {4, 3, 0, 0, 121},      {4, 0, 0, 0, -1},
        {5, 0, 0, 0, 93},          {7, 0x80, 0, 0, 115},   {7, 0x81, 0, 0, 116},   {7, 0x82, 0, 0, 127},
        {7, 0xF9, 0, 0, 116},      {7, 0x83, 0, 0, -1},    {7, 0x01, 0, 0, -1},    {8, 0, 0, 0, 92},
        {8, 1, 0, 0, 129},         {8, 2, 0, 0, -1},       {9, 0, 0, 0, 89},       {9, 1, 0, 0, 90},
        {9, 2, 0, 0, 91},          {9, 3, 0, 0, -1},       {10, 0, 0, 0, 125},     {10, 1, 0, 0, 126},
        {10, 2, 0, 0, -1},         {12, 0, 0, 0, 128},     {14, 0, 0, 0, 94},      {13, 0, 0, 0, -1},
        {15, 0, 0, 0, -1},         {17, 0, 0, 0, -1},      {255, 1, 1, 1, -1},     {2, 0x08, 0x07, 0, 99},
        {3, 0x02, 0x24, 0x55, 32}, {3, 0x01, 0x8B, 0, -1}, {3, 0x00, 0xB5, 0, 19},
    };
    // Every case runs on every four-byte family, so these kinds must render the same on all three.
    for (Family f : kFourByte)
        for (const Case& c : cases)
            EXPECT_EQ(format(f, c.kind, c.p1, c.p2, c.p3), c.text < 0 ? "" : text(c.text))
                << familyName(f) << " (" << c.kind << "," << c.p1 << "," << c.p2 << "," << c.p3 << ")";
}

TEST_F(AssignmentTextTest, ConsumerUsagesOfBothFormsUseTheUsageTable) {
    const std::map<uint16_t, int> usages = {
        {0x00B5, 19}, {0x00B6, 20}, {0x00B7, 21}, {0x00CD, 22}, {0x00E2, 23}, {0x00E9, 24},
        {0x00EA, 25}, {0x018A, 27}, {0x0192, 28}, {0x0194, 29}, {0x0221, 30}, {0x0223, 31},
        {0x0224, 32}, {0x0225, 33}, {0x0226, 34}, {0x0227, 35}, {0x022A, 36}};
    for (Family f : {Family::M72, Family::M20}) {
        for (int usage = 0; usage < 0x300; ++usage) {
            auto it = usages.find(static_cast<uint16_t>(usage));
            // Kind 3 joins p1 as the high byte and p2 as the low byte, so usage 0x0224 is passed
            // as p1 = 0x02 and p2 = 0x24. p3 (0x77) must not matter. Every usage below 0x300 is
            // swept, so any value not in the table must give an empty text, on both a four-byte
            // and a three-byte family.
            EXPECT_EQ(format(f, 3, usage >> 8, usage & 0xFF, 0x77),
                      it == usages.end() ? "" : text(it->second))
                << familyName(f) << " usage 0x" << std::hex << usage;
        }
    }
}

TEST_F(AssignmentTextTest, KeyboardTextsOfTheFourByteForm) {
    struct KeyCase {
        int mods, key1, key2;
        std::string text;
    };
    // Kind 2 reads p1 as modifier bits (1 Ctrl, 2 Shift, 4 Alt, 8 Win), shown in that order, and
    // p2 and p3 as key codes. Bits above 0x0F are ignored, as 0xF0 with 0x04 gives just A. Keys
    // without a name (0x32, 0x64) give an empty text. Win with D alone gives text 99, but adding
    // Ctrl gives Ctrl+Win+D.
    const KeyCase cases[] = {
        {0, 0, 0x04, "A"},
        {0x08, 0x07, 0x05, "Win+D+B"},
        {0x02, 0, 0, "Shift"},
        {0x05, 0x1D, 0x1B, "Ctrl+Alt+Z+X"},
        {0x01, 0, 0x06, "Ctrl+C"},
        {0x0F, 0x04, 0, "Ctrl+Shift+Alt+Win+A"},
        {0x02, 0, 0x04, "Shift+A"},
        {0, 0x04, 0, "A"},
        {0, 0, 0, ""},
        {0, 0x32, 0x64, ""},
        {0x08, 0x07, 0, text(99)},
        {0x09, 0x07, 0, "Ctrl+Win+D"},
        {0xF0, 0x04, 0, "A"},
    };
    for (Family f : kFourByte)
        for (const KeyCase& c : cases)
            EXPECT_EQ(format(f, 2, c.mods, c.key1, c.key2), c.text)
                << familyName(f) << " keyboard (" << c.mods << "," << c.key1 << "," << c.key2 << ")";
}

// With no fourth byte, Win+D plus a p3 of 0x05 is still the lone Win+D case (text 99), and a key
// only in p3 shows nothing.
TEST_F(AssignmentTextTest, KeyboardTextsOfTheThreeByteFormIgnoreTheFourthByte) {
    for (Family f : kThreeByte) {
        EXPECT_EQ(format(f, 2, 0x08, 0x07, 0x05), text(99)) << familyName(f);
        EXPECT_EQ(format(f, 2, 0x01, 0x06, 0x05), "Ctrl+C") << familyName(f);
        EXPECT_EQ(format(f, 2, 0x02, 0x00, 0x04), "Shift") << familyName(f);
        EXPECT_EQ(format(f, 2, 0x00, 0x00, 0x04), "") << familyName(f);
    }
}

TEST_F(AssignmentTextTest, GunPresetTextsDifferByFamily) {
    struct PresetCase {
        int p1;
        int m72, m41, m43;
    };
    // In every pair tested, p1 and p1 + 16 give the same text, for example 5 and 21 both give 105.
    // p1 = 6 shows text 106 only on M72 and M41, and 7 shows 106 only on M41 and M43. 143 has a
    // text only on M72 (131), and 8 to 15 show nothing.
    const PresetCase cases[] = {
        {0, 100, 100, 100},  {1, 101, 101, 101},  {5, 105, 105, 105},  {6, 106, 106, -1},  {7, -1, 106, 106},
        {16, 100, 100, 100}, {17, 101, 101, 101}, {21, 105, 105, 105}, {22, 106, 106, -1}, {23, -1, 106, 106},
        {143, 131, -1, -1},  {8, -1, -1, -1},     {15, -1, -1, -1},    {24, -1, -1, -1},   {255, -1, -1, -1},
    };
    for (const PresetCase& c : cases) {
        const int expected[] = {c.m72, c.m41, c.m43};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(format(kFourByte[i], 11, c.p1, 1, 0x33), expected[i] < 0 ? "" : text(expected[i]))
                << familyName(kFourByte[i]) << " preset p1=" << c.p1;
    }
}

// Kind 11 stores p3 in fireMacroValue on four-byte families even when the preset has no text (p1 =
// 200). Kind 2 leaves the stored value alone.
TEST_F(AssignmentTextTest, RenderingAGunPresetRemembersItsFireMacroValue) {
    for (Family f : kFourByte) {
        fireMacroValue = -1;
        format(f, 11, 2, 1, 0x5C);
        EXPECT_EQ(fireMacroValue, 0x5C) << familyName(f);
        format(f, 11, 200, 1, 0x07);  // even a preset without a text
        EXPECT_EQ(fireMacroValue, 0x07) << familyName(f);
        format(f, 2, 0, 0, 4);
        EXPECT_EQ(fireMacroValue, 0x07) << familyName(f) << ": other kinds leave it alone";
    }
}

// On M72, kind 6 finds the slot whose first field equals p1's low nibble and whose time equals
// p2:p3 as a 16-bit value. The text is 122 plus the slot index. Here p1 = 0x92 and p3 = 0x64 (100)
// match slots[1], giving text 123 and continuous 1.
TEST_F(AssignmentTextTest, M72FireKeyMatchesCountAndTimeAndSetsTheSlotContinuous) {
    slots = {FireSlot{1, 100, 0}, FireSlot{2, 100, 0}, FireSlot{2, 200, 0}};
    EXPECT_EQ(format(Family::M72, 6, 0x92, 0x00, 0x64), text(123));
    EXPECT_EQ(slots[1].continuous, 1);
    EXPECT_EQ(slots[0].continuous, 0);
    EXPECT_EQ(slots[2].continuous, 0);

    // 0x00C8 is 200, which matches slots[2]. High nibble 1 writes continuous 0.
    EXPECT_EQ(format(Family::M72, 6, 0x12, 0x00, 0xC8), text(124)) << "time 200 picks slot 3";
    EXPECT_EQ(slots[2].continuous, 0) << "high nibble exactly 1 means not continuous";
    EXPECT_EQ(format(Family::M72, 6, 0x12, 0x00, 0x64), text(123));
    EXPECT_EQ(slots[1].continuous, 0) << "rendering reloads the flag both ways";

    // 0x012C is 300, and no slot pairs first field 2 with time 300, so the text is empty.
    EXPECT_EQ(format(Family::M72, 6, 0x92, 0x01, 0x2C), "") << "no slot has count 2 and time 300";
    EXPECT_EQ(slots[1].time, 100) << "M72 never changes a slot's time";
    EXPECT_EQ(format(Family::M72, 6, 0x33, 0x00, 0x64), "") << "no slot has count 3";
}

// On M41 and M43 only the low nibble is matched, against the first slot with that value. That slot
// then takes the time p2:p3, so 0x012C writes 300 into slots[1] and leaves slots[2] alone.
TEST_F(AssignmentTextTest, M41AndM43FireKeyMatchCountOnlyAndTakeTheTime) {
    for (Family f : {Family::M41, Family::M43}) {
        slots = {FireSlot{1, 100, 0}, FireSlot{2, 100, 0}, FireSlot{2, 200, 0}};
        EXPECT_EQ(format(f, 6, 0x92, 0x01, 0x2C), text(123)) << familyName(f);
        EXPECT_EQ(slots[1].time, 300) << familyName(f) << ": the matching slot takes the time";
        EXPECT_EQ(slots[2].time, 200) << familyName(f) << ": later slots are untouched";
        EXPECT_EQ(slots[1].continuous, 1) << familyName(f);

        // A zero time gives an empty text, yet both slots whose first field is 2 end with time 0.
        EXPECT_EQ(format(f, 6, 0x82, 0x00, 0x00), "") << familyName(f) << ": a zero time matches nothing";
        EXPECT_EQ(slots[1].time, 0) << familyName(f);
        EXPECT_EQ(slots[2].time, 0) << familyName(f);
    }
}

TEST_F(AssignmentTextTest, ContinuousFlagRuleDiffersOnM43) {
    struct FlagCase {
        int p1;
        int m72m41, m43;
    };
    // p1 low nibble 2 (count 3); the high nibble decides.
    const FlagCase cases[] = {{0x12, 0, 0}, {0x92, 1, 1}, {0x02, 1, 0},
                              {0x22, 1, 0}, {0x82, 1, 1}, {0x52, 1, 0}};
    for (const FlagCase& c : cases) {
        for (Family f : kFourByte) {
            slots = {FireSlot{2, 50, 0}, FireSlot{}, FireSlot{}};
            // Seeding 7 shows that the flag is overwritten with 0 or 1, not left as it was.
            slots[0].continuous = 7;
            // ASSERT confirms slots[0] matched (text 122) before its flag is judged.
            ASSERT_EQ(format(f, 6, c.p1, 0, 50), text(122)) << familyName(f);
            EXPECT_EQ(slots[0].continuous, f == Family::M43 ? c.m43 : c.m72m41)
                << familyName(f) << " p1=0x" << std::hex << c.p1;
        }
    }
}

TEST_F(AssignmentTextTest, FireKeyWithoutSlotsShowsNothing) {
    // With no slots to search, kind 6 has nothing to match and shows nothing.
    ctx.fireSlots = nullptr;
    EXPECT_EQ(format(Family::M72, 6, 0x92, 0, 100), "");
}

// Kind 16 on four-byte families looks up p1:p2 as a 16-bit macro index. M72's 0x1102 has no name,
// so it shows nothing. A null lookup also gives an empty text.
TEST_F(AssignmentTextTest, MacroOfTheFourByteFormShowsItsDeviceListName) {
    names.names = {{0x0102, "Reload"}, {3, "Jump"}};
    EXPECT_EQ(format(Family::M72, 16, 0x01 + 0x10, 0x02, 0), "");
    EXPECT_EQ(format(Family::M41, 16, 0x01, 0x02, 0), "Reload");
    EXPECT_EQ(format(Family::M43, 16, 0x00, 0x03, 0), "Jump");
    EXPECT_EQ(format(Family::M43, 16, 0x00, 0x04, 0), "") << "no macro under index 4";
    ctx.macroNames = nullptr;
    EXPECT_EQ(format(Family::M43, 16, 0x00, 0x03, 0), "");
}

// Each family has its own built-in values: any index with p1 0x30 and index 0x0130 or 0x0110 on
// M72, 0x0710 or 0x0122 on M41, and 0x06A0 on M43. These show text 130. The names map holds Hidden
// under them to prove the lookup is never consulted, which asked.empty() confirms.
TEST_F(AssignmentTextTest, BuiltInLeftClicksShowText130WithoutALookup) {
    names.names = {{0x3000, "Hidden"}, {0x0110, "Hidden"}, {0x0710, "Hidden"},
                   {0x0122, "Hidden"}, {0x06A0, "Hidden"}, {0x0130, "Hidden"}};
    struct ClickCase {
        Family f;
        int p1, p2;
    };
    const ClickCase builtIn[] = {
        {Family::M72, 0x30, 0x00}, {Family::M72, 0x30, 0x77}, {Family::M72, 0x01, 0x30},
        {Family::M72, 0x01, 0x10}, {Family::M41, 0x07, 0x10}, {Family::M41, 0x01, 0x22},
        {Family::M43, 0x06, 0xA0},
    };
    for (const ClickCase& c : builtIn)
        EXPECT_EQ(format(c.f, 16, c.p1, c.p2, 0xFF), text(130))
            << familyName(c.f) << " " << c.p1 << "," << c.p2;
    EXPECT_TRUE(names.asked.empty());
    // Another family's built-in value is an ordinary macro index.
    EXPECT_EQ(format(Family::M41, 16, 0x01, 0x10, 0), "Hidden");
    EXPECT_EQ(format(Family::M43, 16, 0x07, 0x10, 0), "Hidden");
    EXPECT_EQ(format(Family::M41, 16, 0x06, 0xA0, 0), "Hidden");
    EXPECT_EQ(format(Family::M43, 16, 0x01, 0x30, 0), "Hidden");
}

// Three-byte kinds are numbered differently from four-byte ones, for example kind 5 gives 89 here
// but 93 there. Kind 12 carries the preset in p1: 1 to 5 map to 100 to 104, 6 and 7 to 105, 8 and
// 10 to 106, and 0 or 11 to nothing. Kinds 6 and 14 with p2 = 0xF0 give text 97.
TEST_F(AssignmentTextTest, ThreeByteKindsShowTheirTexts) {
    const Case cases[] = {
        {0, 0, 0, 0, 95},    {1, 1, 0, 0, 54},   {1, 16, 0, 0, 78},   {5, 0, 0, 0, 89},
        {7, 0, 0, 0, 90},    {8, 0, 0, 0, 91},   {9, 0, 0, 0, 92},    {10, 0, 0, 0, 93},
        {13, 0, 0, 0, 98},   {15, 0, 0, 0, 96},  {16, 0, 0, 0, 94},   {4, 1, 0, 0, -1},
        {11, 1, 0, 0, -1},   {12, 0, 0, 0, -1},  {12, 1, 0, 0, 100},  {12, 2, 0, 0, 101},
        {12, 5, 0, 0, 104},  {12, 6, 0, 0, 105}, {12, 7, 0, 0, 105},  {12, 8, 0, 0, 106},
        {12, 10, 0, 0, 106}, {12, 11, 0, 0, -1}, {6, 0, 0xF0, 0, 97}, {14, 0, 0xF0, 0, 97},
        {17, 0, 0, 0, -1},
    };
    for (Family f : kThreeByte)
        for (const Case& c : cases)
            EXPECT_EQ(format(f, c.kind, c.p1, c.p2, c.p3), c.text < 0 ? "" : text(c.text))
                << familyName(f) << " (" << c.kind << "," << c.p1 << "," << c.p2 << ")";
}

// Kinds 6 and 14 ask for the name at p1 as a high byte, so p1 = 0x01 asks for 0x0100.
TEST_F(AssignmentTextTest, ThreeByteMacrosShowTheNameAtTheirAddress) {
    names.names = {{0x0100, "Burst"}};
    for (Family f : kThreeByte) {
        EXPECT_EQ(format(f, 6, 0x01, 0x00), "Burst") << familyName(f);
        EXPECT_EQ(format(f, 14, 0x01, 0x00), "Burst") << familyName(f);
        EXPECT_EQ(format(f, 6, 0x02, 0x00), "") << familyName(f) << ": an address the device cannot deliver";
    }
    // Each call asks exactly once, in call order, including the 0x0200 address that has no name.
    EXPECT_EQ(names.asked, (std::vector<uint16_t>{0x0100, 0x0100, 0x0200, 0x0100, 0x0100, 0x0200}));
}

// Kinds 6 and 11 on M20 leave slots[0].continuous at 0 and fireMacroValue at -1.
TEST_F(AssignmentTextTest, ThreeByteFormTouchesNoFireState) {
    slots = {FireSlot{2, 100, 0}, FireSlot{}, FireSlot{}};
    format(Family::M20, 6, 0x92, 0x00, 0x64);
    format(Family::M20, 11, 0x01, 0x00, 0x33);
    EXPECT_EQ(slots[0].continuous, 0);
    EXPECT_EQ(fireMacroValue, -1);
}

TEST_F(AssignmentTextTest, ASwitchOfLanguageChangesEveryText) {
    useLanguage("de", "German", "French");
    EXPECT_EQ(format(Family::M72, 0, 0, 0), "de095");
    EXPECT_EQ(format(Family::M20, 13, 0, 0), "de098");
    ui::TextTable::Global().Clear();
    // With the global text table cleared, a lookup falls back to showing its own id.
    EXPECT_EQ(format(Family::M72, 0, 0, 0), "*095") << "a missing id shows itself";
}

// listValueOf4 packs kind, p1, p2 and p3 from high byte to low: {2, 0x05, 0x1D, 0x1B} gives
// 0x02051D1B, and listValueOf3 drops p3. The unpackers leave position (3) alone. The three-byte
// one zeroes p3, turning 0x3F into 0. assignMouseFunction and assignConsumerUsage split a 16-bit
// value into p1:p2 under kinds 1 and 3.
TEST(KeyAssignmentListValues, RoundTripAndMouseFunctions) {
    KeyAssignment a{2, 0x05, 0x1D, 0x1B, 7};
    EXPECT_EQ(listValueOf4(a), 0x02051D1Bu);
    EXPECT_EQ(listValueOf3(a), 0x02051Du);
    KeyAssignment b{};
    b.position = 3;
    assignFromListValue4(b, 0x0B11013Fu);
    EXPECT_EQ((std::array<int, 5>{b.kind, b.p1, b.p2, b.p3, static_cast<int>(b.position)}),
              (std::array<int, 5>{11, 0x11, 0x01, 0x3F, 3}));
    assignFromListValue3(b, 0x0C0AFFu);
    EXPECT_EQ((std::array<int, 4>{b.kind, b.p1, b.p2, b.p3}), (std::array<int, 4>{12, 0x0A, 0xFF, 0}));
    assignMouseFunction(b, 0x0102);
    EXPECT_EQ((std::array<int, 4>{b.kind, b.p1, b.p2, b.p3}), (std::array<int, 4>{1, 1, 2, 0}));
    assignConsumerUsage(b, 0x0224);
    EXPECT_EQ((std::array<int, 4>{b.kind, b.p1, b.p2, b.p3}), (std::array<int, 4>{3, 2, 0x24, 0}));
}

}  // namespace
