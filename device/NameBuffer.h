#pragma once
// Macro names cross the mouse libraries as UTF-16 with the two bytes of every unit swapped
// (big-endian). These helpers fill and read the fixed name buffers; a name longer than the
// buffer is cut to it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Swaps the two bytes of every 16-bit unit of `buffer` (a trailing odd byte stays).
void swapBytePairs(uint8_t* buffer, size_t size);

// Zeroes `size` bytes and writes the name's units in big-endian order.
void writeBigEndianName(std::u16string_view name, uint8_t* buffer, size_t size);

// Reads units up to the first zero unit or the end of the buffer.
std::u16string readBigEndianName(const uint8_t* buffer, size_t size);
std::u16string readLittleEndianName(const uint8_t* buffer, size_t size);
