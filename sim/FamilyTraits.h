#pragma once
// What the shared simulator core needs to know about the family one library emulates.

#include <cstdint>

#include "device/FamilyRegistry.h"
#include "sim/ImageBytes.h"

namespace sim {

enum class Button { Dpi, Profile };

struct FamilyTraits {
    Family family;
    const char* code;  // "M72"; names the state files
    int imageSize;
    uint16_t productId;
    bool stagedWrites;     // writes wait for a commit (M20 series) or a reload (K30)
    bool restartCallback;  // the library reports the end of a restart (M41)
    // A press of the device's DPI or profile button changes its image.
    void (*press)(Bytes& image, Button button, int variant);
    // The key mode and level the status callback reports.
    void (*status)(const Bytes& image, int& keyMode, int& level);
    // The image of a device fresh from the factory (preset 1).
    Bytes (*factoryImage)();
};

// Each library defines the traits of its family.
const FamilyTraits& thisFamily();

// Family id byte stored in the image header.
inline uint8_t familyId(Family family) {
    return static_cast<uint8_t>(family) + 1;
}

}  // namespace sim
