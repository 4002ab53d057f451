// The export layer of the K30 keyboard library ("Corvane_K30"). Writes are staged until
// Device_ReloadDevice, when the keyboard takes them over.

#include <algorithm>
#include <cstring>

#include "sim/Layouts.h"
#include "sim/Presets.h"
#include "sim/exports/ExportHelpers.h"

namespace L = sim::layout::k30;
using contract::u8;
using sim::Access;
using sim::Bytes;
using sim::device;
using sim::kFailure;

namespace {

// Implements the K30 keyboard's exports on the device image through Device::call, each under its
// export name and an Access kind. Profile records and macro slots sit at fixed strides from layout
// offsets. Profile, LED and macro calls accept profile 0 or 1 and slots below kMacroSlots.
// thisFamily describes the family to the shared device code: staged writes, no restart callback, a
// press that toggles the profile, a status that reports the profile, and factory preset 1 as the
// fresh image. The macro at the end checks each TALVORAN_K30_EXPORTS entry against the contract's
// calling shape.
int profileOffset(int profile) {
    return L::kProfile0 + profile * L::kProfileStride;
}
// Slots are consecutive blocks of kMacroSlotSize bytes from kMacros; each holds the name
// (kK30MacroNameSize bytes) followed by the events.
int macroOffset(int slot) {
    return L::kMacros + slot * L::kMacroSlotSize;
}

}  // namespace

SIM_EXPORT int InitMCUDevice(int vid, int pid) {
    return device().call("InitMCUDevice", Access::Open,
                         [&](Bytes&) { return device().openLocked(vid, pid) ? 0 : kFailure; });
}

SIM_EXPORT int Device_ReloadDevice() {
    return device().call("Device_ReloadDevice", Access::Commit, [](Bytes&) {
        device().commitLocked();
        return 0;
    });
}

SIM_EXPORT int Device_ReadEEPromData(u8* image) {
    // Passes kImageSize as the buffer size, so saveImage succeeds only while the device image is
    // no larger than that.
    return sim::saveImage("Device_ReadEEPromData", image, L::kImageSize);
}

SIM_EXPORT int Device_WriteEEpromData(const u8* image) {
    return device().call("Device_WriteEEpromData", Access::Commit, [&](Bytes&) {
        // Unlike the shared writeImage helper, this checks no source flag and does not restart
        // after the image is accepted.
        return device().acceptImageLocked(image, L::kImageSize, false) ? 0 : kFailure;
    });
}

SIM_EXPORT int Device_GetProFileIndex(int* profile) {
    return sim::getByteField("Device_GetProFileIndex", L::kCurrentProfile, profile);
}

SIM_EXPORT int Device_WriteProFileIndex(int profile) {
    // Only profiles 0 and 1 exist, matching the profile checks in the data and LED calls.
    return sim::setByteField("Device_WriteProFileIndex", L::kCurrentProfile, profile, 0, 1);
}

SIM_EXPORT int Device_GetProFileData(int profile, u8* image) {
    return device().call("Device_GetProFileData", Access::Get, [&](Bytes& memory) {
        if (profile < 0 || profile > 1 || !image)
            return kFailure;
        sim::copyOut(memory, profileOffset(profile), image, L::kProfileSize);
        return 0;
    });
}

SIM_EXPORT int Device_WriteProFileData(int profile, const u8* image) {
    return device().call("Device_WriteProFileData", Access::Set, [&](Bytes& memory) {
        if (profile < 0 || profile > 1 || !image)
            return kFailure;
        sim::copyIn(memory, profileOffset(profile), image, L::kProfileSize);
        return 0;
    });
}

SIM_EXPORT int Device_GetMacroData(int slot, u8* name, u8* events) {
    return device().call("Device_GetMacroData", Access::Get, [&](Bytes& memory) {
        if (slot < 0 || slot >= L::kMacroSlots || !name || !events)
            return kFailure;
        const int at = macroOffset(slot);
        const auto first = memory.begin() + at;
        // A slot counts as empty when every one of its bytes, the name included, is zero.
        if (std::all_of(first, first + L::kMacroSlotSize, [](u8 byte) { return byte == 0; }))
            return kFailure;  // an empty slot holds no macro
        // Stored big-endian as written; the keyboard hands names back ready to show.
        for (int i = 0; i + 1 < contract::kK30MacroNameSize; i += 2) {
            // Each byte pair is swapped on the way out: stored 0x12, 0x34 is returned as 0x34,
            // 0x12. Device_WriteMacroData stores names without swapping.
            name[i] = memory[at + i + 1];
            name[i + 1] = memory[at + i];
        }
        sim::copyOut(memory, at + contract::kK30MacroNameSize, events, contract::kK30MacroEventSize);
        return 0;
    });
}

SIM_EXPORT int Device_WriteMacroData(int slot, const u8* name, const u8* events) {
    return device().call("Device_WriteMacroData", Access::Set, [&](Bytes& memory) {
        if (slot < 0 || slot >= L::kMacroSlots)
            return -1;  // the keyboard has no further slot
        if (!name || !events)
            return kFailure;
        sim::copyIn(memory, macroOffset(slot), name, contract::kK30MacroNameSize);
        sim::copyIn(memory, macroOffset(slot) + contract::kK30MacroNameSize, events,
                    contract::kK30MacroEventSize);
        return 0;
    });
}

SIM_EXPORT int Device_GetLedData(int profile, u8* type, u8* speed, u8* brightness, u8* sync) {
    return device().call("Device_GetLedData", Access::Get, [&](Bytes& memory) {
        if (profile < 0 || profile > 1 || !type || !speed || !brightness || !sync)
            return kFailure;
        // Each profile owns four bytes in the order type, speed, brightness, sync; profile 1
        // starts at kLed + 4.
        const int at = L::kLed + profile * 4;
        *type = memory[at];
        *speed = memory[at + 1];
        *brightness = memory[at + 2];
        *sync = memory[at + 3];
        return 0;
    });
}

SIM_EXPORT int Device_WriteLedData(int profile, u8 type, u8 speed, u8 brightness, u8 sync) {
    return device().call("Device_WriteLedData", Access::Set, [&](Bytes& memory) {
        if (profile < 0 || profile > 1)
            return kFailure;
        const u8 record[4] = {type, speed, brightness, sync};
        sim::copyIn(memory, L::kLed + profile * 4, record, 4);
        return 0;
    });
}

// ---- the family ----
namespace {

void press(Bytes& image, sim::Button button, int) {
    // Toggles the profile: 0 becomes 1 and any other value becomes 0. The DPI button changes
    // nothing on this keyboard.
    if (button == sim::Button::Profile)
        sim::setU8(image, L::kCurrentProfile, sim::getU8(image, L::kCurrentProfile) == 0 ? 1 : 0);
}

void status(const Bytes& image, int& keyMode, int& level) {
    keyMode = sim::getU8(image, L::kCurrentProfile);
    // The keyboard has no sensitivity level, so level is always reported as 0.
    level = 0;
}

Bytes freshImage() {
    return sim::factoryImage(Family::K30, 1);
}

}  // namespace

const sim::FamilyTraits& sim::thisFamily() {
    // Built once, on the first call, as a function-local static and shared by every later caller.
    static const FamilyTraits traits{.family = Family::K30,
                                     .code = "K30",
                                     .imageSize = L::kImageSize,
                                     .productId = familyInfo(Family::K30).productId,
                                     .stagedWrites = true,
                                     .restartCallback = false,
                                     .press = press,
                                     .status = status,
                                     .factoryImage = freshImage};
    return traits;
}

// Adapts the two-argument table entries to SIM_CHECK_SHAPE, so each export the K30 table lists
// must be defined here with the contract's shape.
#define SIM_CHECK_K30_ENTRY(base, shape) SIM_CHECK_SHAPE(base, shape)
TALVORAN_K30_EXPORTS(SIM_CHECK_K30_ENTRY)
