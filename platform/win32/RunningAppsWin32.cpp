// The running programs: the owners of the visible top-level windows that appear on the
// taskbar, read with the limited query right so that elevated programs are listed too.
#include <windows.h>

#include <algorithm>
#include <set>

#include "platform/RunningApps.h"
#include "platform/win32/UniqueOwner.h"
#include "platform/win32/WideText.h"

namespace platform {

namespace {

// Full path of a process's executable, or empty when the process cannot be opened or queried;
// 32768 characters covers the longest path the system allows.
std::string exePathOf(DWORD processId) {
    UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process)
        return {};
    std::wstring path(32768, L'\0');
    DWORD size = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process.get(), 0, path.data(), &size))
        return {};
    path.resize(size);
    return win32::narrow(path);
}

// A window a user would call a program: shown, titled, unowned, not a tool window.
bool isProgramWindow(HWND window) {
    // Hidden windows and owned windows such as dialogs do not count.
    if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) != nullptr)
        return false;
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    // A tool window counts only if it also asks to appear on the taskbar.
    if ((exStyle & WS_EX_TOOLWINDOW) && !(exStyle & WS_EX_APPWINDOW))
        return false;
    return GetWindowTextLengthW(window) > 0;
}

std::string_view fileName(std::string_view path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

class SystemRunningApps final : public RunningApps {
public:
    std::vector<RunningApp> list() override {
        std::vector<HWND> windows;
        // Collects every qualifying top-level window first; the callback reaches the vector
        // through the LPARAM.
        EnumWindows(
            [](HWND window, LPARAM param) -> BOOL {
                if (isProgramWindow(window))
                    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&windows));
        std::vector<RunningApp> apps;
        std::set<std::string> seen;
        for (HWND window : windows) {
            DWORD processId = 0;
            GetWindowThreadProcessId(window, &processId);
            // Windows of this program itself are left out.
            if (processId == GetCurrentProcessId())
                continue;
            std::string path = exePathOf(processId);
            // The set keeps one entry per executable path, so a program with many windows or
            // processes is listed once, under the first window enumerated; a window whose path
            // cannot be read is dropped.
            if (path.empty() || !seen.insert(path).second)
                continue;
            // Room for the title plus its terminator.
            std::wstring title(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
            title.resize(static_cast<size_t>(
                std::max(0, GetWindowTextW(window, title.data(), static_cast<int>(title.size())))));
            apps.push_back(
                {.processId = processId, .exePath = std::move(path), .title = win32::narrow(title)});
        }
        // Sorted by executable file name without case or folder, so "D:\b\alpha.exe" comes before
        // "C:\a\Zed.exe".
        std::sort(apps.begin(), apps.end(), [](const RunningApp& a, const RunningApp& b) {
            return lstrcmpiW(win32::widen(fileName(a.exePath)).c_str(),
                             win32::widen(fileName(b.exePath)).c_str()) < 0;
        });
        return apps;
    }
};

}  // namespace

RunningApps& systemRunningApps() {
    static SystemRunningApps apps;
    return apps;
}

}  // namespace platform
