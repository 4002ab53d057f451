#pragma once
// Process-wide choices the mouse settings pages make while they build their layouts and that
// the key assignment dialog and the fire key editor read later. Set on the user-interface
// thread; atomics because a job thread may render assignment texts meanwhile.
#include <atomic>

// 1 when the page layout embeds the macro folder page, 0 when it embeds the macro file page.
inline std::atomic<int>& macroPageIsFolder() {
    static std::atomic<int> flag{0};
    return flag;
}

// 1 when the layout's fire macro tab offers seven single-stage presets (its user data is "7").
inline std::atomic<int>& singleStagePresets() {
    static std::atomic<int> flag{0};
    return flag;
}

// The gun button's press type of the M20 family. The M41 and M43 pages set it from an option
// of their own layouts; only the M20 page ever sends it to a device.
inline std::atomic<int>& m20GunPressType() {
    static std::atomic<int> type{0};
    return type;
}
