#include <windows.h>
// The shell after the Windows headers it builds on.
#include <shellapi.h>

#include "platform/Shell.h"
#include "platform/win32/ComApartment.h"
#include "platform/win32/LateLibrary.h"
#include "platform/win32/WideText.h"

namespace platform {

void openWithShell(const std::string& address) {
    using Execute = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
    static const Execute execute = win32::lateEntry<Execute>(L"shell32.dll", "ShellExecuteW");
    if (!execute)
        return;
    // The shell may hand the address to an extension that expects COM on this thread.
    win32::ensureComApartment(false);
    execute(nullptr, L"open", win32::widen(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace platform
