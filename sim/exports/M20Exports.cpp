// The export layer of the M20 and M20_Driver libraries. One source serves both: the build
// compiles it with SIM_SUFFIX _M20 and SIM_FAMILY_M20, or _M20_Driver and
// SIM_FAMILY_M20_DRIVER. Set calls are staged until WriteMCUDevice (fire data also
// until WriteFireData_M20).

#include <algorithm>
#include <cstring>

#include "sim/Layouts.h"
#include "sim/Presets.h"
#include "sim/exports/ExportHelpers.h"

// Implements the M20 and M20_Driver exports from one source. FN pastes SIM_SUFFIX onto a base
// name, and NAME turns the result into the string handed to Device::call: with _M20,
// FN(ReadMCUDevice) defines ReadMCUDevice_M20 under the name "ReadMCUDevice_M20". The family block
// sets the image size, key table, macro memory end and macro stream sizes, and the helpers place
// sensitivity levels, key records and macros from these. Each export runs one closure on the image
// under Device::call with an Access kind. thisFamily gives the device press, status and factory
// preset 1, and the tail checks the shapes of the bound table entries at compile time.
#define FN(base) SIM_CAT(base, SIM_SUFFIX)
#define NAME(base) SIM_STR(FN(base))

namespace L = sim::layout::m20;
using contract::i8;
using contract::u8;
using sim::Access;
using sim::Bytes;
using sim::device;
using sim::kFailure;

namespace {

#if defined(SIM_FAMILY_M20_DRIVER)
constexpr Family kFamily = Family::M20_Driver;
constexpr int kImageSize = L::kDriverImageSize;
constexpr int kKeys = L::kDriverKeys;
constexpr int kMacroEnd = L::kDriverMacroMemoryEnd;
constexpr int kNameBeforeAddress = 32;  // a macro's bytes start at its address
constexpr int kEventWriteSize = contract::kDriverMacroEventWriteSize;
constexpr int kEventReadSize = contract::kDriverMacroEventReadSize;
// Passed to m20MacroStreamLength so that it reads the macro header in the format of the family
// being built.
constexpr bool kDriver = true;
#elif defined(SIM_FAMILY_M20)
constexpr Family kFamily = Family::M20;
constexpr int kImageSize = L::kImageSize;
constexpr int kKeys = L::kKeys;
constexpr int kMacroEnd = L::kMacroMemoryEnd;
constexpr int kNameBeforeAddress = 33;  // a macro's bytes start one before its address
constexpr int kEventWriteSize = contract::kM20MacroEventWriteSize;
constexpr int kEventReadSize = contract::kM20MacroEventReadSize;
constexpr bool kDriver = false;
#else
#error "build the M20 export layer with SIM_FAMILY_M20 or SIM_FAMILY_M20_DRIVER"
#endif

int levelOffset(int level) {
    // Each level record is kLevelSize bytes: the 16-bit sensitivity code at +0 and the red, green
    // and blue bytes at +2, as the CPI value and RGB calls use them.
    return L::kLevels + level * L::kLevelSize;
}
int keyOffset(int profile, int key) {
    // Key records are three bytes (kind, p1, p2), with kMaxKeys records per profile, starting at
    // the offset kKeys; profile 1, key 2 sits at kKeys + (kMaxKeys + 2) * 3.
    return kKeys + (profile * L::kMaxKeys + key) * 3;
}

// A macro at `address`: 32 name bytes, then its bytes, whose header counts the bytes after it
// (m20MacroStreamLength). Both must lie inside the macro memory.
int macroNameOffset(int address) {
    return address - kNameBeforeAddress;
}
int macroDataOffset(int address) {
    return address - kNameBeforeAddress + L::kMacroHeadSize;
}
bool macroFits(int address, int length) {
    // Requires the name to start at or after kMacroMemory and the data to end by kMacroEnd.
    // Example for M20: address A puts the name at A - 33 and the data at A - 33 + kMacroHeadSize,
    // and the length bytes that follow must end by kMacroEnd.
    return macroNameOffset(address) >= L::kMacroMemory && length >= 0 &&
           macroDataOffset(address) + length <= kMacroEnd;
}

}  // namespace

// ---- connection ----
#if defined(SIM_FAMILY_M20_DRIVER)
namespace {
// The device code is the program's level-and-lighting record: the mouse refuses a code that
// names no level (bits 0-3 of byte 0 above 6) or no lighting mode (bits 0-2 of byte 1 not
// 1..7), as an all-zero code does, and otherwise takes it as its record.
bool validDeviceCode(u8 byte0, u8 byte1) {
    const int mode = byte1 & 0x07;
    return (byte0 & 0x0F) <= 6 && mode >= 1 && mode <= 7;
}
}  // namespace

SIM_EXPORT int FN(InitMCUDevice)(int vid, int pid, u8 byte0, u8 byte1, u8 byte2, u8 byte3) {
    return device().call(NAME(InitMCUDevice), Access::Open, [&](Bytes& image) {
        // The code is checked before openLocked, so a rejected code fails without opening the
        // device.
        if (!validDeviceCode(byte0, byte1) || !device().openLocked(vid, pid))
            return kFailure;
        // A blank device keeps its blank image. The four code bytes are stored at kDriverCode only
        // when a configuration is present, and the open succeeds either way.
        if (!device().blankLocked()) {
            const u8 record[4] = {byte0, byte1, byte2, byte3};
            sim::copyIn(image, L::kDriverCode, record, 4);
        }
        return 0;
    });
}
#else
SIM_EXPORT int FN(InitMCUDevice)(int vid, int pid) {
    return device().call(NAME(InitMCUDevice), Access::Open,
                         [&](Bytes&) { return device().openLocked(vid, pid) ? 0 : kFailure; });
}
#endif

SIM_EXPORT int FN(ReadMCUDevice)() {
    // A blank device is reported through the kBlankDevice return value rather than as a failure; a
    // configured one returns 0.
    return device().call(NAME(ReadMCUDevice), Access::Read,
                         [](Bytes&) { return device().blankLocked() ? contract::kBlankDevice : 0; });
}

SIM_EXPORT int FN(WriteMCUDevice)() {
    return device().call(NAME(WriteMCUDevice), Access::Commit, [](Bytes&) {
        // Committing fails while the device is blank, so commitLocked runs only on a configured
        // device.
        if (device().blankLocked())
            return kFailure;
        device().commitLocked();
        return 0;
    });
}

SIM_EXPORT int FN(CloseMCUDevice)() {
    return device().call(NAME(CloseMCUDevice), Access::Open, [](Bytes&) {
        device().closeLocked();
        return 0;
    });
}

SIM_EXPORT int FN(Device_Get_Device_Data)(u8* image, int size) {
    // The caller's buffer size is passed through; saveImage fails when it is smaller than the
    // image.
    return sim::saveImage(NAME(Device_Get_Device_Data), image, size);
}

SIM_EXPORT int FN(Device_Set_Device_Data)(const u8* image, int size, int sourceFlag) {
    // The mouse restarts with the new configuration.
    return sim::writeImage(NAME(Device_Set_Device_Data), image, size, sourceFlag, true);
}

// ---- sensitivity levels ----
SIM_EXPORT int FN(Device_Get_CPI_Step)(int* count) {
    return sim::getByteField(NAME(Device_Get_CPI_Step), L::kLevelCount, count);
}
SIM_EXPORT int FN(Device_Set_CPI_Step)(int count) {
    // The level count runs from 1 to 7, while the current level is an index from 0 to 6; neither
    // set call checks one against the other.
    return sim::setByteField(NAME(Device_Set_CPI_Step), L::kLevelCount, count, 1, 7);
}
SIM_EXPORT int FN(Device_Get_Current_CPI)(int* level) {
    return sim::getByteField(NAME(Device_Get_Current_CPI), L::kCurrentLevel, level);
}
SIM_EXPORT int FN(Device_Set_Current_CPI)(int level) {
    return sim::setByteField(NAME(Device_Set_Current_CPI), L::kCurrentLevel, level, 0, 6);
}
SIM_EXPORT int FN(Device_Get_CPI_Value)(int* code, int level) {
    return device().call(NAME(Device_Get_CPI_Value), Access::Get, [&](Bytes& image) {
        if (!code || level < 0 || level > 6)
            return kFailure;
        *code = sim::getU16(image, levelOffset(level));
        return 0;
    });
}
SIM_EXPORT int FN(Device_Set_CPI_Value)(int code, int level) {
    return device().call(NAME(Device_Set_CPI_Value), Access::Set, [&](Bytes& image) {
        if (level < 0 || level > 6 || code < 0 || code > 0xFFFF)
            return kFailure;
        sim::setU16(image, levelOffset(level), code);
        return 0;
    });
}
// Colours are addressed by the level counted from 1.
SIM_EXPORT int FN(Device_Get_CPI_RGB)(u8* red, u8* green, u8* blue, int level) {
    // An out-of-range level still goes through device().call under the export's name, so it is
    // handled like any other call and then fails.
    if (level < 1 || level > 7)
        return device().call(NAME(Device_Get_CPI_RGB), Access::Get, [](Bytes&) { return kFailure; });
    // Levels count from 1 here, so level 1 reads the three bytes at levelOffset(0) + 2.
    return sim::getThreeBytes(NAME(Device_Get_CPI_RGB), levelOffset(level - 1) + 2, red, green, blue);
}
SIM_EXPORT int FN(Device_Set_CPI_RGB)(u8 red, u8 green, u8 blue, int level) {
    if (level < 1 || level > 7)
        return device().call(NAME(Device_Set_CPI_RGB), Access::Set, [](Bytes&) { return kFailure; });
    return sim::setThreeBytes(NAME(Device_Set_CPI_RGB), levelOffset(level - 1) + 2, red, green, blue);
}

// ---- keys ----
SIM_EXPORT int FN(Device_Get_Key_Mode)(int* mode) {
    return sim::getByteField(NAME(Device_Get_Key_Mode), L::kKeyMode, mode);
}
SIM_EXPORT int FN(Device_Set_Key_Mode)(int mode) {
    // Key mode is 0 or 1; the profile button toggles it in press below.
    return sim::setByteField(NAME(Device_Set_Key_Mode), L::kKeyMode, mode, 0, 1);
}
SIM_EXPORT int FN(Device_Get_Pro_File_Data)(int profile, int key, u8* kind, u8* p1, u8* p2) {
    return device().call(NAME(Device_Get_Pro_File_Data), Access::Get, [&](Bytes& image) {
        if (profile < 0 || profile > 1 || key < 0 || key >= L::kMaxKeys || !kind || !p1 || !p2)
            return kFailure;
        const int at = keyOffset(profile, key);
        *kind = image[at];
        *p1 = image[at + 1];
        *p2 = image[at + 2];
        return 0;
    });
}
SIM_EXPORT int FN(Device_Set_Pro_File_Data)(int profile, int key, u8 kind, u8 p1, u8 p2) {
    return device().call(NAME(Device_Set_Pro_File_Data), Access::Set, [&](Bytes& image) {
        // Only the profile and key are range-checked; kind, p1 and p2 are stored as given.
        if (profile < 0 || profile > 1 || key < 0 || key >= L::kMaxKeys)
            return kFailure;
        const int at = keyOffset(profile, key);
        image[at] = kind;
        image[at + 1] = p1;
        image[at + 2] = p2;
        return 0;
    });
}

// ---- fire keys ----
SIM_EXPORT int FN(Device_Get_Fire_Count)(int* count) {
    return sim::getByteField(NAME(Device_Get_Fire_Count), L::kFireCount, count);
}
SIM_EXPORT int FN(Device_Set_Fire_Count)(int count) {
    return sim::setByteField(NAME(Device_Set_Fire_Count), L::kFireCount, count, 0, 255);
}
SIM_EXPORT int FN(Device_Get_Fire_Time)(int* time) {
    return sim::getByteField(NAME(Device_Get_Fire_Time), L::kFireTime, time);
}
SIM_EXPORT int FN(Device_Set_Fire_Time)(int time) {
    return sim::setByteField(NAME(Device_Set_Fire_Time), L::kFireTime, time, 0, 255);
}

// ---- macro memory ----
SIM_EXPORT int FN(Device_Get_Macro_Buffer)(int address, u8* name, u8* events) {
    return device().call(NAME(Device_Get_Macro_Buffer), Access::Get, [&](Bytes& image) {
        // Three bytes must fit before the header is read, because the stream length is computed
        // from the bytes at the data offset.
        if (!name || !events || !macroFits(address, 3))
            return kFailure;
        const int data = macroDataOffset(address);
        // The stored length is capped at kEventReadSize, and the capped length is then checked to
        // fit.
        const int length = std::min(contract::m20MacroStreamLength(kDriver, &image[data]), kEventReadSize);
        if (!macroFits(address, length))
            return kFailure;
        const auto nameStart = image.begin() + macroNameOffset(address);
        // The address counts as empty only when the first three data bytes and the first
        // kMacroHeadSize name bytes are all zero.
        if (std::all_of(image.begin() + data, image.begin() + data + 3, [](u8 byte) { return byte == 0; }) &&
            std::all_of(nameStart, nameStart + L::kMacroHeadSize, [](u8 byte) { return byte == 0; }))
            return kFailure;  // nothing stored at this address
        // Both buffers are zeroed over their full read sizes first, so bytes past the copied name
        // and past the copied events read as zero.
        std::memset(name, 0, contract::kM20MacroNameReadSize);
        std::memset(events, 0, kEventReadSize);
        sim::copyOut(image, macroNameOffset(address), name, contract::kM20MacroNameSize);
        sim::copyOut(image, data, events, length);
        return 0;
    });
}

SIM_EXPORT int FN(Device_Set_Macro_Buffer)(int address, const u8* name, const u8* events) {
    return device().call(NAME(Device_Set_Macro_Buffer), Access::Set, [&](Bytes& image) {
        if (!name || !events)
            return kFailure;
        // Only the macro's own bytes are kept, so its zero padding never covers the next macro.
        const int length = std::min(contract::m20MacroStreamLength(kDriver, events), kEventWriteSize);
        // The fit check uses the capped stream length, so padding in the caller's buffer beyond
        // the stream does not make a macro near kMacroEnd fail.
        if (!macroFits(address, length))
            return kFailure;
        sim::copyIn(image, macroNameOffset(address), name, contract::kM20MacroNameSize);
        sim::copyIn(image, macroDataOffset(address), events, length);
        return 0;
    });
}

#if defined(SIM_FAMILY_M20_DRIVER)
// ---- M20_Driver lighting ----
SIM_EXPORT int FN(Device_WriteLedCPIData)(u8 byte0, u8 byte1, u8 byte2, u8 byte3) {
    return device().call(NAME(Device_WriteLedCPIData), Access::Set, [&](Bytes& image) {
        // The four bytes replace the device code, and the low nibble of byte0 becomes the current
        // level: byte0 0x23 sets level 3.
        const u8 record[4] = {byte0, byte1, byte2, byte3};
        sim::copyIn(image, L::kDriverCode, record, 4);
        sim::setU8(image, L::kCurrentLevel, byte0 & 0x0F);
        return 0;
    });
}
SIM_EXPORT int FN(Device_Get_Led_LCPI)(int* on) {
    // LCPI lives at kSpecialKeys + 1 and B4CPI at kSpecialKeys, each a byte of 0 or 1.
    return sim::getByteField(NAME(Device_Get_Led_LCPI), L::kSpecialKeys + 1, on);
}
SIM_EXPORT int FN(Device_Set_Led_LCPI)(int on) {
    return sim::setByteField(NAME(Device_Set_Led_LCPI), L::kSpecialKeys + 1, on, 0, 1);
}
SIM_EXPORT int FN(Device_Get_Led_B4CPI)(int* on) {
    return sim::getByteField(NAME(Device_Get_Led_B4CPI), L::kSpecialKeys, on);
}
SIM_EXPORT int FN(Device_Set_Led_B4CPI)(int on) {
    return sim::setByteField(NAME(Device_Set_Led_B4CPI), L::kSpecialKeys, on, 0, 1);
}
#else
#include "sim/exports/M20OnlyExports.h"
#endif

// ---- the family ----
namespace {

void press(Bytes& image, sim::Button button, int) {
    if (button == sim::Button::Profile) {
        // The profile button toggles key mode: 0 becomes 1 and any other value becomes 0.
        sim::setU8(image, L::kKeyMode, sim::getU8(image, L::kKeyMode) == 0 ? 1 : 0);
        return;
    }
    // The count is clamped to 1..7, so a zero byte cannot make the modulo below divide by zero and
    // a larger byte cannot give more than seven levels.
    const int count = std::clamp<int>(sim::getU8(image, L::kLevelCount), 1, 7);
    // The DPI button steps to the next level and wraps: with 3 levels, level 2 goes to 0, and a
    // current level of 5 goes to 6 % 3 = 0.
    sim::setU8(image, L::kCurrentLevel, (sim::getU8(image, L::kCurrentLevel) + 1) % count);
}

void status(const Bytes& image, int& keyMode, int& level) {
    keyMode = sim::getU8(image, L::kKeyMode);
    level = sim::getU8(image, L::kCurrentLevel);
}

Bytes freshImage() {
    return sim::factoryImage(kFamily, 1);
}

}  // namespace

// Each build defines exactly one of the two trait tables, which differ only in code. Either one is
// a function-local static built on the first call.
const sim::FamilyTraits& sim::thisFamily() {
#if defined(SIM_FAMILY_M20_DRIVER)
    static const FamilyTraits traits{.family = kFamily,
                                     .code = "M20_Driver",
                                     .imageSize = kImageSize,
                                     .productId = familyInfo(kFamily).productId,
                                     .stagedWrites = true,
                                     .restartCallback = false,
                                     .press = press,
                                     .status = status,
                                     .factoryImage = freshImage};
#else
    static const FamilyTraits traits{.family = kFamily,
                                     .code = "M20",
                                     .imageSize = kImageSize,
                                     .productId = familyInfo(kFamily).productId,
                                     .stagedWrites = true,
                                     .restartCallback = false,
                                     .press = press,
                                     .status = status,
                                     .factoryImage = freshImage};
#endif
    return traits;
}

// Every export of the table that this family binds must exist here with the contract's shape.
#define SIM_CHECK_kInM20Series(exportName, shape) SIM_CHECK_SHAPE(exportName, shape)
#if defined(SIM_FAMILY_M20_DRIVER)
// In the Driver build, entries marked kInM20 expand to nothing and kInDriver entries are checked.
// The other build does the reverse, and kInM20Series entries are checked in both.
#define SIM_CHECK_kInM20(exportName, shape)
#define SIM_CHECK_kInDriver(exportName, shape) SIM_CHECK_SHAPE(exportName, shape)
#else
#define SIM_CHECK_kInM20(exportName, shape) SIM_CHECK_SHAPE(exportName, shape)
#define SIM_CHECK_kInDriver(exportName, shape)
#endif
// Pastes the entry's members tag onto SIM_CHECK_, so an entry tagged kInDriver expands through
// SIM_CHECK_kInDriver with the suffixed export name.
#define SIM_CHECK_ENTRY(base, shape, members) SIM_CHECK_##members(FN(base), shape)
TALVORAN_M20_EXPORTS(SIM_CHECK_ENTRY)
static_assert(std::is_same_v<decltype(FN(InitMCUDevice)),
#if defined(SIM_FAMILY_M20_DRIVER)
                             contract::FnOpenDriver
#else
                             contract::FnOpen
#endif
                             >);
