#pragma once
// One entry of the M41 light strip: the parameter set of one effect, three bytes A, B, C that
// the device reads in one of three ways depending on the effect.
//
//   byte A  bits 0-2 direction, bit 3 sound style (1 rhythm, 0 classic), bits 4-6 7 - speed
//   byte B  bits 0-2 transition colour, bit 3 colours in use, bits 4-6 background colour
//   byte C  bits 0-2 colour loop count - 1, bits 3-7 direction loop count - 1
//
// A free-colour effect keeps red, green and blue in A, B and C. A stepped-colour effect keeps
// a level 0..4 per channel in bits 0-2 of each byte, leaving the other bits alone.

#include <array>
#include <cstdint>

using StripBytes = std::array<uint8_t, 3>;

namespace strip {

inline constexpr int kMaxSpeed = 7;
inline constexpr int kMaxDirectionLoops = 32;
inline constexpr int kMaxColourLoops = 8;
inline constexpr int kMaxStepLevel = 4;

int direction(const StripBytes& e);
void setDirection(StripBytes& e, int direction);  // 0..6
int speed(const StripBytes& e);
void setSpeed(StripBytes& e, int speed);  // 0..7
bool rhythm(const StripBytes& e);
void setRhythm(StripBytes& e, bool rhythm);
bool coloursInUse(const StripBytes& e);
void setColoursInUse(StripBytes& e, bool inUse);
int transitionColour(const StripBytes& e);
void setTransitionColour(StripBytes& e, int colour);  // 0..7
int backgroundColour(const StripBytes& e);
void setBackgroundColour(StripBytes& e, int colour);  // 0..7
int directionLoops(const StripBytes& e);              // 1..32
void setDirectionLoops(StripBytes& e, int count);
int colourLoops(const StripBytes& e);  // 1..8
void setColourLoops(StripBytes& e, int count);

// The byte that shows a stepped level: 0, 64, 128, 192, 255.
uint8_t levelToByte(int level);
// The level of a picked channel byte: 0 for 0, else the level whose shown byte is the first
// at or above it. A shown byte reads back as its own level.
int byteToLevel(uint8_t value);
// The stepped colour of an entry, as red, green and blue bytes.
std::array<uint8_t, 3> steppedColour(const StripBytes& e);
// Stores the levels of a picked colour in bits 0-2 of A, B and C.
void setSteppedColour(StripBytes& e, uint8_t red, uint8_t green, uint8_t blue);

// The two entries that follow the mouse's current DPI colour: entry 16 shows it stepped
// (the level of red in bits 0-2 of A, other bits of A kept; B and C the levels of green and
// blue), entry 21 as a free colour.
inline constexpr int kDpiStepEntry = 16;
inline constexpr int kDpiFreeEntry = 21;
StripBytes dpiStepEntry(const StripBytes& old, uint8_t red, uint8_t green, uint8_t blue);
StripBytes dpiFreeEntry(uint8_t red, uint8_t green, uint8_t blue);

}  // namespace strip
