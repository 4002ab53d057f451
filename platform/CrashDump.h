#pragma once

namespace platform {

// Installs the process's unhandled-exception filter: on a crash it writes a minidump named
// "Corvane_M41.dmp" into the temporary folder and lets the process end. Nothing is shown
// to the user. Natively (no minidumps) it does nothing.
void installCrashDumpFilter();

}  // namespace platform
