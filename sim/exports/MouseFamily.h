#pragma once
// What differs between the M41, M43 and M72 mice, chosen by the SIM_FAMILY_* switch the
// build sets for each library.

#include "device/LibraryContract.h"

namespace sim::mouse {

#if defined(SIM_FAMILY_M41)
// Variant 0 has three key profiles and ten fire buffers; the light-strip variant two and seven.
inline int profileCount(int variant) {
    return variant == 0 ? 3 : 2;
}
inline int fireMacroCount(int variant) {
    return variant == 0 ? 10 : 7;
}
inline constexpr int kFireCommandSize = contract::kFireCommandSize;
inline constexpr int kMacroDataSize = contract::kM41M43MacroDataSize;
inline constexpr int kMacroNameReadSize = contract::kM41M43MacroNameReadSize;
#elif defined(SIM_FAMILY_M43)
inline int profileCount(int) {
    return 3;
}
inline int fireMacroCount(int) {
    return 10;
}
inline constexpr int kFireCommandSize = contract::kM43FireCommandSize;
inline constexpr int kMacroDataSize = contract::kM41M43MacroDataSize;
inline constexpr int kMacroNameReadSize = contract::kM41M43MacroNameReadSize;
#elif defined(SIM_FAMILY_M72)
inline int profileCount(int) {
    return 2;
}
inline int fireMacroCount(int) {
    return 7;
}
inline constexpr int kFireCommandSize = contract::kFireCommandSize;
inline constexpr int kMacroDataSize = contract::kM72MacroDataSize;
inline constexpr int kMacroNameReadSize = contract::kMacroNameSize;
#else
#error "build the mouse export layer with SIM_FAMILY_M41, SIM_FAMILY_M43 or SIM_FAMILY_M72"
#endif

}  // namespace sim::mouse
