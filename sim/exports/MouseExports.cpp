// The export layer of the M41, M43 and M72 libraries. One source serves the three: the
// build compiles it once per family with SIM_SUFFIX (_M41, _M43, _M72) and the family's
// SIM_FAMILY_* switch; only the few calls whose shape or limits differ look at the switch.

#include <algorithm>
#include <cstring>
#include <vector>

#include "sim/Layouts.h"
#include "sim/Presets.h"
#include "sim/exports/ExportHelpers.h"
#include "sim/exports/MouseFamily.h"
#include "sim/exports/MouseMacroTable.h"

// Appends the family suffix to an export name. With SIM_SUFFIX set to _M41, FN(InitMCUDevice)
// becomes InitMCUDevice_M41.
#define FN(base) SIM_CAT(base, SIM_SUFFIX)
// The suffixed name as a string literal, passed as the call name to device().call and the sim
// helpers.
#define NAME(base) SIM_STR(FN(base))

namespace L = sim::layout::mouse;
using contract::i8;
using contract::u8;
using sim::Access;
using sim::Bytes;
using sim::device;
using sim::kFailure;
using sim::mouse::appendMacro;
using sim::mouse::macroEntries;
using sim::mouse::MacroEntry;
using sim::mouse::macroTableEnd;
using sim::mouse::removeMacro;

namespace {

// Key slots are 4 bytes each, with kMaxKeys slots per profile, and both arguments count from 1.
// Profile 2, position 3 lands at kKeys + (kMaxKeys + 2) * 4. There is no range check here.
int keyOffset(int profileFrom1, int positionFrom1) {
    return L::kKeys + ((profileFrom1 - 1) * L::kMaxKeys + (positionFrom1 - 1)) * 4;
}

// The profile limit depends on the variant through profileCount. Both bounds are inclusive and
// 1-based.
bool validKey(int profileFrom1, int positionFrom1, int variant) {
    return profileFrom1 >= 1 && profileFrom1 <= sim::mouse::profileCount(variant) && positionFrom1 >= 1 &&
           positionFrom1 <= L::kMaxKeys;
}

// Unchecked; both callers test index against fireMacroCount for the current variant first.
int fireMacroOffset(int index) {
    return L::kFireMacros + index * L::kFireMacroSize;
}

}  // namespace

// ---- connection ----
SIM_EXPORT int FN(InitMCUDevice)(int vid, int pid, int /*fireMacroFlag*/) {
    // The third argument is ignored. The result is 0 only when openLocked accepts vid and pid.
    return device().call(NAME(InitMCUDevice), Access::Open,
                         [&](Bytes&) { return device().openLocked(vid, pid) ? 0 : kFailure; });
}

#if defined(SIM_FAMILY_M41)
// A blank device returns kBlankDevice without writing the variant. The variant pointer is
// optional, and null skips it.
SIM_EXPORT int FN(ReadDeviceData)(int* variant) {
    return device().call(NAME(ReadDeviceData), Access::Read, [&](Bytes&) {
        if (device().blankLocked())
            return contract::kBlankDevice;
        if (variant)
            *variant = device().variantLocked();
        return 0;
    });
}
#else
// Same blank check as the M41 form, but without the variant out-parameter.
SIM_EXPORT int FN(ReadDeviceData)() {
    return device().call(NAME(ReadDeviceData), Access::Read,
                         [&](Bytes&) { return device().blankLocked() ? contract::kBlankDevice : 0; });
}
#endif

// The caller's buffer must hold L::kImageSize bytes.
SIM_EXPORT int FN(EEPROM_Save_Configuration)(u8* image) {
    return sim::saveImage(NAME(EEPROM_Save_Configuration), image, L::kImageSize);
}

// Passes sourceFlag through and a fixed true to the shared image writer, with the full image size.
SIM_EXPORT int FN(EEPROM_Write_Configuration)(const u8* image, int sourceFlag) {
    return sim::writeImage(NAME(EEPROM_Write_Configuration), image, L::kImageSize, sourceFlag, true);
}

SIM_EXPORT int FN(Device_Get_Data_By_Addr)(int address, u8* buffer, int size) {
    return sim::getByAddress(NAME(Device_Get_Data_By_Addr), address, buffer, size);
}

// Same behaviour as the other family export of this name. Both pointers are checked before either
// is written.
SIM_EXPORT int FN(Device_Get_Change_Data)(int* keyMode, int* level) {
    return device().call(NAME(Device_Get_Change_Data), Access::Get, [&](Bytes& image) {
        if (!keyMode || !level)
            return kFailure;
        *keyMode = sim::getU8(image, L::kKeyMode);
        *level = sim::getU8(image, L::kCurrentLevel);
        return 0;
    });
}

// The status callback is stored only when a no-op call under Open access returns 0.
SIM_EXPORT int FN(Device_SetCallBack)(contract::StatusCallback callback, void* context) {
    if (device().call(NAME(Device_SetCallBack), Access::Open, [](Bytes&) { return 0; }) != 0)
        return kFailure;
    return device().setStatusCallback(callback, context);
}

// ---- identity ----
SIM_EXPORT int FN(Device_Get_VID)(int* vid) {
    return sim::getWordField(NAME(Device_Get_VID), L::kVid, vid);
}
SIM_EXPORT int FN(Device_Set_VID)(int vid) {
    return sim::setWordField(NAME(Device_Set_VID), L::kVid, vid);
}
SIM_EXPORT int FN(Device_Get_PID)(int* pid) {
    return sim::getWordField(NAME(Device_Get_PID), L::kPid, pid);
}
SIM_EXPORT int FN(Device_Set_PID)(int pid) {
    return sim::setWordField(NAME(Device_Set_PID), L::kPid, pid);
}
// The product string is a fixed block of contract::kProductStringSize bytes, so text must hold
// that many.
SIM_EXPORT int FN(Devcie_Get_USB_Product_String)(u8* text) {
    return sim::getBlock(NAME(Devcie_Get_USB_Product_String), L::kProductString, text,
                         contract::kProductStringSize);
}
SIM_EXPORT int FN(Devcie_Set_USB_Product_String)(const u8* text) {
    return sim::setBlock(NAME(Devcie_Set_USB_Product_String), L::kProductString, text,
                         contract::kProductStringSize);
}

// ---- sensitivity levels ----
SIM_EXPORT int FN(Device_Get_Number_CPI)(int* count) {
    return sim::getByteField(NAME(Device_Get_Number_CPI), L::kLevelCount, count);
}
SIM_EXPORT int FN(Device_Set_Number_CPI)(int count) {
    // The level count is limited to 1 through 7, which matches the seven level records used below.
    return sim::setByteField(NAME(Device_Set_Number_CPI), L::kLevelCount, count, 1, 7);
}
SIM_EXPORT int FN(Device_Get_Current_CPI_Gear)(int* level) {
    return sim::getByteField(NAME(Device_Get_Current_CPI_Gear), L::kCurrentLevel, level);
}
SIM_EXPORT int FN(Device_Set_Current_CPI_Gear)(int level) {
    // The current level byte counts from 1 (1 to 7), while the level arguments of the CPI value
    // and colour exports count from 0 (0 to 6).
    return sim::setByteField(NAME(Device_Set_Current_CPI_Gear), L::kCurrentLevel, level, 1, 7);
}
// Each level record is kLevelSize bytes, with a 16-bit code at +0 and red, green and blue at +2 to
// +4. Level 3 reads its code at kLevels + 3 * kLevelSize.
SIM_EXPORT int FN(Device_Get_CPI_Value)(int level, int* code) {
    return device().call(NAME(Device_Get_CPI_Value), Access::Get, [&](Bytes& image) {
        if (level < 0 || level > 6 || !code)
            return kFailure;
        *code = sim::getU16(image, L::kLevels + level * L::kLevelSize);
        return 0;
    });
}
SIM_EXPORT int FN(Device_Set_CPI_Value)(int level, int code) {
    return device().call(NAME(Device_Set_CPI_Value), Access::Set, [&](Bytes& image) {
        // The code must fit in 16 bits, from 0 to 0xFFFF.
        if (level < 0 || level > 6 || code < 0 || code > 0xFFFF)
            return kFailure;
        sim::setU16(image, L::kLevels + level * L::kLevelSize, code);
        return 0;
    });
}
SIM_EXPORT int FN(Device_Get_CPI_Color)(int level, u8* red, u8* green, u8* blue) {
    // The level is checked outside the lambda so that an invalid level still passes through a
    // named call.
    if (level < 0 || level > 6)
        return device().call(NAME(Device_Get_CPI_Color), Access::Get, [](Bytes&) { return kFailure; });
    return sim::getThreeBytes(NAME(Device_Get_CPI_Color), L::kLevels + level * L::kLevelSize + 2, red, green,
                              blue);
}
SIM_EXPORT int FN(Device_Set_CPI_Color)(int level, u8 red, u8 green, u8 blue) {
    if (level < 0 || level > 6)
        return device().call(NAME(Device_Set_CPI_Color), Access::Set, [](Bytes&) { return kFailure; });
    return sim::setThreeBytes(NAME(Device_Set_CPI_Color), L::kLevels + level * L::kLevelSize + 2, red, green,
                              blue);
}

// ---- lighting ----
SIM_EXPORT int FN(Device_Get_LED_Breath_Mode)(int* mode) {
    return sim::getByteField(NAME(Device_Get_LED_Breath_Mode), L::kLedMode, mode);
}
SIM_EXPORT int FN(Device_Set_LED_Breath_Mode)(int mode) {
    // Any byte value is accepted as a mode.
    return sim::setByteField(NAME(Device_Set_LED_Breath_Mode), L::kLedMode, mode, 0, 255);
}

#if defined(SIM_FAMILY_M72)
SIM_EXPORT int FN(Device_Get_LED_Breath_Rate)(int* speed, int* brightness, int rgbFlag) {
    return device().call(NAME(Device_Get_LED_Breath_Rate), Access::Get, [&](Bytes& image) {
        // rgbFlag must be 0 or 1. Only speed and brightness are read back.
        if (!speed || !brightness || rgbFlag < 0 || rgbFlag > 1)
            return kFailure;
        *speed = sim::getU8(image, L::kLedSpeed);
        *brightness = sim::getU8(image, L::kLedBrightness);
        return 0;
    });
}
SIM_EXPORT int FN(Device_Set_LED_Breath_Rate)(int speed, int brightness, int rgbFlag) {
    return device().call(NAME(Device_Set_LED_Breath_Rate), Access::Set, [&](Bytes& image) {
        // All three values are checked before any byte is written. Brightness is limited to 0 or
        // 1, and rgbFlag is stored at kLedRgbFlag.
        if (speed < 0 || speed > 255 || brightness < 0 || brightness > 1 || rgbFlag < 0 || rgbFlag > 1)
            return kFailure;
        sim::setU8(image, L::kLedSpeed, speed);
        sim::setU8(image, L::kLedBrightness, brightness);
        sim::setU8(image, L::kLedRgbFlag, rgbFlag);
        return 0;
    });
}
#elif defined(SIM_FAMILY_M41)
SIM_EXPORT int FN(Device_Get_LED_Breath_Rate)(int* speed, int* brightness) {
    return device().call(NAME(Device_Get_LED_Breath_Rate), Access::Get, [&](Bytes& image) {
        if (!speed || !brightness)
            return kFailure;
        *speed = sim::getU8(image, L::kLedSpeed);
        *brightness = sim::getU8(image, L::kLedBrightness);
        return 0;
    });
}
SIM_EXPORT int FN(Device_Set_LED_Breath_Rate)(int speed, int brightness) {
    return device().call(NAME(Device_Set_LED_Breath_Rate), Access::Set, [&](Bytes& image) {
        // Same checks as the M72 form, without the rgbFlag byte.
        if (speed < 0 || speed > 255 || brightness < 0 || brightness > 1)
            return kFailure;
        sim::setU8(image, L::kLedSpeed, speed);
        sim::setU8(image, L::kLedBrightness, brightness);
        return 0;
    });
}
#else
// In M43 builds the breath rate is a single speed byte with any value from 0 to 255.
SIM_EXPORT int FN(Device_Get_LED_Breath_Rate)(int* speed) {
    return sim::getByteField(NAME(Device_Get_LED_Breath_Rate), L::kLedSpeed, speed);
}
SIM_EXPORT int FN(Device_Set_LED_Breath_Rate)(int speed) {
    return sim::setByteField(NAME(Device_Set_LED_Breath_Rate), L::kLedSpeed, speed, 0, 255);
}
#endif

// The user colour is three consecutive bytes starting at kUserColor.
SIM_EXPORT int FN(Device_Get_User_Color)(u8* red, u8* green, u8* blue) {
    return sim::getThreeBytes(NAME(Device_Get_User_Color), L::kUserColor, red, green, blue);
}
SIM_EXPORT int FN(Device_Set_User_Color)(u8 red, u8 green, u8 blue) {
    return sim::setThreeBytes(NAME(Device_Set_User_Color), L::kUserColor, red, green, blue);
}

// ---- report rate and sensor ----
SIM_EXPORT int FN(Devcie_Get_Report_Rate)(int* rate) {
    return sim::getByteField(NAME(Devcie_Get_Report_Rate), L::kReportRate, rate);
}
SIM_EXPORT int FN(Devcie_Set_Report_Rate)(int rate) {
    // A new report rate takes effect after the mouse restarts.
    return device().call(NAME(Devcie_Set_Report_Rate), Access::Set, [&](Bytes& image) {
        // Accepts rate codes 0 to 3 only.
        if (rate < 0 || rate > 3)
            return kFailure;
        sim::setU8(image, L::kReportRate, rate);
        // Unlike the other setters here, this one commits the image and then calls restartLocked
        // inside the same call.
        device().commitLocked();
        device().restartLocked();
        return 0;
    });
}
SIM_EXPORT int FN(Devcie_Get_Sensor_Rotation)(int* angle) {
    return sim::getByteField(NAME(Devcie_Get_Sensor_Rotation), L::kSensorRotation, angle);
}
SIM_EXPORT int FN(Devcie_Set_Sensor_Rotation)(int angle) {
    // The rotation byte accepts any value from 0 to 255.
    return sim::setByteField(NAME(Devcie_Set_Sensor_Rotation), L::kSensorRotation, angle, 0, 255);
}

// ---- keys and profiles ----
SIM_EXPORT int FN(Devcie_Get_Key_Mode)(int* mode) {
    return sim::getByteField(NAME(Devcie_Get_Key_Mode), L::kKeyMode, mode);
}
SIM_EXPORT int FN(Devcie_Set_Key_Mode)(int mode) {
    return device().call(NAME(Devcie_Set_Key_Mode), Access::Set, [&](Bytes& image) {
        // Modes count from 0, so three profiles allow 0, 1 and 2. The limit follows the current
        // variant.
        if (mode < 0 || mode >= sim::mouse::profileCount(device().variantLocked()))
            return kFailure;
        sim::setU8(image, L::kKeyMode, mode);
        return 0;
    });
}
SIM_EXPORT int FN(Devcie_Get_Macro_Key)(int profile, int position, u8* b0, u8* b1, u8* b2, u8* b3) {
    return device().call(NAME(Devcie_Get_Macro_Key), Access::Get, [&](Bytes& image) {
        // Every pointer is checked before any byte is read.
        if (!validKey(profile, position, device().variantLocked()) || !b0 || !b1 || !b2 || !b3)
            return kFailure;
        const int offset = keyOffset(profile, position);
        *b0 = image[offset];
        *b1 = image[offset + 1];
        *b2 = image[offset + 2];
        *b3 = image[offset + 3];
        return 0;
    });
}
SIM_EXPORT int FN(Devcie_Set_Macro_Key)(int profile, int position, u8 b0, u8 b1, u8 b2, u8 b3) {
    return device().call(NAME(Devcie_Set_Macro_Key), Access::Set, [&](Bytes& image) {
        if (!validKey(profile, position, device().variantLocked()))
            return kFailure;
        // The four key bytes are stored in argument order from the slot start.
        const int offset = keyOffset(profile, position);
        image[offset] = b0;
        image[offset + 1] = b1;
        image[offset + 2] = b2;
        image[offset + 3] = b3;
        return 0;
    });
}

// ---- macros ----
SIM_EXPORT int FN(Device_Get_Macro_Data)(int position, u8* name, u8* data, int* deviceIndex, int* length) {
    // The macro list is parsed from the image on each call. position indexes that list, while
    // deviceIndex reports the entry's byte offset from kMacroTable, which Set_Macro_Name takes as
    // its handle.
    return device().call(NAME(Device_Get_Macro_Data), Access::Get, [&](Bytes& image) {
        const std::vector<MacroEntry> entries = macroEntries(image);
        if (position < 0 || position >= static_cast<int>(entries.size()) || !name || !data || !deviceIndex ||
            !length)
            return kFailure;
        const MacroEntry& entry = entries[position];
        // An entry claiming more than kMacroDataSize bytes is rejected before anything is copied.
        if (entry.length > sim::mouse::kMacroDataSize)
            return kFailure;
        // name must hold kMacroNameReadSize bytes. Only kMacroNameSize bytes are copied, so any
        // bytes past that stay zero.
        std::memset(name, 0, sim::mouse::kMacroNameReadSize);
        sim::copyOut(image, entry.offset, name, contract::kMacroNameSize);
        // The data starts after the entry head, and data must hold entry.length bytes.
        sim::copyOut(image, entry.offset + L::kMacroEntryHead, data, entry.length);
        *deviceIndex = entry.offset - L::kMacroTable;
        *length = entry.length;
        return 0;
    });
}

// index -1 appends a new macro. An existing index with null name, null data and length 0 deletes
// that macro. Any other combination fails.
SIM_EXPORT int FN(Device_Set_Macro_Data)(int index, const u8* name, const u8* data, int length) {
    return device().call(NAME(Device_Set_Macro_Data), Access::Set, [&](Bytes& image) {
        const std::vector<MacroEntry> entries = macroEntries(image);
        if (index == -1) {
            if (!name || !data || length <= 0 || length > sim::mouse::kMacroDataSize)
                return kFailure;
            // Fails when appendMacro reports false.
            return appendMacro(image, name, data, length) ? 0 : kFailure;
        }
        // The index is checked against the list parsed at the start of this call.
        if (index < 0 || index >= static_cast<int>(entries.size()))
            return kFailure;
        if (!name && !data && length == 0) {
            removeMacro(image, entries, static_cast<size_t>(index));
            return 0;
        }
        return kFailure;  // a macro is replaced by deleting it and appending the new one
    });
}

SIM_EXPORT int FN(Device_Set_Macro_Name)(int deviceIndex, const u8* name) {
    return device().call(NAME(Device_Set_Macro_Name), Access::Set, [&](Bytes& image) {
        if (!name)
            return kFailure;
        // The match is by offset handle, not list position. If no entry has that offset the call
        // fails, and only the kMacroNameSize name bytes change.
        for (const MacroEntry& entry : macroEntries(image)) {
            if (entry.offset - L::kMacroTable == deviceIndex) {
                sim::copyIn(image, entry.offset, name, contract::kMacroNameSize);
                return 0;
            }
        }
        return kFailure;
    });
}

SIM_EXPORT int FN(Device_Check_Change_Macro_Length)(int position, int newLength) {
    // 0 when the macro at `position` may take `newLength` bytes: the table has room for it.
    return device().call(NAME(Device_Check_Change_Macro_Length), Access::Get, [&](Bytes& image) {
        const std::vector<MacroEntry> entries = macroEntries(image);
        if (position < 0 || position >= static_cast<int>(entries.size()) || newLength <= 0 ||
            newLength > sim::mouse::kMacroDataSize)
            return kFailure;
        // Space needed if the macro resizes: the table end, minus the old length, plus the new
        // one. With an end of 300, an old length of 40 and a new length of 60, used is 320. That
        // fits only if kMacroTableEnd is 320 or more.
        const int used = macroTableEnd(entries) - entries[position].length + newLength;
        return used <= L::kMacroTableEnd ? 0 : kFailure;
    });
}

// ---- fire keys ----
SIM_EXPORT int FN(Device_Get_Fire_Key_Data)(int slot, int* countCode, int* time) {
    // Slots 0 to 2 are 4 bytes each, with a signed 16-bit count code at +0 and an unsigned 16-bit
    // time at +2.
    return device().call(NAME(Device_Get_Fire_Key_Data), Access::Get, [&](Bytes& image) {
        if (slot < 0 || slot > 2 || !countCode || !time)
            return kFailure;
        *countCode = sim::getI16(image, L::kFireSlots + slot * 4);
        *time = sim::getU16(image, L::kFireSlots + slot * 4 + 2);
        return 0;
    });
}
SIM_EXPORT int FN(Device_Set_Fire_Key_Data)(int slot, int countCode, int time) {
    return device().call(NAME(Device_Set_Fire_Key_Data), Access::Set, [&](Bytes& image) {
        if (slot < 0 || slot > 2 || countCode < -1 || countCode > 255 || time < 0 || time > 0xFFFF)
            return kFailure;
        // Masking stores -1 as 0xFFFF, which getI16 reads back as -1. Values 0 to 255 are stored
        // unchanged.
        sim::setU16(image, L::kFireSlots + slot * 4, countCode & 0xFFFF);
        sim::setU16(image, L::kFireSlots + slot * 4 + 2, time);
        return 0;
    });
}

SIM_EXPORT int FN(Device_Get_Fire_Macro_Data)(int index, u8* commands, i8* x, i8* y, int* red, int* green,
                                              int* blue) {
    return device().call(NAME(Device_Get_Fire_Macro_Data), Access::Get, [&](Bytes& image) {
        // The index limit comes from fireMacroCount for the current variant. x and y are the
        // signed bytes 0 and 1, colour is bytes 2 to 4, and commands start at +8.
        if (index < 0 || index >= sim::mouse::fireMacroCount(device().variantLocked()) || !commands || !x ||
            !y || !red || !green || !blue)
            return kFailure;
        const int offset = fireMacroOffset(index);
        *x = static_cast<i8>(image[offset]);
        *y = static_cast<i8>(image[offset + 1]);
        *red = image[offset + 2];
        *green = image[offset + 3];
        *blue = image[offset + 4];
        // commands must hold sim::mouse::kFireCommandSize bytes.
        sim::copyOut(image, offset + 8, commands, sim::mouse::kFireCommandSize);
        return 0;
    });
}
SIM_EXPORT int FN(Device_Set_Fire_Macro_Data)(int index, const u8* commands, i8 x, i8 y, int red, int green,
                                              int blue) {
    return device().call(NAME(Device_Set_Fire_Macro_Data), Access::Set, [&](Bytes& image) {
        // Colour ints must each lie from 0 to 255 before any byte is written. x and y need no
        // check because they are stored as raw bytes.
        if (index < 0 || index >= sim::mouse::fireMacroCount(device().variantLocked()) || !commands ||
            red < 0 || red > 255 || green < 0 || green > 255 || blue < 0 || blue > 255)
            return kFailure;
        const int offset = fireMacroOffset(index);
        image[offset] = static_cast<u8>(x);
        image[offset + 1] = static_cast<u8>(y);
        image[offset + 2] = static_cast<u8>(red);
        image[offset + 3] = static_cast<u8>(green);
        image[offset + 4] = static_cast<u8>(blue);
        sim::copyIn(image, offset + 8, commands, sim::mouse::kFireCommandSize);
        return 0;
    });
}

// ---- import ----
SIM_EXPORT int FN(Devcie_Import_Configuration)(const u8* data, int size) {
    // Unlike EEPROM_Write_Configuration, the size comes from the caller and the source flag is
    // fixed at 0.
    return sim::writeImage(NAME(Devcie_Import_Configuration), data, size, 0, true);
}
// The simulated mouse has no firmware: base macro and patch uploads are refused.
SIM_EXPORT int FN(Devcie_Import_Base_Macro)(const u8*, int) {
    // Under Commit access the call always fails.
    return device().call(NAME(Devcie_Import_Base_Macro), Access::Commit, [](Bytes&) { return kFailure; });
}
SIM_EXPORT int FN(Devcie_Import_Patch_Code)(const u8*, int) {
    return device().call(NAME(Devcie_Import_Patch_Code), Access::Commit, [](Bytes&) { return kFailure; });
}

#if defined(SIM_FAMILY_M41)
#include "sim/exports/MouseM41Exports.h"
#endif
#if defined(SIM_FAMILY_M72)
#include "sim/exports/MouseM72Exports.h"
#endif

// Every export of the table that this family binds must exist here with the contract's shape.
#define SIM_NAME_kSuffixed(base) FN(base)
// kBare entries keep their unsuffixed name, while kSuffixed entries get the family suffix through
// FN.
#define SIM_NAME_kBare(base) base
// kInMice entries are checked in every family. kInM41 and kInM72 entries are checked only in their
// own family build and expand to nothing elsewhere.
#define SIM_CHECK_kInMice(exportName, shape) SIM_CHECK_SHAPE(exportName, shape)
#if defined(SIM_FAMILY_M41)
#define SIM_CHECK_kInM41(exportName, shape) SIM_CHECK_SHAPE(exportName, shape)
#else
#define SIM_CHECK_kInM41(exportName, shape)
#endif
#if defined(SIM_FAMILY_M72)
#define SIM_CHECK_kInM72(exportName, shape) SIM_CHECK_SHAPE(exportName, shape)
#else
#define SIM_CHECK_kInM72(exportName, shape)
#endif
// Pastes each table entry's membership tag and suffix tag onto the macro names above, so that
// TALVORAN_MOUSE_EXPORTS checks the shape of each bound export.
#define SIM_CHECK_ENTRY(base, shape, members, suffixed) SIM_CHECK_##members(SIM_NAME_##suffixed(base), shape)
TALVORAN_MOUSE_EXPORTS(SIM_CHECK_ENTRY)

// ---- the family ----
namespace {

// The Profile button moves the key mode forward and wraps, so with three profiles mode 2 goes to
// 0. Any other button moves the current level forward through 1 to count: with count 4, level 4
// becomes 1 and level 2 becomes 3. Clamping keeps a zero count byte from dividing by zero.
void press(Bytes& image, sim::Button button, int variant) {
    if (button == sim::Button::Profile) {
        sim::setU8(image, L::kKeyMode,
                   (sim::getU8(image, L::kKeyMode) + 1) % sim::mouse::profileCount(variant));
        return;
    }
    const int count = std::clamp<int>(sim::getU8(image, L::kLevelCount), 1, 7);
    sim::setU8(image, L::kCurrentLevel, sim::getU8(image, L::kCurrentLevel) % count + 1);
}

// Reads the same two bytes as Device_Get_Change_Data.
void status(const Bytes& image, int& keyMode, int& level) {
    keyMode = sim::getU8(image, L::kKeyMode);
    level = sim::getU8(image, L::kCurrentLevel);
}

}  // namespace

// The traits are built once, on first call, for the family the build selects. Across the three
// families, only M41 sets restartCallback. All three set stagedWrites to false and build their
// factory image with factoryImage(family, 1).
const sim::FamilyTraits& sim::thisFamily() {
#if defined(SIM_FAMILY_M41)
    static const FamilyTraits traits{.family = Family::M41,
                                     .code = "M41",
                                     .imageSize = L::kImageSize,
                                     .productId = familyInfo(Family::M41).productId,
                                     .stagedWrites = false,
                                     .restartCallback = true,
                                     .press = press,
                                     .status = status,
                                     .factoryImage = [] { return factoryImage(Family::M41, 1); }};
#elif defined(SIM_FAMILY_M43)
    static const FamilyTraits traits{.family = Family::M43,
                                     .code = "M43",
                                     .imageSize = L::kImageSize,
                                     .productId = familyInfo(Family::M43).productId,
                                     .stagedWrites = false,
                                     .restartCallback = false,
                                     .press = press,
                                     .status = status,
                                     .factoryImage = [] { return factoryImage(Family::M43, 1); }};
#else
    static const FamilyTraits traits{.family = Family::M72,
                                     .code = "M72",
                                     .imageSize = L::kImageSize,
                                     .productId = familyInfo(Family::M72).productId,
                                     .stagedWrites = false,
                                     .restartCallback = false,
                                     .press = press,
                                     .status = status,
                                     .factoryImage = [] { return factoryImage(Family::M72, 1); }};
#endif
    return traits;
}
