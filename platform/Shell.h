#pragma once
#include <string>

namespace platform {

// Opens an address (a web page, a file) with the shell's "Open" verb, shown normally.
// Nothing is reported when no program takes it.
void openWithShell(const std::string& address);

}  // namespace platform
