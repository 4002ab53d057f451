#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "ui/Geometry.h"

namespace ui {

class WindowImplBase;

// Window styles in the toolkit's own terms; the Win32 host maps them to WS_/WS_EX_ bits.
enum WindowStyle : unsigned {
    kStyleVisible = 1u << 0,
    kStyleOverlapped = 1u << 1,  // a normal top-level window
    kStyleCaption = 1u << 2,
    kStyleSysMenu = 1u << 3,
    kStyleThickFrame = 1u << 4,
    kStyleMinimizeBox = 1u << 5,
    kStyleMaximizeBox = 1u << 6,
    kStylePopup = 1u << 7,
    kStyleToolWindow = 1u << 8,
    kStyleTopMost = 1u << 9,
    kStyleAppWindow = 1u << 10,
    kStyleStaticEdge = 1u << 11,
    kStyleChild = 1u << 12,
};

// Window messages the portable code sends, posts or handles; the values are the Windows
// ones so the Win32 host passes them straight through.
enum WindowMessage : unsigned {
    kMsgDestroy = 0x0002,  // the native window is being destroyed (Win32 host only)
    kMsgClose = 0x0010,
    kMsgDeviceChange = 0x0219,
    kMsgNcLButtonDblClk = 0x00A3,
    kMsgSysCommand = 0x0112,
    kMsgUser = 0x0400,
};
inline constexpr uintptr_t kSysCommandMinimize = 0xF020;

// One native window, as the window system made it for a WindowImplBase.
class IWindowHost {
public:
    virtual ~IWindowHost() = default;
    virtual bool Create(WindowImplBase* owner, const std::string& title, unsigned style, const Rect& rc) = 0;
    virtual bool IsAlive() const = 0;
    virtual void Show(bool show, bool activate) = 0;
    virtual bool IsShown() const = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual std::string GetTitle() const = 0;
    virtual Rect GetWindowRect() const = 0;
    virtual void Move(const Rect& rc) = 0;
    // Centres over the owner's window, or on the work area of the window's monitor.
    virtual void Center() = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
    // Shows the window, disables its owner and runs a local loop until it closes; then
    // re-enables and focuses the owner. Returns the close result.
    virtual int ShowModal() = 0;
    virtual void Close(int result) = 0;
    // Safe from any thread.
    virtual bool PostMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) = 0;
    virtual intptr_t SendMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) = 0;
    // Delivers `msg` once the window has no input or painting waiting, so a chain of such
    // messages never keeps clicks and repaints waiting (Win32: a short timer, which comes
    // after both; a window on screen paints once first). Window thread only.
    virtual void PostWhenIdle(unsigned msg) { PostMessage(msg, 0, 0); }
    // The platform's handle (HWND under Win32), for code that must pass it to the system.
    virtual void* NativeHandle() const = 0;
};

// Makes window hosts; one per process (Win32 in the program, headless in tests).
class IWindowSystem {
public:
    virtual ~IWindowSystem() = default;
    virtual std::unique_ptr<IWindowHost> CreateHost(WindowImplBase& window) = 0;
    // Client width of a full-screen window on the primary display.
    virtual int FullScreenClientWidth() const = 0;
    // Dots per inch of the primary display; 96 is 100 %.
    virtual int DisplayDpi() const { return 96; }
    // Is there a top-level window of this class (compared without regard to case)?
    virtual bool FindTopLevelWindow(const std::string& className) const = 0;
    // The work area (screen minus task bars) of the monitor showing `pt`, or of the primary
    // monitor when none does; pop-ups (menus) stay inside it.
    virtual Rect WorkAreaAt(Point /*pt*/) const { return {0, 0, 1920, 1040}; }
    // Ends the process's message loop with `code` once the current message is handled.
    virtual void PostQuit(int /*code*/) {}
};

// The scale of all windows for a primary display whose full-screen client area is this
// wide: layouts are designed for ordinary screens and shown at 150 % on very wide ones.
inline int ScaleForScreenWidth(int fullScreenClientWidth) {
    return fullScreenClientWidth > 2560 ? 150 : 100;
}

void SetWindowSystem(IWindowSystem* system);
IWindowSystem* GetWindowSystem();

}  // namespace ui
