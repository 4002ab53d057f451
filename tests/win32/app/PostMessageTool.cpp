// Posts one window message to the top-level window of a class, as the shell does for a
// tray icon's click:  talvoran_post_message.exe CLASS MESSAGE [WPARAM [LPARAM]]
// Exit codes: 0 posted, 1 no such window, 2 bad command line, 3 the post failed.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc < 3)
        return 2;
    HWND window = FindWindowW(argv[1], nullptr);
    if (!window)
        return 1;
    const UINT message = static_cast<UINT>(wcstoul(argv[2], nullptr, 0));
    const WPARAM wParam = argc > 3 ? static_cast<WPARAM>(wcstoull(argv[3], nullptr, 0)) : 0;
    const LPARAM lParam = argc > 4 ? static_cast<LPARAM>(wcstoll(argv[4], nullptr, 0)) : 0;
    // The window may open a menu in answer; it may take the foreground for that.
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    AllowSetForegroundWindow(processId);
    return PostMessageW(window, message, wParam, lParam) ? 0 : 3;
}
