#pragma once
// How much room a device has for one macro: the macro against what one macro may hold (its
// stream and its name), and the device's macro memory that the macros stored there use. The
// device syncs answer it from the same limits they place macros by, so a macro the screens
// mark as fitting is one the sync would place.

#include <cstddef>
#include <string>

#include "macros/MacroRecord.h"

// The first limit a macro breaks.
enum class MacroRoomLimit {
    None,
    Size,        // its stream is longer than one macro may be
    NameLength,  // its name is longer than the device's name field
    MemoryFull,  // the device's macro memory has no room left for it
    TableFull,   // the device holds as many macros as it can
};

struct MacroRoom {
    size_t bytes = 0;      // the macro's stream
    size_t byteLimit = 0;  // one macro holds at most this many bytes
    size_t nameUnits = 0;  // UTF-16 units of its name
    size_t nameLimit = 0;
    // The device's macro memory: what the other stored macros use, what this macro takes in
    // it, and what the memory holds (0 when the device does not say).
    size_t memoryUsed = 0;
    size_t memoryNeeded = 0;
    size_t memoryCapacity = 0;
    int storedMacros = 0;  // other macros on the device
    int macroLimit = 0;    // 0: no fixed number of macros
    MacroRoomLimit breaks = MacroRoomLimit::None;

    bool fits() const { return breaks == MacroRoomLimit::None; }
};

// The macro against one macro's limits: fills bytes, nameUnits, the two limits and breaks
// (Size before NameLength). The memory part is the caller's.
MacroRoom measureMacro(const MacroRecord& macro, size_t byteLimit, size_t nameLimit);

// What the macro screens show for a room, in the current language:
//   memoryText   "412 of 992 bytes", "4 of 6 macros" (a device that counts macros), or
//                "3 macros on the device, 120 bytes" when the device does not tell its capacity
//   macroText    "This macro: 40 of 224 bytes"
//   verdictText  "Fits on the device", or the limit it breaks
std::string macroRoomMemoryText(const MacroRoom& room);
std::string macroRoomMacroText(const MacroRoom& room);
std::string macroRoomVerdictText(const MacroRoom& room);
// The bar, in per mille, at most 1000: the memory (or the macros) used with this macro
// against the capacity, or this macro against its own limit when the capacity is unknown.
int macroRoomBarPerMille(const MacroRoom& room);
