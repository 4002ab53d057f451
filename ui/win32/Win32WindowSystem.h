#pragma once
#include "ui/win32/WinApi.h"

#include <filesystem>
#include <set>
#include <string>

#include "ui/WindowHost.h"

namespace ui::win32 {

// The process's window system under Win32: makes Win32Window hosts, registers each
// window class name once, and answers the screen and top-level window questions.
// Constructing it installs it as the toolkit's window system; destroying it restores the
// previous one.
class Win32WindowSystem final : public IWindowSystem {
public:
    explicit Win32WindowSystem(HINSTANCE instance = GetModuleHandleW(nullptr));
    ~Win32WindowSystem() override;
    Win32WindowSystem(const Win32WindowSystem&) = delete;
    Win32WindowSystem& operator=(const Win32WindowSystem&) = delete;

    std::unique_ptr<IWindowHost> CreateHost(WindowImplBase& window) override;
    int FullScreenClientWidth() const override;
    // The program declares itself DPI aware, so this is the real DPI, not a virtualised 96.
    int DisplayDpi() const override;
    bool FindTopLevelWindow(const std::string& className) const override;
    Rect WorkAreaAt(Point pt) const override;
    void PostQuit(int code) override { PostQuitMessage(code); }

    // Sets the scale of all windows from the primary display: its DPI, and at least 150 % on
    // very wide screens (ui/DisplayScale.h).
    void ApplyDisplayScale() const;

    // Registers the window class of the toolkit's windows under `name` (once).
    bool RegisterWindowClass(const std::wstring& name);
    // Registers a class for the host's own pop-ups (drop-down lists, layered windows).
    bool RegisterPopupClass(const wchar_t* name, WNDPROC proc);
    // Registers a class of the host's own with exactly the class `style` given.
    bool RegisterOwnClass(const wchar_t* name, WNDPROC proc, UINT style) {
        return Register(name, proc, style);
    }
    HINSTANCE Instance() const { return m_instance; }

private:
    bool Register(const std::wstring& name, WNDPROC proc, UINT style);

    HINSTANCE m_instance;
    std::set<std::wstring> m_registered;
    IWindowSystem* m_previous = nullptr;
};

// Runs the thread's message loop until WM_QUIT and returns its exit code.
int RunMessageLoop();

}  // namespace ui::win32
