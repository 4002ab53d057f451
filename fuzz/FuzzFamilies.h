#pragma once
#include "macros/MacroFamily.h"

// Every family's macros go through each fuzz target.
inline constexpr auto& kFuzzFamilies = kAllFamilies;

// Stops the run with a crash libFuzzer reports when a property does not hold.
#define FUZZ_CHECK(condition) \
    do {                      \
        if (!(condition))     \
            __builtin_trap(); \
    } while (0)
