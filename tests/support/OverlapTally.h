#pragma once
// Calls the simulators saw while another thread was inside the same library, summed over the
// simulator tests of this run (each test adds its count before it unloads the libraries).

#include <atomic>

namespace testing_support {

inline std::atomic<int>& overlapTally() {
    static std::atomic<int> tally{0};
    return tally;
}

}  // namespace testing_support
