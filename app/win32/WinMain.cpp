// Process entry: registers the main window class, shows an empty main window centred on its
// monitor's work area and runs the message loop until the window is closed.
#include <windows.h>

namespace {

constexpr wchar_t kWindowClass[] = L"Talvoran";
constexpr wchar_t kInitialTitle[] = L"Talvoran";
constexpr int kInitialWidth = 1310;
constexpr int kInitialHeight = 749;

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Places the window in the middle of the work area of the monitor it is on.
void centreOnWorkArea(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    RECT frame{};
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor) ||
        !GetWindowRect(window, &frame)) {
        return;
    }
    const RECT& work = monitor.rcWork;
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int x = work.left + (work.right - work.left - width) / 2;
    const int y = work.top + (work.bottom - work.top - height) / 2;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = mainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kWindowClass;
    if (!RegisterClassExW(&windowClass)) {
        return 1;
    }

    // The window class and its brush are released by the system when the process ends;
    // the window itself is destroyed by the default WM_CLOSE handling.
    HWND window = CreateWindowExW(0, kWindowClass, kInitialTitle, WS_OVERLAPPEDWINDOW, 0, 0, kInitialWidth,
                                  kInitialHeight, nullptr, nullptr, instance, nullptr);
    if (!window) {
        return 1;
    }
    centreOnWorkArea(window);
    ShowWindow(window, showCommand);
    UpdateWindow(window);

    MSG message{};
    BOOL result = 0;
    while ((result = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return result < 0 ? 1 : static_cast<int>(message.wParam);
}
