#pragma once
// The three press-type switches: how the middle button, the sensitivity button and the gun
// button act when held. One set per process: the M20 pages show and write them, and the
// M41 and M43 pages keep their gun press type here too. A read-all on a job thread fills
// them while the window may draw them, hence the atomics.

#include <atomic>

struct PressTypes {
    std::atomic<int> middle{0};
    std::atomic<int> sensitivity{0};
    std::atomic<int> gun{0};
};

inline PressTypes& processPressTypes() {
    static PressTypes types;
    return types;
}
