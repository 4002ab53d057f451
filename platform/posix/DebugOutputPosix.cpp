/*
 * Debug output is discarded natively, and the text is ignored.
 */
#include "platform/DebugOutput.h"

namespace platform {

void writeDebugOutput(std::string_view) {}

}  // namespace platform
