#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "device/Family.h"

// Every family owns macro lists: the five mice and the keyboard's macro manager (K30).

// A for M41, M43, M72; B for the M20 series; C for the keyboard.
enum class MacroEncoding : uint8_t { A, B, C };

// Everything about a family's macros that is data.
struct MacroFamilyTraits {
    Family family;
    MacroEncoding encoding;
    bool longLength;     // encoding B with a 16-bit length (M20_Driver)
    size_t nameField;    // bytes of the UTF-16BE name field in files
    size_t dataField;    // bytes of the data field in files
    size_t streamLimit;  // a stream must stay below this many bytes
    std::string_view allMacrosFile;
    std::string_view groupFolder;    // empty: the family has no macro groups
    std::string_view controlSuffix;  // of the family's loop controls, e.g. "_M72"

    size_t recordSize() const { return nameField + dataField; }
    size_t nameUnits() const { return nameField / 2; }
};

const MacroFamilyTraits& macroFamilyTraits(Family family);

// Macro files are read whole, so every record a save wrote comes back. A file larger than this
// (64 MiB, some 30 000 records of the largest kind) is no macro file the program wrote: it is
// neither read nor ever overwritten.
inline constexpr size_t kMacroFileReadLimit = 64u << 20;
