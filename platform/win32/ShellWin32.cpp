#include <windows.h>
// The shell after the Windows headers it builds on.
#include <shellapi.h>

#include "platform/Shell.h"
#include "platform/win32/WideText.h"

namespace platform {

void openWithShell(const std::string& address) {
    ShellExecuteW(nullptr, L"open", win32::widen(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace platform
