#pragma once
// The calling shapes of the six device libraries. The program binds exports by name and
// calls them through these function types; the simulators in sim/ are checked against the
// same types at compile time, so both sides cannot drift apart.
//
// Every export returns an int: 0 for success, anything else for failure, except the read
// calls (kBlankDevice means the device holds no valid configuration) and the K30 macro
// write (-1 means no further slot).

#include <cstdint>

namespace contract {

using u8 = unsigned char;
using i8 = signed char;

// Result of a device read when the device holds no valid configuration (E_UNEXPECTED).
inline constexpr int kBlankDevice = static_cast<int>(0x8000FFFFu);

// Sizes of the buffers that cross the library boundary.
inline constexpr int kImageSize = 2048;           // every family's configuration image ...
inline constexpr int kDriverImageSize = 40960;    // ... except M20_Driver's
inline constexpr int kK30ProfileImageSize = 216;  // one K30 key profile
inline constexpr int kK30MacroNameSize = 32;      // K30 macro name, UTF-16
inline constexpr int kK30MacroEventSize = 144;    // K30 macro events
inline constexpr int kK30MacroSlots = 6;
inline constexpr int kMacroNameSize = 16;            // M41/M43/M72 macro name written
inline constexpr int kM41M43MacroNameReadSize = 18;  // name buffer filled on read, M41 and M43
inline constexpr int kM41M43MacroDataSize = 256;
inline constexpr int kM72MacroDataSize = 488;
inline constexpr int kM20MacroNameReadSize = 34;  // M20 series: 32 name bytes + terminator
inline constexpr int kM20MacroNameSize = 32;
inline constexpr int kM20MacroEventReadSize = 256;
inline constexpr int kM20MacroEventWriteSize = 224;
inline constexpr int kDriverMacroEventWriteSize = 2016;
inline constexpr int kDriverMacroEventReadSize = 2016;  // a driver macro can be as long as it is written

// The bytes an M20-series macro stream takes: a flag byte, then its length (one byte on the
// M20, a 16-bit big-endian value on the M20_Driver) counting the bytes after that header.
// `head` holds at least the three header bytes.
inline constexpr int m20MacroStreamLength(bool driver, const u8* head) {
    return driver ? (head[1] << 8 | head[2]) + 3 : head[1] + 2;
}
inline constexpr int kFireCommandSize = 24;  // M41, M72 and M20 fire command buffer
inline constexpr int kM43FireCommandSize = 32;
inline constexpr int kLedModeDataSize = 8;     // M41 light-strip mode table
inline constexpr int kStripEntries = 32;       // M41 light-strip entries
inline constexpr int kProductStringSize = 32;  // USB product string, UTF-16

// Callbacks the libraries call, possibly from their own threads.
using StatusCallback = void (*)(int* keyMode, int* level, void* context);
using ResetCallback = void (*)(int* status, void* context);

// Function shapes shared by many exports.
using FnVoid = int();                                          // open-less calls: read, commit, reload
using FnGetInt = int(int*);                                    // scalar read
using FnSetInt = int(int);                                     // scalar write
using FnOpen = int(int vid, int pid);                          // K30, M20
using FnOpenMouse = int(int vid, int pid, int fireMacroFlag);  // M41, M43, M72
using FnOpenDriver = int(int vid, int pid, u8 code0, u8 code1, u8 code2, u8 code3);
using FnReadWithVariant = int(int* variant);  // ReadDeviceData_M41
using FnGetBuffer = int(u8* buffer);          // fixed-size buffer read
using FnSetBuffer = int(const u8* buffer);    // fixed-size buffer write
using FnGetSizedBuffer = int(u8* buffer, int size);
using FnSetSizedBuffer = int(const u8* buffer, int size, int sourceFlag);
using FnWriteConfiguration = int(const u8* image, int sourceFlag);
using FnSetCallback = int(StatusCallback callback, void* context);
using FnSetResetCallback = int(ResetCallback callback, void* context);
using FnGetChangeData = int(int* keyMode, int* level);
using FnGetByAddress = int(int address, u8* buffer, int size);
using FnGetRgb = int(u8* red, u8* green, u8* blue);
using FnSetRgb = int(u8 red, u8 green, u8 blue);
using FnImport = int(const u8* data, int size);

// K30 keyboard.
using FnK30GetProfile = int(int profile, u8* image216);
using FnK30SetProfile = int(int profile, const u8* image216);
using FnK30GetMacro = int(int slot, u8* name32, u8* events144);
using FnK30SetMacro = int(int slot, const u8* name32, const u8* events144);
using FnK30GetLed = int(int profile, u8* type, u8* speed, u8* brightness, u8* sync);
using FnK30SetLed = int(int profile, u8 type, u8 speed, u8 brightness, u8 sync);

// M20 series.
using FnM20GetCpiValue = int(int* code, int level);
using FnM20SetCpiValue = int(int code, int level);
using FnM20GetCpiRgb = int(u8* red, u8* green, u8* blue, int levelFrom1);
using FnM20SetCpiRgb = int(u8 red, u8 green, u8 blue, int levelFrom1);
using FnM20GetFourInts = int(int* a, int* b, int* c, int* d);
using FnM20SetFourInts = int(int a, int b, int c, int d);
using FnM20GetKey = int(int profile, int key, u8* kind, u8* p1, u8* p2);
using FnM20SetKey = int(int profile, int key, u8 kind, u8 p1, u8 p2);
using FnM20GetFireMacro = int(int index, u8* value0, u8* value1, u8* value2);
using FnM20SetFireMacro = int(int index, u8 value0, u8 value1, u8 value2);
using FnM20GetFireYAxis = int(int index, i8* offset);
using FnM20SetFireYAxis = int(int index, i8 offset);
using FnM20GetFireRgb = int(u8* red, u8* green, u8* blue, int index);
using FnM20SetFireRgb = int(u8 red, u8 green, u8 blue, int index);
using FnM20GetFireBuffer = int(int index, u8* buffer, int size);
using FnM20SetFireBuffer = int(int index, const u8* buffer, int size);
using FnM20GetMacro = int(int address, u8* name34, u8* events256);
using FnM20SetMacro = int(int address, const u8* name32, const u8* events);
using FnDriverWriteLed = int(u8 byte0, u8 byte1, u8 byte2, u8 byte3);

// M41, M43 and M72.
using FnGetLevelValue = int(int level, int* code);
using FnSetLevelValue = int(int level, int code);
using FnGetLevelColor = int(int level, u8* red, u8* green, u8* blue);
using FnSetLevelColor = int(int level, u8 red, u8 green, u8 blue);
using FnGetBreathRateM72 = int(int* speed, int* brightness, int rgbFlag);
using FnSetBreathRateM72 = int(int speed, int brightness, int rgbFlag);
using FnGetBreathRateM41 = int(int* speed, int* brightness);
using FnSetBreathRateM41 = int(int speed, int brightness);
using FnGetBreathRateM43 = int(int* speed);
using FnSetBreathRateM43 = int(int speed);
using FnGetKeyRecord = int(int profileFrom1, int positionFrom1, u8* b0, u8* b1, u8* b2, u8* b3);
using FnSetKeyRecord = int(int profileFrom1, int positionFrom1, u8 b0, u8 b1, u8 b2, u8 b3);
using FnGetMacroData = int(int position, u8* name, u8* data, int* deviceIndex, int* length);
using FnSetMacroData = int(int index, const u8* name16, const u8* data, int length);
using FnSetMacroName = int(int deviceIndex, const u8* name16);
using FnCheckMacroLength = int(int position, int newLength);
using FnGetFireKey = int(int slot, int* countCode, int* time);
using FnSetFireKey = int(int slot, int countCode, int time);
using FnGetFireMacro = int(int index, u8* commands, i8* xCorrection, i8* yCorrection, int* red, int* green,
                           int* blue);
using FnSetFireMacro = int(int index, const u8* commands, i8 xCorrection, i8 yCorrection, int red, int green,
                           int blue);
using FnGetStripEntry = int(int index, u8* a, u8* b, u8* c);
using FnSetStripEntry = int(int index, u8 a, u8 b, u8 c);
using FnGetVoiceControl = int(u8* level, u8* voiceEnable, u8* testEnable);
using FnSetVoiceControl = int(u8 level, u8 voiceEnable, u8 testEnable);
using FnGetComboKey = int(int record, u8* b0, u8* b1, u8* b2, u8* b3);
using FnSetComboKey = int(int record, u8 b0, u8 b1, u8 b2, u8 b3);

}  // namespace contract
