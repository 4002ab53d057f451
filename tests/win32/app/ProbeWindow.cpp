// A stand-in for a game: a plain top-level window with the title given on the command line,
// brought to the front, that lives until it is closed (or for a minute at most).
#include <windows.h>

namespace {

LRESULT CALLBACK probeProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, msg, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = probeProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"TalvoranProbeWindow";
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, commandLine, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  40, 40, 480, 320, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    SetForegroundWindow(window);
    SetTimer(window, 1, 60000, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER)
            DestroyWindow(window);
        DispatchMessageW(&msg);
    }
    return 0;
}
