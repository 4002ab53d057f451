#pragma once
// The M20_Driver's level-and-lighting record. The device does not report it, so the program
// keeps it in "DriverTempCPIAndLedData.bin" and opens the device with it as device code.
//
//   byte 0  bits 0-3: current level from 0; bits 4-7 kept when the level count changes,
//           cleared when a level is chosen as current
//   byte 1  bits 0-2: LED mode 1..7; bit 3: lights off; other bits kept
//   byte 2  kept
//   byte 3  the code of the level last chosen as current

#include <filesystem>
#include <system_error>

#include "device/DriverDeviceCode.h"

inline constexpr const char* kDriverRecordFileName = "DriverTempCPIAndLedData.bin";
// Where the record sits in a driver configuration image.
inline constexpr size_t kDriverRecordImageOffset = 160;

namespace driver_record {

inline int currentLevel(const DriverCode& r) {
    return r[0] & 0x0F;
}
// A level chosen as current: byte 0 becomes the level, byte 3 its code.
inline void chooseLevel(DriverCode& r, int level, int code) {
    r[0] = static_cast<uint8_t>(level & 0x0F);
    r[3] = static_cast<uint8_t>(code);
}
// A new level count: the current level becomes the last one; the upper bits stay.
inline void setLevelCount(DriverCode& r, int count) {
    r[0] = static_cast<uint8_t>((r[0] & 0xF0) | ((count - 1) & 0x0F));
}
inline void setLedMode(DriverCode& r, int mode) {
    r[1] = static_cast<uint8_t>((r[1] & ~0x07) | (mode & 0x07));
}
inline void setLightsOff(DriverCode& r, bool off) {
    r[1] = static_cast<uint8_t>(off ? (r[1] | 0x08) : (r[1] & ~0x08));
}

}  // namespace driver_record

// The record from the macro folder's file, else the program folder's, else 01 02 FF 04.
DriverCode loadDriverRecord(const std::filesystem::path& macroFolder,
                            const std::filesystem::path& programFolder);
// Writes the four bytes to the macro folder's file, replacing it atomically.
// False when it could not be written, with the reason in `error` when one is given.
bool saveDriverRecord(const std::filesystem::path& macroFolder, const DriverCode& record,
                      std::error_code* error = nullptr);
