#pragma once
// Building blocks of the export layers: the export attribute, name pasting for the family
// suffix, and the common shapes of scalar and buffer calls on the device image.

#include <type_traits>

#include "device/ExportLists.h"
#include "sim/Device.h"

#if defined(_WIN32)
#define SIM_EXPORT extern "C" __declspec(dllexport)
#else
#define SIM_EXPORT extern "C" __attribute__((visibility("default")))
#endif

#define SIM_CAT2(a, b) a##b
#define SIM_CAT(a, b) SIM_CAT2(a, b)
#define SIM_STR2(a) #a
#define SIM_STR(a) SIM_STR2(a)

namespace sim {

inline Device& device() {
    return Device::instance();
}

// A byte field read as an int.
inline int getByteField(const char* name, int offset, int* out) {
    return device().call(name, Access::Get, [&](Bytes& image) {
        if (!out)
            return kFailure;
        *out = getU8(image, offset);
        return 0;
    });
}

// A byte field written from an int within [low, high].
inline int setByteField(const char* name, int offset, int value, int low, int high) {
    return device().call(name, Access::Set, [&](Bytes& image) {
        if (value < low || value > high)
            return kFailure;
        setU8(image, offset, value);
        return 0;
    });
}

inline int getWordField(const char* name, int offset, int* out) {
    return device().call(name, Access::Get, [&](Bytes& image) {
        if (!out)
            return kFailure;
        *out = getU16(image, offset);
        return 0;
    });
}

inline int setWordField(const char* name, int offset, int value) {
    return device().call(name, Access::Set, [&](Bytes& image) {
        if (value < 0 || value > 0xFFFF)
            return kFailure;
        setU16(image, offset, value);
        return 0;
    });
}

// Three bytes (a colour) through three out pointers / three values.
inline int getThreeBytes(const char* name, int offset, uint8_t* a, uint8_t* b, uint8_t* c) {
    return device().call(name, Access::Get, [&](Bytes& image) {
        if (!a || !b || !c)
            return kFailure;
        *a = getU8(image, offset);
        *b = getU8(image, offset + 1);
        *c = getU8(image, offset + 2);
        return 0;
    });
}

inline int setThreeBytes(const char* name, int offset, uint8_t a, uint8_t b, uint8_t c) {
    return device().call(name, Access::Set, [&](Bytes& image) {
        setU8(image, offset, a);
        setU8(image, offset + 1, b);
        setU8(image, offset + 2, c);
        return 0;
    });
}

// A fixed-size block of the image.
inline int getBlock(const char* name, int offset, uint8_t* out, int length) {
    return device().call(name, Access::Get, [&](Bytes& image) {
        if (!out)
            return kFailure;
        copyOut(image, offset, out, length);
        return 0;
    });
}

inline int setBlock(const char* name, int offset, const uint8_t* in, int length) {
    return device().call(name, Access::Set, [&](Bytes& image) {
        if (!in)
            return kFailure;
        copyIn(image, offset, in, length);
        return 0;
    });
}

// Any part of the image by address, for the diagnostic read-by-address calls.
inline int getByAddress(const char* name, int address, uint8_t* out, int length) {
    return device().call(name, Access::Get, [&](Bytes& image) {
        if (!out || !fits(image, address, length))
            return kFailure;
        copyOut(image, address, out, length);
        return 0;
    });
}

// Whole configuration image out (Get) and in (accepted even from a blank device).
inline int saveImage(const char* name, uint8_t* out, int size) {
    return device().call(name, Access::Get, [&](Bytes& image) {
        if (!out || size < static_cast<int>(image.size()))
            return kFailure;
        copyOut(image, 0, out, static_cast<int>(image.size()));
        return 0;
    });
}

// Writes a configuration; `restart` makes the device restart afterwards, as it does after
// taking a new configuration.
inline int writeImage(const char* name, const uint8_t* in, int size, int sourceFlag, bool restart) {
    return device().call(name, Access::Commit, [&](Bytes&) {
        if (sourceFlag != 0 && sourceFlag != 1)
            return kFailure;
        if (!device().acceptImageLocked(in, size))
            return kFailure;
        if (restart)
            device().restartLocked();
        return 0;
    });
}

}  // namespace sim

// Compile-time check of one table entry against the export defined in this library.
#define SIM_CHECK_SHAPE(exportName, shape)                                                             \
    static_assert(                                                                                     \
        !std::is_function_v<contract::shape> || std::is_same_v<decltype(exportName), contract::shape>, \
        "export " #exportName " does not have the calling shape of the contract");
