/*
 * Converts macro names between UTF-16 strings and fixed byte buffers, writing big-endian units and
 * reading either byte order through one shared loop.
 */
#include "device/NameBuffer.h"

#include <cstring>
#include <utility>

void swapBytePairs(uint8_t* buffer, size_t size) {
    for (size_t i = 0; i + 1 < size; i += 2)
        std::swap(buffer[i], buffer[i + 1]);
}

void writeBigEndianName(std::u16string_view name, uint8_t* buffer, size_t size) {
    std::memset(buffer, 0, size);
    // Units beyond the buffer are dropped: a 5-unit name in a 6-byte buffer keeps 3 units, and an
    // odd trailing byte stays zero.
    const size_t units = std::min(name.size(), size / 2);
    for (size_t i = 0; i < units; ++i) {
        buffer[2 * i] = static_cast<uint8_t>(name[i] >> 8);
        buffer[2 * i + 1] = static_cast<uint8_t>(name[i] & 0xFF);
    }
}

namespace {

std::u16string readName(const uint8_t* buffer, size_t size, bool bigEndian) {
    std::u16string name;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const uint8_t high = bigEndian ? buffer[i] : buffer[i + 1];
        const uint8_t low = bigEndian ? buffer[i + 1] : buffer[i];
        const char16_t unit = static_cast<char16_t>((high << 8) | low);
        // A zero unit ends the name, so a full buffer with no zero unit yields all its whole
        // units.
        if (unit == 0)
            break;
        name.push_back(unit);
    }
    return name;
}

}  // namespace

std::u16string readBigEndianName(const uint8_t* buffer, size_t size) {
    return readName(buffer, size, true);
}
std::u16string readLittleEndianName(const uint8_t* buffer, size_t size) {
    return readName(buffer, size, false);
}
