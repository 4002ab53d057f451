/*
 * Computes the addresses of a packed macro layout from block sizes alone. A running start begins
 * at 256. Each block that fits gets start plus the family's address offset, and start then
 * advances by the 32-byte head plus the block's bytes. A block that does not fit leaves start
 * where it was, so a later, smaller block can still take that room.
 */
#include "macros/PackMacroMemory.h"

#include "device/FamilyTable.h"

namespace {

// The device lets the last block end 224 bytes past the limit (a macro's write buffer).
constexpr int kWriteSlack = 224;

constexpr FamilyTable<MacroMemoryTraits> kTraits(
    kM20Series, {
                    {.family = Family::M20, .addressOffset = 33, .limit = 1024},
                    {.family = Family::M20_Driver, .addressOffset = 32, .limit = 40448},
                });

}  // namespace

const MacroMemoryTraits& macroMemoryTraits(Family family) {
    return kTraits[family];
}

size_t macroMemoryCapacity(Family family) {
    // M20: 1024 + 224 - 256 = 992 bytes; M20_Driver: 40448 + 224 - 256 = 40416.
    return static_cast<size_t>(macroMemoryTraits(family).limit + kWriteSlack - kMacroMemoryStart);
}

PackedMacros PackMacroMemory(Family family, std::span<const size_t> byteCounts,
                             std::optional<size_t> addedByteCount) {
    const MacroMemoryTraits& traits = macroMemoryTraits(family);
    size_t start = kMacroMemoryStart;
    auto place = [&](size_t byteCount) -> std::optional<uint16_t> {
        // The test counts the block's bytes from its start but not its 32-byte head: on the M20,
        // start 256 with 100 bytes gives 356 <= 1248, address 289 and next start 388.
        if (start + byteCount > static_cast<size_t>(traits.limit) + kWriteSlack)
            return std::nullopt;
        const auto address = static_cast<uint16_t>(start + static_cast<size_t>(traits.addressOffset));
        start += kMacroBlockHead + byteCount;
        return address;
    };
    PackedMacros out;
    out.addresses.reserve(byteCounts.size());
    for (size_t count : byteCounts)
        out.addresses.push_back(place(count));
    if (addedByteCount)
        out.addedAddress = place(*addedByteCount);
    return out;
}
