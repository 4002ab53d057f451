#include "platform/Shell.h"

namespace platform {

// Native builds run the tests only: there is no shell to hand an address to.
void openWithShell(const std::string&) {}

}  // namespace platform
