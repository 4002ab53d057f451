#pragma once
#include <cstdint>
#include <optional>
#include <string>

// Where a macro assignment finds the name it shows. The four-byte families look the device
// index up in their device macro list; the M20 series looks its byte address up in a map
// that reads missing entries from the device on first use (which is why this is not const).
// The macro layer implements it over its records (macros/DeviceMacroNames.h).
class MacroNameLookup {
public:
    virtual ~MacroNameLookup() = default;
    // The name of the macro stored under `key`, or nothing when there is none.
    virtual std::optional<std::string> macroName(uint16_t key) = 0;
};
