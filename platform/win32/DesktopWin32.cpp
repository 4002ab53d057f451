/*
 * Desktop queries for Windows: the per-user settings folder under roaming app data, the UI
 * language tag, and the monitor work areas with the primary monitor first. It also saves and
 * restores a window's normal placement, brings forward an open system dialog, and reads and writes
 * the run-at-login entry in the user's Run registry key. Shell and COM functions are looked up at
 * first use through lateEntry.
 */
#include <windows.h>
// The shell after windows.h.
#include <shlobj.h>

#include <string_view>
#include <system_error>

#include "platform/Desktop.h"
#include "platform/win32/ComApartment.h"
#include "platform/win32/LateLibrary.h"
#include "platform/win32/UniqueOwner.h"
#include "platform/win32/WideText.h"

namespace platform {

namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// The value name under the Run key that holds the login command.
constexpr wchar_t kRunValue[] = L"Talvoran";

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM context) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info))
        return TRUE;
    auto& areas = *reinterpret_cast<std::vector<ScreenRect>*>(context);
    const ScreenRect area{info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
    // The primary monitor goes to the front, so it is areas[0] whenever it reports. The others
    // follow in enumeration order.
    if (info.dwFlags & MONITORINFOF_PRIMARY)
        areas.insert(areas.begin(), area);
    else
        areas.push_back(area);
    return TRUE;
}

// The system's dialogs are of the dialog class; the program's own windows are not.
struct OpenDialogSearch {
    // An owner of nullptr matches a dialog with any owner.
    HWND owner = nullptr;
    HWND found = nullptr;
};

BOOL CALLBACK findOpenDialog(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<OpenDialogSearch*>(context);
    wchar_t className[16] = {};
    // Sixteen characters hold "#32770"; longer names are cut short and do not match.
    GetClassNameW(window, className, 16);
    if (std::wstring_view(className) != L"#32770")
        return TRUE;
    if (search.owner && GetWindow(window, GW_OWNER) != search.owner)
        return TRUE;
    search.found = window;
    // Returning FALSE stops the enumeration at the first matching dialog.
    return FALSE;
}

}  // namespace

std::filesystem::path userSettingsFolder() {
    using KnownFolder = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);
    static const KnownFolder knownFolder =
        win32::lateEntry<KnownFolder>(L"shell32.dll", "SHGetKnownFolderPath");
    PWSTR roaming = nullptr;
    std::filesystem::path folder;
    // KF_FLAG_CREATE has the system create the roaming folder if it is missing.
    if (knownFolder && SUCCEEDED(knownFolder(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &roaming)))
        folder = std::filesystem::path(roaming) / L"Talvoran";
    // The string is freed whether or not the call succeeded, since comFree accepts nullptr.
    win32::comFree(roaming);
    if (folder.empty())
        return folder;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

std::string displayLanguageTag() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    const LANGID language = GetUserDefaultUILanguage();
    // The UI language ID becomes a locale name such as "en-US". On failure the tag is empty.
    if (!LCIDToLocaleName(MAKELCID(language, SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0))
        return {};
    return win32::narrow(name);
}

std::vector<ScreenRect> monitorWorkAreas() {
    std::vector<ScreenRect> areas;
    EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&areas));
    return areas;
}

std::optional<WindowPlace> windowPlaceOf(void* nativeWindow) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!nativeWindow || !GetWindowPlacement(static_cast<HWND>(nativeWindow), &placement))
        return std::nullopt;
    const RECT& r = placement.rcNormalPosition;
    // A window minimised to the tray or taskbar keeps its normal rectangle; maximised is
    // remembered from the state it returns to.
    const bool maximised =
        placement.showCmd == SW_SHOWMAXIMIZED ||
        (placement.showCmd == SW_SHOWMINIMIZED && (placement.flags & WPF_RESTORETOMAXIMIZED));
    // Width and height come from the edges; for example, left 100 and right 900 give width 800.
    return WindowPlace{r.left, r.top, r.right - r.left, r.bottom - r.top, maximised};
}

void moveWindowTo(void* nativeWindow, const WindowPlace& place) {
    HWND window = static_cast<HWND>(nativeWindow);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!window || !GetWindowPlacement(window, &placement))
        return;
    placement.rcNormalPosition = {place.x, place.y, place.x + place.width, place.y + place.height};
    // A hidden window stays hidden but takes the new rectangle, so it appears there when it is
    // shown.
    if (IsWindowVisible(window))
        placement.showCmd = place.maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    else
        placement.showCmd = SW_HIDE;
    SetWindowPlacement(window, &placement);
}

bool bringOpenDialogForward(void* nativeWindow) {
    OpenDialogSearch search{static_cast<HWND>(nativeWindow), nullptr};
    // Only windows of the calling thread are searched, so the dialog must belong to this thread.
    EnumThreadWindows(GetCurrentThreadId(), findOpenDialog, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return false;
    ShowWindow(search.found, SW_SHOW);
    SetForegroundWindow(search.found);
    return true;
}

std::optional<std::string> runAtLoginCommand() {
    HKEY raw = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, &raw) != ERROR_SUCCESS)
        return std::nullopt;
    UniqueRegKey key(raw);
    wchar_t value[2048] = {};
    // One character is held back so the buffer stays terminated even if the stored text is not.
    DWORD size = sizeof(value) - sizeof(wchar_t);
    DWORD type = 0;
    // Only string values count; a value of any other type reads as no entry.
    if (RegQueryValueExW(key.get(), kRunValue, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::nullopt;
    return win32::narrow(value);
}

bool setRunAtLogin(const std::optional<std::string>& commandLine) {
    HKEY raw = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &raw, nullptr) !=
        ERROR_SUCCESS)
        return false;
    UniqueRegKey key(raw);
    if (!commandLine) {
        const LONG result = RegDeleteValueW(key.get(), kRunValue);
        // Deleting a value that does not exist counts as success.
        return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
    }
    const std::wstring value = win32::widen(*commandLine);
    // The size is in bytes and includes the terminating null.
    return RegSetValueExW(key.get(), kRunValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

}  // namespace platform
