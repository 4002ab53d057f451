#pragma once
// How the M20 and M20_Driver keep macros: one block of memory addressed by byte offset that
// the program lays out itself. Each macro takes a 32-byte name and then its bytes; blocks
// follow one another from offset 256. A button that plays a macro holds its address, which
// is the block start + 33 on the M20 and + 32 on the M20_Driver.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "device/FamilyRegistry.h"

// The parts of the layout that differ by family.
struct MacroMemoryTraits {
    Family family;
    int addressOffset;  // address = block start + this
    int limit;          // a block fits when start + byte count - 224 stays at or below this
};

inline constexpr int kMacroMemoryStart = 256;
inline constexpr int kMacroBlockHead = 32;  // the name in front of a macro's bytes

// Only the M20 and M20_Driver pack their macros; asking for another family stops the program
// (the family table has no entry for it).
const MacroMemoryTraits& macroMemoryTraits(Family family);

// The bytes the memory holds from offset 256 (names included).
size_t macroMemoryCapacity(Family family);

// Addresses of a layout; a macro that does not fit has none.
struct PackedMacros {
    std::vector<std::optional<uint16_t>> addresses;  // one per entry of byteCounts, in order
    std::optional<uint16_t> addedAddress;            // of `addedByteCount`, when it fits
};

// Lays macros out one after another from offset 256, in the order given (ascending order of
// their current addresses), then the macro being added, if any, last. Every block has to fit
// the family's limit; one that does not gets no address and takes no room.
PackedMacros PackMacroMemory(Family family, std::span<const size_t> byteCounts,
                             std::optional<size_t> addedByteCount = std::nullopt);
