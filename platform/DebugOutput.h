#pragma once
#include <string_view>

namespace platform {

// Writes a trace line to the debugger's output (OutputDebugString under Windows). The
// program writes no log file; a developer watching with a debugger sees these lines. The
// native build has no debugger output and drops them.
void writeDebugOutput(std::string_view text);

}  // namespace platform
