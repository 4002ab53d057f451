/*
 * Reads and writes the packed fields of a three-byte strip entry and converts picked colours to
 * and from the five stepped levels. Every setter goes through withBits, which changes only its
 * field's bits and keeps the rest of the byte. The range-limited setters clamp first, while the
 * colour setters rely on the mask alone.
 */
#include "sessions/mouse/StripEntry.h"

#include <algorithm>

namespace strip {

namespace {

uint8_t withBits(uint8_t byte, int shift, int width, int value) {
    // With shift 4 and width 3 the mask is 0x70; the value is masked after shifting, so a colour
    // of 9 in a 3-bit field stores 1.
    const int mask = ((1 << width) - 1) << shift;
    return static_cast<uint8_t>((byte & ~mask) | ((value << shift) & mask));
}

int bits(uint8_t byte, int shift, int width) {
    return (byte >> shift) & ((1 << width) - 1);
}

}  // namespace

int direction(const StripBytes& e) {
    return bits(e[0], 0, 3);
}
void setDirection(StripBytes& e, int value) {
    e[0] = withBits(e[0], 0, 3, std::clamp(value, 0, 6));
}
int speed(const StripBytes& e) {
    // Speed is stored inverted: speed 7 is bits 0, speed 2 is bits 5.
    return kMaxSpeed - bits(e[0], 4, 3);
}
void setSpeed(StripBytes& e, int value) {
    e[0] = withBits(e[0], 4, 3, kMaxSpeed - std::clamp(value, 0, kMaxSpeed));
}
bool rhythm(const StripBytes& e) {
    return bits(e[0], 3, 1) != 0;
}
void setRhythm(StripBytes& e, bool on) {
    e[0] = withBits(e[0], 3, 1, on ? 1 : 0);
}
bool coloursInUse(const StripBytes& e) {
    return bits(e[1], 3, 1) != 0;
}
void setColoursInUse(StripBytes& e, bool on) {
    e[1] = withBits(e[1], 3, 1, on ? 1 : 0);
}
int transitionColour(const StripBytes& e) {
    return bits(e[1], 0, 3);
}
void setTransitionColour(StripBytes& e, int colour) {
    e[1] = withBits(e[1], 0, 3, colour);
}
int backgroundColour(const StripBytes& e) {
    return bits(e[1], 4, 3);
}
void setBackgroundColour(StripBytes& e, int colour) {
    e[1] = withBits(e[1], 4, 3, colour);
}
int directionLoops(const StripBytes& e) {
    // Counts are stored minus one so that 32 fits five bits: count 1 is 0, count 32 is 31.
    return bits(e[2], 3, 5) + 1;
}
void setDirectionLoops(StripBytes& e, int count) {
    e[2] = withBits(e[2], 3, 5, std::clamp(count, 1, kMaxDirectionLoops) - 1);
}
int colourLoops(const StripBytes& e) {
    return bits(e[2], 0, 3) + 1;
}
void setColourLoops(StripBytes& e, int count) {
    e[2] = withBits(e[2], 0, 3, std::clamp(count, 1, kMaxColourLoops) - 1);
}

uint8_t levelToByte(int level) {
    level = std::clamp(level, 0, kMaxStepLevel);
    // Level 4 gives 255, as 4 * 64 = 256 does not fit a byte; level 3 gives 192.
    return level == kMaxStepLevel ? 255 : static_cast<uint8_t>(level * 64);
}

int byteToLevel(uint8_t value) {
    // Rounding up keeps a shown colour stable: 64 is level 1 again, not 2, so opening the
    // picker and pressing OK never changes the entry.
    return std::min(kMaxStepLevel, (value + 63) / 64);
}

std::array<uint8_t, 3> steppedColour(const StripBytes& e) {
    // Bits 0-2 can hold up to 7; levelToByte clamps anything above 4 to 255.
    return {levelToByte(bits(e[0], 0, 3)), levelToByte(bits(e[1], 0, 3)), levelToByte(bits(e[2], 0, 3))};
}

void setSteppedColour(StripBytes& e, uint8_t red, uint8_t green, uint8_t blue) {
    e[0] = withBits(e[0], 0, 3, byteToLevel(red));
    e[1] = withBits(e[1], 0, 3, byteToLevel(green));
    e[2] = withBits(e[2], 0, 3, byteToLevel(blue));
}

StripBytes dpiStepEntry(const StripBytes& old, uint8_t red, uint8_t green, uint8_t blue) {
    // Only A keeps its other bits; B and C are replaced by the bare levels, so their other fields
    // become zero.
    return {withBits(old[0], 0, 3, byteToLevel(red)), static_cast<uint8_t>(byteToLevel(green)),
            static_cast<uint8_t>(byteToLevel(blue))};
}

StripBytes dpiFreeEntry(uint8_t red, uint8_t green, uint8_t blue) {
    return {red, green, blue};
}

}  // namespace strip
