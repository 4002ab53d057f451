#pragma once
#include "macros/MacroFamily.h"

// Every family's macros go through each fuzz target.
inline constexpr MacroFamily kFuzzFamilies[] = {MacroFamily::M72,        MacroFamily::M43,
                                                MacroFamily::M41,        MacroFamily::M20,
                                                MacroFamily::M20_Driver, MacroFamily::Keyboard};

// Stops the run with a crash libFuzzer reports when a property does not hold.
#define FUZZ_CHECK(condition) \
    do {                      \
        if (!(condition))     \
            __builtin_trap(); \
    } while (0)
