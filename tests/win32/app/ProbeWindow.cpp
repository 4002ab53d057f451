// A stand-in for a game: a plain top-level window with the title given on the command line,
// brought to the front, that lives until it is closed (or for a minute at most).
#include <windows.h>

#include <string>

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
    // The title as one argument: a caller that quotes it (it has spaces) gets it without quotes.
    std::wstring title = commandLine ? commandLine : L"";
    if (title.size() >= 2 && title.front() == L'"' && title.back() == L'"')
        title = title.substr(1, title.size() - 2);
    HWND window =
        CreateWindowExW(0, windowClass.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                        480, 320, nullptr, nullptr, instance, nullptr);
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
