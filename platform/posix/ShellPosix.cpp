#include "platform/Shell.h"

namespace platform {

// Native builds run the tests only: there is no shell to hand an address to, and debugger
// lines would only clutter the test output.
void openWithShell(const std::string&) {}

void debugOutput(const std::string&) {}

}  // namespace platform
