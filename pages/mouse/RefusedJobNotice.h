#pragma once
#include <string_view>

// The notice a mouse page shows when its job ended without doing what it was asked while the
// mouse is still there ("*083"); empty otherwise. Re-enabling the page silently would leave
// the user believing the settings were written or the file saved. A mouse that is gone has
// its own notice and a disabled page.
inline std::string_view refusedJobNotice(bool ran, bool ok, bool stillConnected) {
    return ran && !ok && stillConnected ? "*083" : "";
}
