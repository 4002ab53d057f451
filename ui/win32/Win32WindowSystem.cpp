/*
 * Implements the Win32 window system. The constructor saves the current toolkit window system and
 * installs itself in its place, and the destructor puts the saved one back. CreateHost makes a
 * Win32Window for each toolkit window. The screen queries go straight to the system, and
 * DisplayDpi with the full-screen width drives the global paint scale. Register keeps a set of
 * class names so each name is registered with Windows at most once per object.
 */
#include "ui/win32/Win32WindowSystem.h"

#include "ui/DisplayScale.h"
#include "ui/PaintManager.h"
#include "ui/win32/Utf16.h"
#include "ui/win32/Win32Window.h"

namespace ui::win32 {

Win32WindowSystem::Win32WindowSystem(HINSTANCE instance) : m_instance(instance) {
    m_previous = GetWindowSystem();
    SetWindowSystem(this);
}

// The previous system is restored only if this one is still installed, so a system installed later
// is not displaced by this one's destruction.
Win32WindowSystem::~Win32WindowSystem() {
    if (GetWindowSystem() == this)
        SetWindowSystem(m_previous);
}

std::unique_ptr<IWindowHost> Win32WindowSystem::CreateHost(WindowImplBase& window) {
    return std::make_unique<Win32Window>(*this, window);
}

Rect Win32WindowSystem::WorkAreaAt(Point pt) const {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    // A point on no monitor falls back to the primary monitor; rcWork leaves out the taskbar and
    // docked bars.
    GetMonitorInfoW(MonitorFromPoint(POINT{pt.x, pt.y}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& r = monitor.rcWork;
    return {r.left, r.top, r.right, r.bottom};
}

int Win32WindowSystem::FullScreenClientWidth() const {
    return GetSystemMetrics(SM_CXFULLSCREEN);
}

bool Win32WindowSystem::FindTopLevelWindow(const std::string& className) const {
    return FindWindowW(Widen(className).c_str(), nullptr) != nullptr;
}

int Win32WindowSystem::DisplayDpi() const {
    HDC screen = GetDC(nullptr);
    // If the screen DC cannot be obtained, the standard 96 DPI is used and there is nothing to
    // release.
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi;
}

void Win32WindowSystem::ApplyDisplayScale() const {
    CPaintManagerUI::SetScale(ScaleForDisplay(DisplayDpi(), FullScreenClientWidth()));
}

bool Win32WindowSystem::Register(const std::wstring& name, WNDPROC proc, UINT style) {
    if (name.empty())
        return false;
    // A name already registered returns true at once, so the proc and style of later calls for
    // that name are ignored.
    if (m_registered.count(name))
        return true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = m_instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The program's icon (resource 1 of the exe) in the caption, the taskbar and Alt+Tab;
    // programs without one (tests, the gallery) get the system's default.
    wc.hIcon = static_cast<HICON>(LoadImageW(m_instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                                             LR_DEFAULTCOLOR));
    wc.hIconSm = static_cast<HICON>(LoadImageW(m_instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                               LR_DEFAULTCOLOR));
    wc.lpszClassName = name.c_str();
    // A class left registered by an earlier system object in this process is reused.
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;
    m_registered.insert(name);
    return true;
}

bool Win32WindowSystem::RegisterWindowClass(const std::wstring& name) {
    return Register(name, &Win32Window::WindowProc, CS_DBLCLKS);
}

bool Win32WindowSystem::RegisterPopupClass(const wchar_t* name, WNDPROC proc) {
    // The drop shadow is the system's; our pop-ups paint everything else themselves.
    return Register(name, proc, CS_DBLCLKS | CS_DROPSHADOW);
}

int RunMessageLoop() {
    MSG msg;
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // GetMessageW returns -1 on error, which gives exit code 1; on WM_QUIT it returns 0, and
    // msg.wParam holds the code given to PostQuitMessage.
    return got < 0 ? 1 : static_cast<int>(msg.wParam);
}

}  // namespace ui::win32
