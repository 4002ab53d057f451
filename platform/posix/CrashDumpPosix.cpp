/*
 * Crash dumps are not written natively; installing the filter does nothing.
 */
#include "platform/CrashDump.h"

namespace platform {

void installCrashDumpFilter() {}

}  // namespace platform
