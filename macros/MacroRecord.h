#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileNameCase.h"

// One macro: its display name, the byte stream the device receives, and where the device
// keeps it (-1 when it is not on the device). Lists own their records one by one, so a
// pointer to a record stays valid while the list changes around it.
struct MacroRecord {
    std::string name;  // UTF-8
    std::vector<uint8_t> bytes;
    int32_t deviceIndex = -1;
};

using MacroList = std::vector<std::unique_ptr<MacroRecord>>;

// Orders group file names as Windows tells them apart: "Shooter.hex" and "SHOOTER.hex" are one
// file there, so they are one key here.
struct FileNameLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return platform::fileNameKey(a) < platform::fileNameKey(b);
    }
};

// The macro folder page's groups: group file name ("<group>.hex") -> its macros, in name order
// without regard to case.
using MacroGroupMap = std::map<std::string, MacroList, FileNameLess>;

// One event of a macro as the editors hold it: an event code and its value (see MacroCodec.h).
struct MacroEvent {
    int type = 0;
    int value = 0;
    bool operator==(const MacroEvent&) const = default;
};

// Event codes of encodings A and B.
namespace macro_event {
inline constexpr int kModifierPress = 0x81;
inline constexpr int kModifierRelease = 0x01;
inline constexpr int kKeyPress = 0x82;
inline constexpr int kKeyRelease = 0x02;
inline constexpr int kMove = 0x04;   // encoding A: value = x byte << 8 | y byte
inline constexpr int kMoveX = 0xFB;  // encoding B
inline constexpr int kMoveY = 0xFA;  // encoding B
inline constexpr int kDelay = 0xFE;
inline constexpr int kLoop = 0xFD;
inline constexpr int kEnd = 0xFC;
// Buttons: press 0xA0 | bit, release 0x20 | bit, bit 1 left, 2 right, 4 middle, 8 back, 16 forward.
inline constexpr int kButtonPressLeft = 0xA1;
inline constexpr int kButtonPressRight = 0xA2;
inline constexpr int kButtonPressMiddle = 0xA4;
inline constexpr int kButtonPressBack = 0xA8;
inline constexpr int kButtonPressForward = 0xB0;
}  // namespace macro_event

// Event codes of encoding C (the keyboard's macros).
namespace keyboard_macro_event {
inline constexpr int kKeyPress = 0x81;  // value: key code, modifier keys by their own key codes
inline constexpr int kKeyRelease = 0x01;
inline constexpr int kButtonPress = 0x82;  // value: 1 left, 2 right, 4 middle, 16 XBUTTON1, 8 XBUTTON2
inline constexpr int kButtonRelease = 0x02;
inline constexpr int kMove = 0x03;  // two items in a row, x then y, encode as one event
inline constexpr int kDelay = 0x04;
inline constexpr int kEnd = 0x06;
}  // namespace keyboard_macro_event
