/*
 * Converts the shared pointer record between its 1..11 levels and the system's values, and reads
 * and writes it through a PointerSystem. Reading takes precision and speed from the live settings,
 * and the double-click time and wheel lines from the user's registry text. Applying writes the
 * registry first and then the live settings from the same derived values. Reset restores the
 * record's defaults and applies them.
 */
#include "settings/PointerSettings.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kMouseKey = "Control Panel\\Mouse";
constexpr const char* kDesktopKey = "Control Panel\\Desktop";

int levelIndex(int level) {
    // Levels outside 1..11 clamp: 0 uses index 0, 15 uses index 10.
    return std::clamp(level, 1, 11) - 1;
}

// The registry keeps these numbers as text; read them the way the system does: leading
// blanks, an optional sign, digits, and whatever follows ignored (no digits reads as 0).
// The values are 32-bit: the system itself may store the page-scroll marker of
// WheelScrollLines as the unsigned 4294967295, which means -1.
int parseLeadingInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    constexpr long long kLimit = 0xFFFFFFFFLL;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(kLimit, value * 10 + (text[i] - '0'));
    if (negative)
        value = -value;
    if (value > 0x7FFFFFFFLL)
        value -= 0x100000000LL;  // the unsigned form of a negative value
    return static_cast<int>(std::max(value, -0x80000000LL));
}

}  // namespace

PointerSettings& pointerSettings() {
    static PointerSettings settings;
    return settings;
}

int pointerSpeedOfLevel(int level) {
    return kPointerSpeedByLevel[levelIndex(level)];
}

int doubleClickTimeOfLevel(int level) {
    return kDoubleClickTimeByLevel[levelIndex(level)];
}

std::optional<int> speedLevelOfPointerSpeed(int speed) {
    if (speed < 0 || speed > 20)
        return std::nullopt;
    // Speed 10 gives level 6 and 20 gives 11; an odd speed shares the level below it, so 5 gives
    // 3.
    return speed / 2 + 1;
}

int doubleClickLevelOfTime(int milliseconds) {
    // The first level whose time is at or below the given time: 500 ms gives level 7 (480), 900 or
    // more gives 1, and anything under 270 gives 11.
    for (int level = 1; level <= 10; ++level)
        if (milliseconds >= kDoubleClickTimeByLevel[level - 1])
            return level;
    return 11;
}

void ReadPointerSettings(PointerSettings& s, platform::PointerSystem& system) {
    if (auto mouse = system.mouseThresholds())
        s.precision = ((*mouse)[0] != 0 || (*mouse)[1] != 0 || (*mouse)[2] != 0) ? 1 : 0;
    if (auto speed = system.mouseSpeed())
        if (auto level = speedLevelOfPointerSpeed(*speed))
            s.speedLevel = *level;
    // These two start from 6 on every read, while precision and speed keep their earlier values
    // when they cannot be read.
    s.doubleClickLevel = 6;
    s.scrollLines = 6;
    if (auto key = system.openUserKey(kMouseKey, false))
        if (auto time = key->readText("DoubleClickSpeed"))
            s.doubleClickLevel = doubleClickLevelOfTime(parseLeadingInt(*time));
    auto desktop = system.openUserKey(kDesktopKey, false);
    // Without the desktop key, scrollLines stays 6 and oneScreen keeps its earlier value.
    if (!desktop)
        return;
    if (auto lines = desktop->readText("WheelScrollLines")) {
        int n = parseLeadingInt(*lines);
        // A stored 0 reads as 3 lines.
        s.scrollLines = n == 0 ? 3 : n;
    }
    s.oneScreen = s.scrollLines == -1 ? 1 : 0;
}

void ApplyPointerSettings(const PointerSettings& s, platform::PointerSystem& system) {
    const bool precise = s.precision == 1;
    const int speed = pointerSpeedOfLevel(s.speedLevel);
    const int doubleClick = doubleClickTimeOfLevel(s.doubleClickLevel);
    // -1 is the page-scroll marker that ReadPointerSettings turns back into oneScreen.
    const int wheelLines = s.oneScreen == 1 ? -1 : s.scrollLines;
    if (auto key = system.openUserKey(kMouseKey, true)) {
        // In the registry, MouseSpeed holds the precision flag and MouseSensitivity the pointer
        // speed.
        key->writeText("MouseSpeed", precise ? "1" : "0");
        key->writeText("MouseThreshold1", precise ? "6" : "0");
        key->writeText("MouseThreshold2", precise ? "10" : "0");
        key->writeText("DoubleClickSpeed", std::to_string(doubleClick));
        key->writeText("MouseSensitivity", std::to_string(speed));
    }
    if (auto key = system.openUserKey(kDesktopKey, true))
        key->writeText("WheelScrollLines", std::to_string(wheelLines));
    system.setMouseSpeed(speed);
    // The live thresholds carry the same 6 and 10 as the registry, with the registry's MouseSpeed
    // flag as the third value.
    system.setMouseThresholds(precise ? std::array<int, 3>{6, 10, 1} : std::array<int, 3>{0, 0, 0});
    system.setDoubleClickTime(doubleClick);
    system.setWheelScrollLines(wheelLines);
}

void ResetPointerSettings(PointerSettings& s, platform::PointerSystem& system) {
    s = PointerSettings{};
    ApplyPointerSettings(s, system);
}
