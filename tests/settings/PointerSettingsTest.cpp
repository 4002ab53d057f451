/*
 * Checks how pointer settings move between the levels the program shows and the values of a fake
 * pointer system, which keeps registry keys as maps of name to text beside live fields for speed,
 * thresholds, double-click time and wheel lines. ReadPointerSettings fills a PointerSettings from
 * the fake, ApplyPointerSettings writes it back both as registry text and as live changes, and
 * ResetPointerSettings applies fixed defaults. Each test sets one side, runs one of these calls
 * and compares the other side, and a read after an apply must give back the same levels.
 */
#include <gtest/gtest.h>

#include "platform/fake/FakePointerSystem.h"
#include "settings/PointerSettings.h"

namespace {

using platform::FakePointerSystem;

// Each test gets a fresh fake system and a default settings record, so nothing carries over
// between tests.
class PointerSettingsTest : public ::testing::Test {
protected:
    FakePointerSystem system;
    PointerSettings settings;

    // The map's operator[] creates an empty key when none exists, so an untouched key reads as an
    // empty map rather than failing.
    std::map<std::string, std::string>& mouseKey() { return system.registry["Control Panel\\Mouse"]; }
    std::map<std::string, std::string>& desktopKey() { return system.registry["Control Panel\\Desktop"]; }
};

TEST_F(PointerSettingsTest, SpeedReadsAsLevelAndLevelWritesSpeed) {
    // Pairs of system speed and the level it reads as: an odd speed between two table entries
    // takes the lower level, so 19 reads as 10 and only 20 reaches 11, while 0 still reads as 1.
    const std::pair<int, int> speeds[] = {{0, 1},  {1, 1},   {2, 2},   {3, 2},
                                          {10, 6}, {18, 10}, {19, 10}, {20, 11}};
    for (auto [speed, level] : speeds) {
        // The level is set to 3 before each read, so a read that skipped the value would show 3
        // instead of the expected level.
        settings.speedLevel = 3;
        system.speed = speed;
        ReadPointerSettings(settings, system);
        EXPECT_EQ(settings.speedLevel, level) << "system speed " << speed;
    }
    // Speeds outside 0 to 20 are refused on read, and the expected level stays at the 3 set just
    // before.
    for (int bad : {21, -1}) {
        settings.speedLevel = 3;
        system.speed = bad;
        ReadPointerSettings(settings, system);
        EXPECT_EQ(settings.speedLevel, 3) << "speed " << bad << " leaves the level unchanged";
    }
    // Level 6 applies as speed 10, both in the registry text and in the live value.
    settings.speedLevel = 6;
    ApplyPointerSettings(settings, system);
    EXPECT_EQ(mouseKey()["MouseSensitivity"], "10");
    EXPECT_EQ(system.speed, 10);
}

TEST_F(PointerSettingsTest, LevelTablesAsListed) {
    // Level n applies speeds[n-1] and times[n-1]; the times fall by 70 ms per level from 900 to
    // 200, so a higher level means a shorter double-click time.
    const int speeds[] = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20};
    const int times[] = {900, 830, 760, 690, 620, 550, 480, 410, 340, 270, 200};
    for (int level = 1; level <= 11; ++level) {
        settings.speedLevel = level;
        settings.doubleClickLevel = level;
        ApplyPointerSettings(settings, system);
        EXPECT_EQ(mouseKey()["MouseSensitivity"], std::to_string(speeds[level - 1])) << "level " << level;
        EXPECT_EQ(mouseKey()["DoubleClickSpeed"], std::to_string(times[level - 1])) << "level " << level;
        EXPECT_EQ(system.doubleClickTime, times[level - 1]);
        // Reading back the system gives the same levels.
        PointerSettings back;
        ReadPointerSettings(back, system);
        EXPECT_EQ(back.speedLevel, level);
        EXPECT_EQ(back.doubleClickLevel, level);
    }
}

TEST_F(PointerSettingsTest, DoubleClickSpeedThresholds) {
    // A stored time reads as the first level whose table time it reaches: 500 lies between 550
    // (level 6) and 480 (level 7) and reads as 7, and 899 misses 900 and reads as 2. Text without
    // leading digits reads like 0 as level 11, "620ms" and " 760" read by their number, and a
    // negative time also reads as 11.
    const std::pair<const char*, int> cases[] = {
        {"500", 7},  {"480", 7},  {"479", 8}, {"900", 1},  {"5000", 1},  {"899", 2},  {"550", 6},
        {"270", 10}, {"269", 11}, {"0", 11},  {"abc", 11}, {"620ms", 5}, {" 760", 3}, {"-5", 11}};
    for (auto [text, level] : cases) {
        mouseKey()["DoubleClickSpeed"] = text;
        ReadPointerSettings(settings, system);
        EXPECT_EQ(settings.doubleClickLevel, level) << "DoubleClickSpeed \"" << text << "\"";
    }
    settings.doubleClickLevel = 7;
    ApplyPointerSettings(settings, system);
    EXPECT_EQ(mouseKey()["DoubleClickSpeed"], "480");
    mouseKey().erase("DoubleClickSpeed");
    settings.doubleClickLevel = 2;
    ReadPointerSettings(settings, system);
    EXPECT_EQ(settings.doubleClickLevel, 6) << "a missing value reads as the default level";
}

TEST_F(PointerSettingsTest, WheelScrollLines) {
    struct Case {
        const char* text;
        int lines;
        int oneScreen;
    };
    // Only -1 turns on oneScreen; 0 and unreadable text fall back to 3 lines, 4294967295 reads
    // like -1 and 4294967294 like -2, and 99999999999, beyond any 32-bit value, reads like -1.
    const Case cases[] = {{"-1", -1, 1},         {"0", 3, 0},           {"9", 9, 0},           {"x", 3, 0},
                          {"4294967295", -1, 1}, {"4294967294", -2, 0}, {"99999999999", -1, 1}};
    for (const Case& c : cases) {
        desktopKey()["WheelScrollLines"] = c.text;
        ReadPointerSettings(settings, system);
        EXPECT_EQ(settings.scrollLines, c.lines) << c.text;
        EXPECT_EQ(settings.oneScreen, c.oneScreen) << c.text;
    }
    // A missing value reads as 6 lines, unlike the 3 that 0 or unreadable text gives.
    desktopKey().erase("WheelScrollLines");
    ReadPointerSettings(settings, system);
    EXPECT_EQ(settings.scrollLines, 6);
    EXPECT_EQ(settings.oneScreen, 0);

    // oneScreen takes precedence over scrollLines on apply and is written as -1.
    settings.oneScreen = 1;
    ApplyPointerSettings(settings, system);
    EXPECT_EQ(desktopKey()["WheelScrollLines"], "-1");
    EXPECT_EQ(system.wheelScrollLines, -1);
    settings.oneScreen = 0;
    settings.scrollLines = 4;
    ApplyPointerSettings(settings, system);
    EXPECT_EQ(desktopKey()["WheelScrollLines"], "4");
}

TEST_F(PointerSettingsTest, PrecisionReadsFromAnyThresholdAndWritesAllThree) {
    // Any nonzero value among the three thresholds reads as precision on; applying on writes 6, 10
    // and 1, with the third value going to MouseSpeed.
    const std::pair<std::array<int, 3>, int> cases[] = {
        {{0, 0, 0}, 0}, {{6, 10, 1}, 1}, {{0, 0, 1}, 1}, {{4, 0, 0}, 1}};
    for (const auto& [values, precision] : cases) {
        system.thresholds = values;
        ReadPointerSettings(settings, system);
        EXPECT_EQ(settings.precision, precision);
    }
    settings.precision = 1;
    ApplyPointerSettings(settings, system);
    EXPECT_EQ(mouseKey()["MouseSpeed"], "1");
    EXPECT_EQ(mouseKey()["MouseThreshold1"], "6");
    EXPECT_EQ(mouseKey()["MouseThreshold2"], "10");
    EXPECT_EQ(system.thresholds, (std::array<int, 3>{6, 10, 1}));
    settings.precision = 0;
    ApplyPointerSettings(settings, system);
    EXPECT_EQ(mouseKey()["MouseSpeed"], "0");
    EXPECT_EQ(mouseKey()["MouseThreshold1"], "0");
    EXPECT_EQ(mouseKey()["MouseThreshold2"], "0");
    EXPECT_EQ(system.thresholds, (std::array<int, 3>{0, 0, 0}));
}

TEST_F(PointerSettingsTest, ResetGivesPrecisionOffSpeed10And550msAnd6Lines) {
    // The record starts away from every default, so each expected value below shows a change made
    // by the reset.
    settings = {1, 1, 11, 2, -1};
    system.liveChanges.clear();
    ResetPointerSettings(settings, system);
    EXPECT_EQ(settings.precision, 0);
    EXPECT_EQ(settings.oneScreen, 0);
    EXPECT_EQ(settings.speedLevel, 6);
    EXPECT_EQ(settings.doubleClickLevel, 6);
    EXPECT_EQ(settings.scrollLines, 6);
    // The live changes come in a fixed order, one per setting, and the mouse key then holds
    // exactly these five names, so the reset writes nothing else there.
    EXPECT_EQ(system.liveChanges,
              (std::vector<std::string>{"speed 10", "mouse 0,0,0", "doubleclick 550", "wheel 6"}));
    EXPECT_EQ(mouseKey(), (std::map<std::string, std::string>{{"DoubleClickSpeed", "550"},
                                                              {"MouseSensitivity", "10"},
                                                              {"MouseSpeed", "0"},
                                                              {"MouseThreshold1", "0"},
                                                              {"MouseThreshold2", "0"}}));
    EXPECT_EQ(desktopKey()["WheelScrollLines"], "6");
}

TEST_F(PointerSettingsTest, KeysThatDoNotOpenAreSkippedButLiveSettingsApply) {
    // Both registry keys refuse to open: apply still makes all four live changes but writes no
    // text.
    system.unopenableKeys = {"Control Panel\\Mouse", "Control Panel\\Desktop"};
    settings.speedLevel = 11;
    ApplyPointerSettings(settings, system);
    EXPECT_EQ(system.speed, 20);
    EXPECT_EQ(system.liveChanges.size(), 4u);
    EXPECT_TRUE(mouseKey().empty());
    EXPECT_TRUE(desktopKey().empty());

    // Reading: the defaults stand, and a missing desktop key stops before the wheel.
    settings = {0, 1, 2, 2, -1};
    ReadPointerSettings(settings, system);
    EXPECT_EQ(settings.doubleClickLevel, 6);
    EXPECT_EQ(settings.scrollLines, 6);
    // Level 11 here comes from the live speed 20 that the apply set, since no registry text
    // exists.
    EXPECT_EQ(settings.speedLevel, 11);
}

TEST_F(PointerSettingsTest, LevelsOutsideTheRangeApplyTheNearestEnd) {
    // Level 0 applies as level 1's speed and level 40 as level 11's time, so nothing outside the
    // tables reaches the system.
    settings.speedLevel = 0;
    settings.doubleClickLevel = 40;
    ApplyPointerSettings(settings, system);
    EXPECT_EQ(system.speed, 1);
    EXPECT_EQ(system.doubleClickTime, 200);
}

TEST(PointerSettingsRecord, OneRecordForTheProcess) {
    // pointerSettings returns the same object on every call.
    EXPECT_EQ(&pointerSettings(), &pointerSettings());
}

}  // namespace
