#include <windows.h>

#include <string>

#include "platform/DebugOutput.h"

namespace platform {

void writeDebugOutput(std::string_view text) {
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), units);
    OutputDebugStringW(wide.c_str());
}

}  // namespace platform
