#pragma once
// Bounds-checked access to a device memory image. Reads outside the image give 0 and
// writes outside it are dropped; the exports check their arguments before they get here.

#include <cstdint>
#include <cstring>
#include <vector>

namespace sim {

using Bytes = std::vector<uint8_t>;

inline bool fits(const Bytes& image, long offset, long length) {
    return offset >= 0 && length >= 0 && offset + length <= static_cast<long>(image.size());
}

inline uint8_t getU8(const Bytes& image, int offset) {
    return fits(image, offset, 1) ? image[offset] : 0;
}
inline void setU8(Bytes& image, int offset, int value) {
    if (fits(image, offset, 1))
        image[offset] = static_cast<uint8_t>(value);
}
inline int getU16(const Bytes& image, int offset) {
    return fits(image, offset, 2) ? image[offset] | (image[offset + 1] << 8) : 0;
}
inline void setU16(Bytes& image, int offset, int value) {
    if (fits(image, offset, 2)) {
        image[offset] = static_cast<uint8_t>(value & 0xFF);
        image[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
    }
}
inline int getI16(const Bytes& image, int offset) {
    return static_cast<int16_t>(getU16(image, offset));
}

inline void copyOut(const Bytes& image, int offset, uint8_t* destination, int length) {
    if (fits(image, offset, length))
        std::memcpy(destination, image.data() + offset, static_cast<size_t>(length));
}
inline void copyIn(Bytes& image, int offset, const uint8_t* source, int length) {
    if (fits(image, offset, length))
        std::memcpy(image.data() + offset, source, static_cast<size_t>(length));
}

}  // namespace sim
