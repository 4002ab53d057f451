#pragma once
#include "ui/win32/WinApi.h"

#include <atomic>
#include <memory>
#include <vector>

#include "platform/win32/UniqueOwner.h"
#include "ui/WindowImplBase.h"
#include "ui/win32/FontCache.h"
#include "ui/win32/GdiCanvas.h"
#include "ui/win32/GdiHandle.h"

namespace ui::win32 {

class Win32WindowSystem;
class DropDownWindow;
class CShadowWnd;

// Private messages of the host, above the application's WM_USER range.
enum HostMessage : UINT {
    kMsgPumpNotifications = WM_APP + 0x3A0,  // async notifications are queued
    kMsgFinishClose = WM_APP + 0x3A1,        // Close(result) was called
    kMsgAccessibleAction = WM_APP + 0x3A2,   // a screen reader asked for an action (AccessibleControl)
};

// One native window for a WindowImplBase: creation from the toolkit's styles, the window
// procedure (subclass first, then the base), double-buffered painting of the control
// tree, decoded mouse and keyboard input, timers, capture, the clipboard, modal loops and
// closing. The window may delete itself (and this host) in OnHostDestroyed.
class Win32Window final : public IWindowHost, public IPaintHost {
public:
    Win32Window(Win32WindowSystem& system, WindowImplBase& window);
    ~Win32Window() override;

    // IWindowHost
    bool Create(WindowImplBase* owner, const std::string& title, unsigned style, const Rect& rc) override;
    bool IsAlive() const override { return static_cast<bool>(m_hwnd); }
    void Show(bool show, bool activate) override;
    bool IsShown() const override;
    void SetTitle(const std::string& title) override;
    std::string GetTitle() const override;
    Rect GetWindowRect() const override;
    void Move(const Rect& rc) override;
    void Center() override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    int ShowModal() override;
    void Close(int result) override;
    bool PostMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) override;
    intptr_t SendMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) override;
    void PostWhenIdle(unsigned msg) override;
    void* NativeHandle() const override { return m_hwnd.get(); }

    // IPaintHost
    void Invalidate(const Rect& r) override;
    void SetTimer(unsigned nativeId, unsigned elapseMs) override;
    void KillTimer(unsigned nativeId) override;
    void SetCapture(bool capture) override;
    void WakeForNotifications() override;
    void ShowDropDown(CComboUI* combo) override;
    std::string GetClipboardText() override;
    ITextMetrics& Metrics() override { return m_metrics; }
    std::vector<unsigned> GetImageFrameDelays(const std::string& file) override;
    void MoveCursorTo(Point clientPt) override;
    void OnAccessibleEvent(CControlUI* control, AccessibleEvent event) override;

    HWND Handle() const { return m_hwnd.get(); }
    // The host of one of our windows; nullptr for any other handle or a window gone.
    static Win32Window* FromHandle(HWND hwnd);
    CPaintManagerUI& PaintManager() { return Manager(); }
    FontCache& Fonts() { return m_fonts; }
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    struct ModalState {
        bool done = false;
        int result = 2;
        // Another modal (a file dialog, an outer dialog) may have disabled the owner already:
        // only the one that disabled it enables it again.
        bool ownerWasEnabled = false;
    };
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    bool HandleInput(UINT msg, WPARAM wParam, LPARAM lParam);
    void Paint(HDC target, const RECT& dirty);
    void EnsureLaidOut();
    void FinishClose();
    void OnDestroyed();
    void OnDpiChanged(int dpi, const RECT& suggested);
    LRESULT HitTest(LPARAM lParam);
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    void DeliverIdleMessages();
    bool HasSkinCaption();
    CPaintManagerUI& Manager() { return m_window.GetPaintManager(); }

    Win32WindowSystem& m_system;
    WindowImplBase& m_window;
    // Owned; let go (not destroyed again) when the system destroys the window.
    platform::UniqueWindow m_hwnd;
    HWND m_ownerHwnd = nullptr;
    bool m_created = false;
    bool m_closing = false;
    static constexpr UINT_PTR kIdleTimer = 0x7A1D1E00;  // far above the paint manager's ids
    std::vector<unsigned> m_idleMessages;               // PostWhenIdle's, delivered at the idle timer
    bool m_painted = false;                             // the idle messages wait for the first paint
    bool m_inDestructor = false;
    bool m_trackingLeave = false;
    int m_result = 2;
    std::shared_ptr<ModalState> m_modal;  // shared with ShowModal's frame, which may outlive this
    std::atomic<bool> m_wakePosted{false};
    FontCache m_fonts;
    GdiMetrics m_metrics;
    // One band of the client area (Paint): its full width, at most this many rows.
    static constexpr int kPaintBandHeight = 128;
    DibSection m_backBuffer;
    std::unique_ptr<DropDownWindow> m_dropDown;
    std::unique_ptr<CShadowWnd> m_shadow;  // for windows that ask for a drop shadow
    SIZE m_regionSize{0, 0};
    void FollowShadow();
};

}  // namespace ui::win32
