#pragma once
// Where each family's settings live in its memory image. sim/README.md draws the same maps.
// Every image starts with the four bytes 'T' 'V' 'S' <family id>; an image without them is
// a blank device (the read call answers E_UNEXPECTED) and is refused as a configuration.

#include <cstdint>

namespace sim::layout {

inline constexpr int kMagicSize = 4;
inline constexpr uint8_t kMagic[3] = {'T', 'V', 'S'};

// K30 keyboard, 2048 bytes. Profile images sit where the default-data file keeps them.
namespace k30 {
inline constexpr int kImageSize = 2048;
inline constexpr int kCurrentProfile = 8;
inline constexpr int kLed = 16;  // 2 profiles x 4 bytes: type, speed, brightness, sync
inline constexpr int kProfile0 = 80;
inline constexpr int kProfileStride = 224;  // profile 1 at 304
inline constexpr int kProfileSize = 216;
inline constexpr int kMacros = 528;  // 6 slots x (32 name bytes big-endian + 144 event bytes)
inline constexpr int kMacroSlotSize = 176;
inline constexpr int kMacroSlots = 6;
}  // namespace k30

// M20 and M20_Driver: one map, the driver image is longer (its macro memory is).
namespace m20 {
inline constexpr int kImageSize = 2048;
inline constexpr int kDriverImageSize = 40960;
inline constexpr int kKeyMode = 8;
inline constexpr int kLevelCount = 9;
inline constexpr int kCurrentLevel = 10;
inline constexpr int kFireCount = 11;
inline constexpr int kFireTime = 12;
inline constexpr int kLedOff = 13;
inline constexpr int kBrightness = 14;
inline constexpr int kLedMode = 15;
inline constexpr int kLedSpeed = 16;
inline constexpr int kSpecialKeys = 17;  // B4CPI, LCPI, FireFn, SaveKey
inline constexpr int kPressTypes = 21;   // middle, sensitivity, gun
inline constexpr int kLedType = 24;
inline constexpr int kMcuLedCount = 25;
inline constexpr int kRbMode = 26;
inline constexpr int kMcuLedSource = 27;
inline constexpr int kSensorOrientation = 28;
inline constexpr int kKeyCount = 29;
inline constexpr int kVid = 32;  // u16 little-endian
inline constexpr int kPid = 34;
inline constexpr int kLevels = 40;  // 7 x (code u16, red, green, blue)
inline constexpr int kLevelSize = 5;
inline constexpr int kDriverCode = 160;   // M20_Driver: the four bytes of the lighting record
inline constexpr int kMacroMemory = 256;  // macros by byte address (address = image offset)
inline constexpr int kMacroMemoryEnd = 1536;
inline constexpr int kDriverMacroMemoryEnd = 40704;
inline constexpr int kFireBuffers = 1536;   // M20: 10 x 32 bytes
inline constexpr int kFireBufferSize = 32;  // y offset, r, g, b, 3 macro values, pad, 24 commands
inline constexpr int kFireBufferCount = 10;
inline constexpr int kKeys = 1856;  // M20: 2 profiles x 32 keys x 3 bytes
inline constexpr int kDriverKeys = 40704;
inline constexpr int kMaxKeys = 32;
inline constexpr int kMacroHeadSize = 32;  // the name in front of a macro's bytes
}  // namespace m20

// M41, M43 and M72, 2048 bytes.
namespace mouse {
inline constexpr int kImageSize = 2048;
inline constexpr int kKeyMode = 8;
inline constexpr int kReportRate = 9;
inline constexpr int kLevelCount = 10;
inline constexpr int kCurrentLevel = 11;  // 1-based
inline constexpr int kLedMode = 12;
inline constexpr int kLedSpeed = 13;
inline constexpr int kLedBrightness = 14;
inline constexpr int kLedRgbFlag = 15;
inline constexpr int kRandomTime = 16;    // M72
inline constexpr int kLedPower = 17;      // M41
inline constexpr int kVoiceControl = 18;  // M41: level, voice, test
inline constexpr int kSensorRotation = 21;
inline constexpr int kUserColor = 96;      // 3 bytes
inline constexpr int kLedModeData = 24;    // M41: 8 bytes
inline constexpr int kFireSlots = 32;      // 3 x (count code i16, time u16)
inline constexpr int kComboKeys = 44;      // M72: records 1..4 x 4 bytes
inline constexpr int kVid = 60;            // u16
inline constexpr int kPid = 62;            // u16
inline constexpr int kProductString = 64;  // 32 bytes UTF-16
inline constexpr int kLevels = 100;        // 7 x (code u16, red, green, blue)
inline constexpr int kLevelSize = 5;
inline constexpr int kStrip = 160;  // M41: 32 x 3 bytes
inline constexpr int kKeys = 256;   // 3 profiles x 24 keys x 4 bytes
inline constexpr int kMaxKeys = 24;
inline constexpr int kFireMacros = 544;  // 10 x 40: x, y, r, g, b, pad x3, 32 command bytes
inline constexpr int kFireMacroSize = 40;
inline constexpr int kFireMacroCount = 10;
inline constexpr int kMacroCount = 944;  // u8: entries in the macro table
inline constexpr int kMacroTable = 946;  // packed entries: 16 name bytes, u16 length, data
inline constexpr int kMacroTableEnd = 2048;
inline constexpr int kMacroEntryHead = 18;
}  // namespace mouse

}  // namespace sim::layout
