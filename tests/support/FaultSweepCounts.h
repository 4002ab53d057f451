#pragma once
// The tallies of a fault sweep, printed when the sweep program ends: how many device calls
// were made to fail, how many unplug points and malformed files were tried, and every way the
// program misbehaved under them. Reaching the print at all means nothing crashed.

#include <cstdio>

#include "tests/support/OverlapTally.h"

namespace testing_support {

struct FaultSweepCounts {
    const char* subject = "";
    int callsFailed = 0;
    int unplugPoints = 0;
    int malformedFiles = 0;
    int hangs = 0;
    int halfWritten = 0;
    int successClaimed = 0;
    int readAfterReplugFailed = 0;
    int readGoesOn = 0;  // read-alls that went on past a failing get (counted, not faults)

    ~FaultSweepCounts() {
        std::printf(
            "fault sweep (%s): %d calls made to fail, %d unplug points, %d malformed files; %d hangs, "
            "%d half-written files, %d failures reported as success, %d failed reads after replugging, "
            "%d overlapping library calls, 0 crashes (the run ended)\n",
            subject, callsFailed, unplugPoints, malformedFiles, hangs, halfWritten, successClaimed,
            readAfterReplugFailed, overlapTally().load());
    }
};

}  // namespace testing_support
