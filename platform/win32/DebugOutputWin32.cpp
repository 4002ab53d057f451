/*
 * Sends text to an attached debugger, converted to wide text first.
 */
#include <windows.h>

#include <string>

#include "platform/DebugOutput.h"
#include "platform/win32/WideText.h"

namespace platform {

void writeDebugOutput(std::string_view text) {
    OutputDebugStringW(win32::widen(text).c_str());
}

}  // namespace platform
