#pragma once
// Plain records that the wrapper operations of DLLFunctionManager move between a family's
// settings store and its library. They hold exactly what crosses the library boundary.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One sensitivity level: colour and slider code.
struct DpiLevel {
    int red = 0;
    int green = 0;
    int blue = 0;
    int code = 0;
};

// Levels of an M41, M43 or M72 mouse: current level (1-based), level count, the levels.
struct LevelTable {
    int currentLevel = 0;
    int levelCount = 0;
    std::vector<DpiLevel> levels;
};

// Levels of the M20 series: count, current level counted from 0, and all seven levels.
struct M20LevelTable {
    int levelCount = 0;
    int currentLevel = 0;
    std::array<DpiLevel, 7> levels{};
};

// Four-byte key record (M41, M43, M72) and three-byte record (M20 series).
using KeyBytes = std::array<uint8_t, 4>;
using KeyBytes3 = std::array<uint8_t, 3>;

// A macro as a mouse library stores it.
struct DeviceMacro {
    std::u16string name;
    std::vector<uint8_t> data;
    int deviceIndex = -1;
};

// A K30 macro slot: name as the library returns it and the 144 event bytes.
struct K30Macro {
    std::u16string name;
    std::array<uint8_t, 144> events{};
};

// Lighting fields of the M20 (lighting group).
struct M20Lighting {
    int ledOff = 0;
    int brightness = 0;
    int mode = 0;
    int speed = 0;
    std::array<int, 4> specialKeys{};  // B4CPI, LCPI, FireFn, SaveKey
};

// One M20 fire buffer as the four fire reads deliver it.
struct M20FireBuffer {
    std::array<uint8_t, 3> macroValues{};
    uint8_t red = 0, green = 0, blue = 0;
    int8_t yAxisOffset = 0;
    std::array<uint8_t, 24> commands{};
};

// One fire macro buffer of the M41, M43 and M72 (24 command bytes; 32 on the M43).
struct FireMacroBuffer {
    int8_t xCorrection = 0;
    int8_t yCorrection = 0;
    int red = 0, green = 0, blue = 0;
    std::array<uint8_t, 32> commands{};
};

// Breathing lighting of the M41, M43 and M72 (brightness unused on the M43).
struct BreathLighting {
    int mode = 0;
    int speed = 0;
    int brightness = 0;
};

// The M41 light strip as the breathing-lighting read of the M41 also delivers it.
struct M41Strip {
    std::array<std::array<uint8_t, 3>, 32> entries{};  // all 0 where a read failed
    int power = 0;
};
