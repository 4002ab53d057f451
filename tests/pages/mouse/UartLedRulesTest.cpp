// The light-strip entry bytes and the effect rule texts, without a window.
#include <gtest/gtest.h>

#include <memory>

#include "pages/mouse/UartLedRules.h"
#include "sessions/mouse/StripEntry.h"

namespace {

// Every entry starts as 0xFF, so a setter that cleared a bit it does not own would show up as a 0
// in the expected byte.
TEST(StripEntryTest, FieldsChangeOnlyTheirOwnBits) {
    StripBytes e{0xFF, 0xFF, 0xFF};
    strip::setDirection(e, 2);
    strip::setSpeed(e, 5);
    // Trace: direction 2 is 010 in bits 0-2, speed 5 is stored as 7 − 5 = 2, so bits 4-6 are 010,
    // and bits 3 and 7 stay 1 from 0xFF, giving 1010'1010.
    EXPECT_EQ(e[0], 0b1010'1010) << "direction in bits 0-2, 7 - speed in bits 4-6, bits 3 and 7 kept";
    EXPECT_EQ(strip::direction(e), 2);
    EXPECT_EQ(strip::speed(e), 5);
    strip::setTransitionColour(e, 1);
    strip::setBackgroundColour(e, 6);
    strip::setColoursInUse(e, false);
    EXPECT_EQ(e[1], 0b1110'0001);
    strip::setDirectionLoops(e, 32);
    strip::setColourLoops(e, 1);
    EXPECT_EQ(e[2], 0b1111'1000);
    EXPECT_EQ(strip::directionLoops(e), 32);
    EXPECT_EQ(strip::colourLoops(e), 1);
    // 40 is more than the direction-loop bits hold and 0 is below the smallest colour-loop count,
    // so both setters clamp and the reads give back 32 and 1.
    strip::setDirectionLoops(e, 40);
    strip::setColourLoops(e, 0);
    EXPECT_EQ(strip::directionLoops(e), 32) << "counts are clamped to what the bits hold";
    EXPECT_EQ(strip::colourLoops(e), 1);
}

TEST(StripEntryTest, SteppedLevelsShowAndReadBackStably) {
    // The cases sit on both sides of each step edge: 0 alone is level 0, 1 to 64 is level 1, 65
    // and 128 are level 2, 192 is level 3, and 200 and 255 are level 4.
    const struct {
        uint8_t byte;
        int level;
    } cases[] = {{0, 0}, {1, 1}, {63, 1}, {64, 1}, {65, 2}, {128, 2}, {192, 3}, {200, 4}, {255, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(strip::byteToLevel(c.byte), c.level) << "byte " << int(c.byte);
    // levelToByte must give a byte inside its own step, so a level that is shown and picked again
    // does not drift up or down.
    for (int level = 0; level <= strip::kMaxStepLevel; ++level)
        EXPECT_EQ(strip::byteToLevel(strip::levelToByte(level)), level)
            << "a shown level picked again unchanged stays level " << level;
    EXPECT_EQ(strip::levelToByte(4), 255);

    StripBytes e{0xF8, 0x88, 0x10};
    // Trace: 255 is level 4, so 0xF8 becomes 0xFC; 0 is level 0, so 0x88 keeps its clear low bits;
    // 100 is level 2, so 0x10 becomes 0x12.
    strip::setSteppedColour(e, 255, 0, 100);
    EXPECT_EQ(e, (StripBytes{0xFC, 0x88, 0x12})) << "levels in bits 0-2, the other bits kept";
    // Reading back gives each level's byte, not the byte first given, so level 2 reads as 128
    // rather than 100.
    EXPECT_EQ(strip::steppedColour(e), (std::array<uint8_t, 3>{255, 0, 128}));
}

TEST(StripEntryTest, DpiEntriesFollowTheColour) {
    // Trace: 255 is level 4, so 0x58 becomes 0x5C; 64 is level 1 and 0 is level 0, and these
    // replace all of B's and C's 0x77.
    EXPECT_EQ(strip::dpiStepEntry({0x58, 0x77, 0x77}, 255, 64, 0), (StripBytes{0x5C, 1, 0}))
        << "entry 16: red's level in A's low bits, A's other bits kept; B and C the levels";
    // The free entry takes the three bytes as given, with no step levels.
    EXPECT_EQ(strip::dpiFreeEntry(12, 34, 56), (StripBytes{12, 34, 56}));
}

// Seven groups of three children each, with user data "a", "b", "c".
class StripRuleTest : public testing::Test {
protected:
    // Calling this again, as a test below does, replaces every group with new children, so earlier
    // visibility changes are gone.
    void SetUp() override {
        for (auto& g : owned) {
            g = std::make_unique<ui::CContainerUI>();
            for (const char* name : {"a", "b", "c"}) {
                auto* child = new ui::CControlUI;
                child->SetUserData(name);
                g->Add(child);
            }
        }
        for (size_t i = 0; i < groups.size(); ++i)
            groups[i] = owned[i].get();
    }
    // Concatenates the user data of the visible children in order, so "abc" means all are shown
    // and "" means none.
    std::string shown(size_t group) const {
        std::string out;
        for (int c = 0; c < groups[group]->GetCount(); ++c)
            if (groups[group]->GetItemAt(c)->IsOwnVisible())
                out += groups[group]->GetItemAt(c)->GetUserData();
        return out;
    }
    std::array<std::unique_ptr<ui::CContainerUI>, kStripParameterGroups> owned;
    std::array<ui::CContainerUI*, kStripParameterGroups> groups{};
};

// These texts have six ';', eight ';' and none, while the rule accepted in the next test has
// exactly seven, so the part count alone makes these hide everything.
TEST_F(StripRuleTest, ARuleWithoutSevenPartsHidesEveryParameter) {
    for (const char* text :
         {"all-true;all-true;all-true;all-true;all-true;all-true;",
          "all-true;all-true;all-true;all-true;all-true;all-true;all-true;all-true;", ""}) {
        // Rebuilds the groups so that each text starts from the same state.
        SetUp();
        applyStripEffectRule(parseStripEffectRule(text), groups);
        for (size_t g = 0; g < groups.size(); ++g)
            EXPECT_EQ(shown(g), "") << "rule \"" << text << "\" group " << g;
    }
}

TEST_F(StripRuleTest, SevenPartsShowAndHideByGroupOrByName) {
    groups[2]->GetItemAt(0)->SetVisible(false);  // "a" of group 2 starts hidden
    // Trace for group 2: once spaces are removed, "a, b ," names a and b and "-true." shows them,
    // so the hidden a comes back; "c,-false." hides c, giving "ab". The piece after the seventh
    // ';' has no group and changes nothing.
    applyStripEffectRule(
        parseStripEffectRule(
            "all-true;all-false;a, b ,-true.c,-false.;b,-false.;c,-true.;x-true;all-true;ignored"),
        groups);
    EXPECT_EQ(shown(0), "abc");
    EXPECT_EQ(shown(1), "");
    EXPECT_EQ(shown(2), "ab") << "spaces removed; named children shown or hidden";
    EXPECT_EQ(shown(3), "ac") << "children not named keep their state";
    EXPECT_EQ(shown(4), "abc");
    EXPECT_EQ(shown(5), "abc") << "a piece without its closing '.' names nothing";
    EXPECT_EQ(shown(6), "abc");
}

}  // namespace
