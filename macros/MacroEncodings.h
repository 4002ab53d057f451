#pragma once
// The three stream encodings behind MacroCodec.h, one file each.
#include <span>
#include <vector>

#include "macros/MacroCodec.h"

namespace macro_detail {

std::vector<uint8_t> encodeA(const MacroFamilyTraits& traits, std::span<const MacroEvent> events,
                             int loopMode, int count);
DecodedMacro decodeA(const MacroFamilyTraits& traits, std::span<const uint8_t> bytes);
int encodedSizeA(const MacroEvent& e);  // bytes of one event, 0 when it is not encoded
bool writesLoopA(const MacroFamilyTraits& traits, int loopMode);

std::vector<uint8_t> encodeB(const MacroFamilyTraits& traits, std::span<const MacroEvent> events,
                             int loopMode, int count, bool stop);
DecodedMacro decodeB(const MacroFamilyTraits& traits, std::span<const uint8_t> bytes);
int encodedSizeB(const MacroEvent& e);
bool writesLoopB(int loopMode);

std::vector<uint8_t> encodeC(std::span<const MacroEvent> events, int loopMode, int count);
DecodedMacro decodeC(std::span<const uint8_t> bytes);

// Shared by the encodings.
bool isButtonCode(int type);  // 0xA1.. presses and 0x21.. releases of the five buttons
int buttonValueOf(int type);  // the value the recorder stores for a button code
std::string loopOption(const MacroFamilyTraits& traits,
                       const char* base);  // "circle_all" -> "circle_all_M20"

}  // namespace macro_detail
