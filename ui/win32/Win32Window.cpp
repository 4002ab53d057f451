// Sections: life (create, show, close, modal) - window procedure - accessibility -
// painting - input - paint host services.
#include "ui/win32/Win32Window.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "platform/win32/ComApartment.h"
#include "ui/Button.h"
#include "ui/Combo.h"
#include "ui/DisplayScale.h"
#include "ui/Edit.h"
#include "ui/Slider.h"
#include "ui/win32/AccessibleControl.h"
#include "ui/win32/DropDownWindow.h"
#include "ui/win32/FirstPaintRecord.h"
#include "ui/win32/ImageCache.h"
#include "ui/win32/LateOleacc.h"
#include "ui/win32/ShadowWnd.h"
#include "ui/win32/TestProbe.h"
#include "ui/win32/Utf16.h"
#include "ui/win32/Win32WindowSystem.h"

namespace ui::win32 {
namespace {

DWORD ToStyle(unsigned style) {
    DWORD s = 0;
    if (style & kStyleVisible)
        s |= WS_VISIBLE;
    if (style & kStyleCaption)
        s |= WS_CAPTION;
    if (style & kStyleSysMenu)
        s |= WS_SYSMENU;
    if (style & kStyleThickFrame)
        s |= WS_THICKFRAME;
    if (style & kStyleMinimizeBox)
        s |= WS_MINIMIZEBOX;
    if (style & kStyleMaximizeBox)
        s |= WS_MAXIMIZEBOX;
    if (style & kStylePopup)
        s |= WS_POPUP;
    if (style & kStyleChild)
        s |= WS_CHILD;
    return s | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
}

DWORD ToExStyle(unsigned style) {
    DWORD s = 0;
    if (style & kStyleToolWindow)
        s |= WS_EX_TOOLWINDOW;
    if (style & kStyleTopMost)
        s |= WS_EX_TOPMOST;
    if (style & kStyleAppWindow)
        s |= WS_EX_APPWINDOW;
    if (style & kStyleStaticEdge)
        s |= WS_EX_STATICEDGE;
    return s;
}

uint32_t CurrentKeyState() {
    uint32_t state = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        state |= kStateShift;
    if (GetKeyState(VK_CONTROL) < 0)
        state |= kStateControl;
    if (GetKeyState(VK_MENU) < 0)
        state |= kStateAlt;
    return state;
}

Point ClientPoint(LPARAM lParam) {
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

// Controls that take the mouse themselves; anywhere else inside the caption band drags
// the window.
bool IsInteractive(CControlUI* c) {
    return dynamic_cast<CButtonUI*>(c) || dynamic_cast<CEditUI*>(c) || dynamic_cast<CComboUI*>(c) ||
           dynamic_cast<CSliderUI*>(c) || dynamic_cast<CListElementUI*>(c);
}

}  // namespace

// ---- life ----

Win32Window::Win32Window(Win32WindowSystem& system, WindowImplBase& window)
    : m_system(system), m_window(window), m_metrics(window.GetPaintManager(), m_fonts) {}

Win32Window::~Win32Window() {
    m_inDestructor = true;
    m_dropDown.reset();
    // The window object is going away first: end the native window without calling back
    // into it (OnDestroyed lets go of the handle while it is destroyed).
    m_hwnd.reset();
    if (m_modal)
        m_modal->done = true;
    Manager().SetHost(nullptr);
}

bool Win32Window::Create(WindowImplBase* owner, const std::string& title, unsigned style, const Rect& rc) {
    std::wstring className = Widen(m_window.GetWindowClassName());
    if (!m_system.RegisterWindowClass(className))
        return false;
    if (owner && owner->GetHost())
        m_ownerHwnd = static_cast<HWND>(owner->GetHost()->NativeHandle());
    Manager().SetHost(this);
    // Made hidden, sized from the skin when no size is given, then shown if asked.
    HWND hwnd = CreateWindowExW(ToExStyle(style), className.c_str(), Widen(title).c_str(),
                                ToStyle(style) & ~WS_VISIBLE, rc.left, rc.top, rc.Width(), rc.Height(),
                                m_ownerHwnd, nullptr, m_system.Instance(), this);
    if (!hwnd) {
        Manager().SetHost(nullptr);
        return false;
    }
    if (rc.IsEmpty())
        m_window.ResizeToSkinSize();
    if (style & kStyleVisible)
        Show(true, true);
    return true;
}

void Win32Window::FollowShadow() {
    if (!m_shadow || !m_hwnd.get())
        return;
    // The outer pixels belong to the shadow behind the window.
    RECT client{};
    GetClientRect(m_hwnd.get(), &client);
    const int inset = m_window.GetShadowInset();
    if (client.right != m_regionSize.cx || client.bottom != m_regionSize.cy) {
        m_regionSize = {client.right, client.bottom};
        SetWindowRgn(m_hwnd.get(), CreateRectRgn(inset, inset, client.right - inset, client.bottom - inset),
                     TRUE);
    }
    if (!IsWindowVisible(m_hwnd.get())) {
        ShowWindow(m_shadow->Handle(), SW_HIDE);
        return;
    }
    RECT r{};
    ::GetWindowRect(m_hwnd.get(), &r);
    m_shadow->Follow(m_hwnd.get(), r);
}

void Win32Window::Show(bool show, bool activate) {
    if (!m_hwnd.get())
        return;
    if (show)
        EnsureLaidOut();
    ShowWindow(m_hwnd.get(), show ? (activate ? SW_SHOW : SW_SHOWNOACTIVATE) : SW_HIDE);
    FollowShadow();
    if (show && activate)
        SetForegroundWindow(m_hwnd.get());
}

bool Win32Window::IsShown() const {
    return m_hwnd.get() && IsWindowVisible(m_hwnd.get());
}

void Win32Window::SetTitle(const std::string& title) {
    if (m_hwnd.get())
        SetWindowTextW(m_hwnd.get(), Widen(title).c_str());
}

std::string Win32Window::GetTitle() const {
    if (!m_hwnd.get())
        return {};
    int n = GetWindowTextLengthW(m_hwnd.get());
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    n = GetWindowTextW(m_hwnd.get(), text.data(), n + 1);
    text.resize(static_cast<size_t>(std::max(0, n)));
    return Narrow(text);
}

Rect Win32Window::GetWindowRect() const {
    RECT r{};
    if (m_hwnd.get())
        ::GetWindowRect(m_hwnd.get(), &r);
    return {r.left, r.top, r.right, r.bottom};
}

void Win32Window::Move(const Rect& rc) {
    if (m_hwnd.get())
        MoveWindow(m_hwnd.get(), rc.left, rc.top, rc.Width(), rc.Height(), TRUE);
}

void Win32Window::Center() {
    if (!m_hwnd.get())
        return;
    Rect self = GetWindowRect();
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    HWND anchor =
        m_ownerHwnd && IsWindowVisible(m_ownerHwnd) && !IsIconic(m_ownerHwnd) ? m_ownerHwnd : m_hwnd.get();
    GetMonitorInfoW(MonitorFromWindow(anchor, MONITOR_DEFAULTTONEAREST), &monitor);
    Rect work{monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right, monitor.rcWork.bottom};
    Rect area = work;
    if (anchor == m_ownerHwnd) {
        RECT o{};
        ::GetWindowRect(m_ownerHwnd, &o);
        area = {o.left, o.top, o.right, o.bottom};
    }
    int w = self.Width(), h = self.Height();
    int left = area.left + (area.Width() - w) / 2, top = area.top + (area.Height() - h) / 2;
    // Never off the work area, so the caption stays reachable.
    left = std::max(work.left, std::min(left, work.right - w));
    top = std::max(work.top, std::min(top, work.bottom - h));
    SetWindowPos(m_hwnd.get(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::SetEnabled(bool enabled) {
    if (m_hwnd.get())
        EnableWindow(m_hwnd.get(), enabled ? TRUE : FALSE);
}

bool Win32Window::IsEnabled() const {
    return m_hwnd.get() && IsWindowEnabled(m_hwnd.get());
}

// Modal show: the owner is disabled, a local loop runs until this window is destroyed
// (Close posts the destruction), then the owner is enabled and focused again, unless it was
// disabled before (a modal shown inside another one's loop leaves the owner to that one). The state
// is shared with this frame because the window may delete itself, and this host, when it
// is destroyed.
int Win32Window::ShowModal() {
    if (!m_hwnd.get())
        return -1;
    auto state = std::make_shared<ModalState>();
    m_modal = state;
    HWND owner = m_ownerHwnd;
    state->ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (state->ownerWasEnabled)
        EnableWindow(owner, FALSE);
    Show(true, true);
    bool quit = false;
    WPARAM quitCode = 0;
    MSG msg;
    while (!state->done) {
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            quit = true;
            quitCode = msg.wParam;
            break;
        }
        if (got < 0)
            break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (!state->done) {
        // The loop ended without a close (the application is quitting): end the window.
        m_modal.reset();
        if (m_hwnd.get())
            DestroyWindow(m_hwnd.get());
    }
    if (owner && IsWindow(owner) && state->ownerWasEnabled) {
        EnableWindow(owner, TRUE);
        SetForegroundWindow(owner);
        SetFocus(owner);
    }
    if (quit)
        PostQuitMessage(static_cast<int>(quitCode));
    return state->result;
}

// Closing completes later, like a posted close: the caller may still touch the window.
void Win32Window::Close(int result) {
    if (!m_hwnd.get() || m_closing)
        return;
    m_closing = true;
    m_result = result;
    ::PostMessageW(m_hwnd.get(), kMsgFinishClose, 0, 0);
}

void Win32Window::FinishClose() {
    if (!m_hwnd.get())
        return;
    // The owner must be enabled before this window goes, or Windows activates another
    // program's window instead of the owner.
    if (m_modal && m_modal->ownerWasEnabled && m_ownerHwnd)
        EnableWindow(m_ownerHwnd, TRUE);
    // Not m_hwnd.reset(): destroying may delete this host (OnDestroyed lets go of the handle).
    DestroyWindow(m_hwnd.get());
}

void Win32Window::OnDestroyed() {
    SetWindowLongPtrW(m_hwnd.get(), GWLP_USERDATA, 0);
    // The system has destroyed the window: nothing is left to close.
    m_hwnd.release();
    m_shadow.reset();  // the shadow goes with its window
    if (m_modal) {
        m_modal->done = true;
        m_modal->result = m_closing ? m_result : 2;
        m_modal.reset();
    }
    if (m_created && !m_inDestructor)
        m_window.OnHostDestroyed();  // may delete the window and this host
}

// A timer message comes only when no posted message, input or painting waits: the
// messages wait for it instead of going ahead of the user's clicks as posts would.
void Win32Window::PostWhenIdle(unsigned msg) {
    if (!m_hwnd.get())
        return;
    m_idleMessages.push_back(msg);
    ::SetTimer(m_hwnd.get(), kIdleTimer, USER_TIMER_MINIMUM, nullptr);
}

void Win32Window::DeliverIdleMessages() {
    HWND hwnd = m_hwnd.get();
    // A window on screen paints first: under Wine its first paint waits for the display to
    // map it, which may come after the timer.
    if (!m_painted && IsWindowVisible(hwnd) && !IsIconic(hwnd))
        return;
    ::KillTimer(hwnd, kIdleTimer);
    for (unsigned msg : std::exchange(m_idleMessages, {}))
        if (IsWindow(hwnd))  // a message may close the window
            ::SendMessageW(hwnd, msg, 0, 0);
}

bool Win32Window::PostMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) {
    HWND hwnd = m_hwnd.get();
    return hwnd && ::PostMessageW(hwnd, msg, wParam, lParam);
}

intptr_t Win32Window::SendMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) {
    return m_hwnd.get() ? ::SendMessageW(m_hwnd.get(), msg, wParam, lParam) : 0;
}

// ---- window procedure ----

// Moved onto a display of another DPI, or the user changed it: windows take the new scale
// (one scale serves the whole process) and this one the place Windows suggests, which keeps
// its physical size on the new display.
void Win32Window::OnDpiChanged(int dpi, const RECT& suggested) {
    CPaintManagerUI::SetScale(ScaleForDisplay(dpi, m_system.FullScreenClientWidth()));
    Manager().NeedUpdate();
    SetWindowPos(m_hwnd.get(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(m_hwnd.get(), nullptr, FALSE);
}

LRESULT CALLBACK Win32Window::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        self = static_cast<Win32Window*>(create->lpCreateParams);
        self->m_hwnd.reset(hwnd);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    return self->HandleMessage(msg, wParam, lParam);
}

LRESULT Win32Window::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = m_hwnd.get();
    switch (msg) {
        case WM_CREATE:
            if (!m_window.OnHostCreated())
                return -1;
            m_created = true;
            if (std::string image = m_window.GetShadowImage(); !image.empty()) {
                m_shadow = std::make_unique<CShadowWnd>(m_system, Manager(), m_fonts, image,
                                                        m_window.GetShadowInset());
                if (!m_shadow->Create(m_ownerHwnd))
                    m_shadow.reset();
            }
            // The frame was measured before the skin existed; measure it again now that
            // the skin says whether it draws its own caption.
            if (HasSkinCaption())
                SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                             SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        case WM_NCDESTROY:
            OnDestroyed();  // `this` may be gone afterwards
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        case kMsgPumpNotifications:
            m_wakePosted = false;
            Manager().PumpNotifications();
            return 0;
        case kMsgFinishClose:
            FinishClose();
            return 0;
        case kMsgAccessibleAction:
            AccessibleControl::RunPostedAction(Manager(), static_cast<long>(wParam), lParam);
            return 0;
        case WM_GETOBJECT:
            if (m_created && !m_inDestructor)
                return OnGetObject(wParam, lParam);
            break;
        case WM_COPYDATA:
            if (LRESULT answer = 0;
                m_created && !m_inDestructor && AnswerProbe(hwnd, Manager(), wParam, lParam, answer))
                return answer;
            break;
        default:
            break;
    }
    if (m_created && !m_inDestructor) {
        bool handled = false;
        LRESULT r = m_window.OnHostMessage(msg, wParam, lParam, handled);
        if (handled)
            return r;
    }
    switch (msg) {
        case WM_CLOSE:
            Close(static_cast<int>(wParam ? wParam : 2));
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            Paint(dc, ps.rcPaint);
            EndPaint(hwnd, &ps);
            m_painted = true;
            if (!GetWindow(hwnd, GW_OWNER))  // the program's main window, not a pop-up
                RecordFirstPaint(hwnd);
            return 0;
        }
        case WM_PRINTCLIENT: {
            RECT client{};
            GetClientRect(hwnd, &client);
            Paint(reinterpret_cast<HDC>(wParam), client);
            return 0;
        }
        case WM_SIZE:
            Manager().SetClientSize({LOWORD(lParam), HIWORD(lParam)});
            FollowShadow();
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_MOVE:
            FollowShadow();
            return 0;
        case WM_DPICHANGED:
            OnDpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_GETMINMAXINFO: {
            Size min = Manager().GetMinInfo();
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            int scale = CPaintManagerUI::GetScale();
            if (min.cx > 0)
                info->ptMinTrackSize.x = Scale(min.cx, scale);
            if (min.cy > 0)
                info->ptMinTrackSize.y = Scale(min.cy, scale);
            return 0;
        }
        case WM_NCCALCSIZE:
            // A window whose skin draws its own caption keeps the system's caption and frame
            // styles (minimise, snapping, the taskbar menu) but no system-drawn border.
            if (wParam && HasSkinCaption())
                return 0;
            break;
        case WM_NCACTIVATE:
            if (HasSkinCaption())
                return TRUE;  // nothing of the system frame to repaint
            break;
        case WM_NCHITTEST:
            return HitTest(lParam);
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT) {
                bool text = dynamic_cast<CEditUI*>(Manager().GetHot()) != nullptr;
                ::SetCursor(LoadCursorW(nullptr, text ? IDC_IBEAM : IDC_ARROW));
                return TRUE;
            }
            break;
        case WM_TIMER:
            if (wParam == kIdleTimer) {
                DeliverIdleMessages();
                return 0;
            }
            Manager().OnTimer(static_cast<unsigned>(wParam));
            return 0;
        case WM_KILLFOCUS:
            Manager().OnWindowKillFocus();
            return 0;
        case WM_SETFOCUS:
            Manager().OnWindowSetFocus();
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE && m_dropDown && m_dropDown->IsOpen())
                m_dropDown->Dismiss();
            // Another window took the activation: a click outside a menu, or Alt+Tab.
            if (LOWORD(wParam) == WA_INACTIVE && m_window.IsTransientPopup())
                Close(2);
            break;
        case WM_CAPTURECHANGED:
            // Capture taken by someone else (a drop-down, the system) ends a drag quietly.
            if (reinterpret_cast<HWND>(lParam) != hwnd && Manager().GetCapture())
                Manager().ReleaseCapture();
            return 0;
        default:
            if (HandleInput(msg, wParam, lParam))
                return 0;
            break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

bool Win32Window::HasSkinCaption() {
    LONG_PTR style = GetWindowLongPtrW(m_hwnd.get(), GWL_STYLE);
    // The caption rectangle holds insets and a height, so its height says whether there is one.
    return (style & WS_CAPTION) == WS_CAPTION && Manager().GetCaptionRect().bottom > 0;
}

LRESULT Win32Window::HitTest(LPARAM lParam) {
    LRESULT hit = DefWindowProcW(m_hwnd.get(), WM_NCHITTEST, 0, lParam);
    if (hit != HTCLIENT)
        return hit;
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(m_hwnd.get(), &pt);
    if (HasSkinCaption() && (GetWindowLongPtrW(m_hwnd.get(), GWL_STYLE) & WS_THICKFRAME) &&
        !IsZoomed(m_hwnd.get())) {
        // Without a system frame the skin's outer edge resizes the window.
        RECT rc{};
        GetClientRect(m_hwnd.get(), &rc);
        const int edge = Scale(4, CPaintManagerUI::GetScale());
        bool left = pt.x < edge, right = pt.x >= rc.right - edge;
        bool top = pt.y < edge, bottom = pt.y >= rc.bottom - edge;
        if (top && left)
            return HTTOPLEFT;
        if (top && right)
            return HTTOPRIGHT;
        if (bottom && left)
            return HTBOTTOMLEFT;
        if (bottom && right)
            return HTBOTTOMRIGHT;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
        if (top)
            return HTTOP;
        if (bottom)
            return HTBOTTOM;
    }
    Rect caption = Scale(Manager().GetCaptionRect(), CPaintManagerUI::GetScale());
    RECT client{};
    GetClientRect(m_hwnd.get(), &client);
    // The caption rectangle gives its insets from the left, top and right, and its height.
    Rect band{caption.left, caption.top, client.right - caption.right, caption.bottom};
    if (!band.IsEmpty() && band.Contains({pt.x, pt.y}) &&
        !IsInteractive(Manager().FindControl(Point{pt.x, pt.y})))
        return HTCAPTION;
    return HTCLIENT;
}

// ---- accessibility ----

Win32Window* Win32Window::FromHandle(HWND hwnd) {
    if (!hwnd || !IsWindow(hwnd) ||
        GetWindowLongPtrW(hwnd, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&Win32Window::WindowProc))
        return nullptr;
    return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// The client area answers with our server; the system keeps answering for the frame.
LRESULT Win32Window::OnGetObject(WPARAM wParam, LPARAM lParam) {
    if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT))
        return DefWindowProcW(m_hwnd.get(), WM_GETOBJECT, wParam, lParam);
    // Handing the object out marshals it, which needs COM on this thread.
    if (!platform::win32::ensureComApartment(false))
        return 0;
    IAccessible* root = AccessibleControl::Create(m_hwnd.get(), Manager(), nullptr);
    LRESULT result = lresultFromObject(__uuidof(IAccessible), wParam, root);
    root->Release();
    return result;
}

void Win32Window::OnAccessibleEvent(CControlUI* control, AccessibleEvent event) {
    if (!m_hwnd.get() || !m_created)
        return;
    // Focus is only news while this window has the keyboard.
    if (event == AccessibleEvent::Focus && GetFocus() != m_hwnd.get())
        return;
    NotifyWinEvent(static_cast<DWORD>(AccessibleControl::EventFor(event)), m_hwnd.get(), OBJID_CLIENT,
                   AccessibleControl::ChildIdFor(Manager().GetAccessibleId(control)));
}

// ---- painting ----

void Win32Window::EnsureLaidOut() {
    RECT client{};
    GetClientRect(m_hwnd.get(), &client);
    Manager().SetClientSize({client.right, client.bottom});
    Manager().UpdateLayout();
    m_window.OnHostFirstLayout();
}

// Everything is drawn into a back buffer and copied to the screen in one blit per band, so
// nothing flickers. The buffer is as wide as the client area but only a band of it high: a
// taller dirty area is drawn band by band (the window's origin moved up each time), which
// keeps the buffer a fraction of the window's size (a whole 200 % main window would be 16 MB).
void Win32Window::Paint(HDC target, const RECT& dirty) {
    RECT client{};
    GetClientRect(m_hwnd.get(), &client);
    const int w = std::max(1L, client.right), h = std::max(1L, client.bottom);
    const int bandHeight = std::min(h, kPaintBandHeight);
    if (m_backBuffer.Width() != w || m_backBuffer.Height() != bandHeight) {
        if (!m_backBuffer.Create(w, bandHeight))
            return;
    }
    Manager().SetClientSize({client.right, client.bottom});
    Manager().UpdateLayout();
    MemoryDC memory;
    SelectScope select(memory.get(), m_backBuffer.get());
    const Rect whole{dirty.left, dirty.top, dirty.right, dirty.bottom};
    for (int top = whole.top; top < whole.bottom; top += bandHeight) {
        const Rect rc{whole.left, top, whole.right, std::min(whole.bottom, top + bandHeight)};
        SetWindowOrgEx(memory.get(), 0, top, nullptr);
        {
            GdiCanvas canvas(memory.get(), Manager(), m_fonts, rc);
            canvas.FillRect(rc, 0xFF000000);
            Manager().Paint(canvas, rc);
        }
        SetWindowOrgEx(memory.get(), 0, 0, nullptr);
        BitBlt(target, rc.left, rc.top, rc.Width(), rc.Height(), memory.get(), rc.left, 0, SRCCOPY);
    }
}

void Win32Window::Invalidate(const Rect& r) {
    if (!m_hwnd.get())
        return;
    RECT rc{r.left, r.top, r.right, r.bottom};
    InvalidateRect(m_hwnd.get(), &rc, FALSE);
}

// ---- input ----

bool Win32Window::HandleInput(UINT msg, WPARAM wParam, LPARAM lParam) {
    CPaintManagerUI& pm = Manager();
    switch (msg) {
        case WM_MOUSEMOVE:
            if (!m_trackingLeave) {
                TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hwnd.get(), 0};
                m_trackingLeave = TrackMouseEvent(&track) != FALSE;
            }
            pm.OnMouseMove(ClientPoint(lParam), CurrentKeyState());
            return true;
        case WM_MOUSELEAVE:
            m_trackingLeave = false;
            pm.OnMouseLeaveWindow();
            return true;
        case WM_LBUTTONDOWN:
            if (GetFocus() != m_hwnd.get())
                ::SetFocus(m_hwnd.get());
            pm.OnButtonDown(ClientPoint(lParam), CurrentKeyState());
            return true;
        case WM_LBUTTONUP:
            pm.OnButtonUp(ClientPoint(lParam), CurrentKeyState());
            return true;
        case WM_LBUTTONDBLCLK:
            pm.OnDoubleClick(ClientPoint(lParam), CurrentKeyState());
            return true;
        case WM_RBUTTONDOWN:
            pm.OnRButtonDown(ClientPoint(lParam));
            return true;
        case WM_RBUTTONUP:
            pm.OnRButtonUp(ClientPoint(lParam));
            return true;
        case WM_MOUSEWHEEL: {
            POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ScreenToClient(m_hwnd.get(), &pt);
            int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
            if (notches != 0)
                pm.OnWheel({pt.x, pt.y}, notches);
            return true;
        }
        case WM_KEYDOWN:
            if (m_dropDown && m_dropDown->IsOpen()) {
                m_dropDown->OnKey(wParam);  // an open list has the keys
                return true;
            }
            pm.OnKeyDown(static_cast<uint32_t>(wParam), CurrentKeyState());
            return true;
        case WM_SYSKEYDOWN:
            // Alt+Down opens a combo; every other Alt key stays the system's (Alt+F4, menus).
            if (wParam != VK_DOWN || (m_dropDown && m_dropDown->IsOpen()))
                return false;
            pm.OnKeyDown(VK_DOWN, CurrentKeyState() | kStateAlt);
            return true;
        case WM_CHAR: {
            // UTF-16 arrives in units; a surrogate pair becomes one code point.
            static thread_local wchar_t highSurrogate = 0;
            wchar_t unit = static_cast<wchar_t>(wParam);
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                highSurrogate = unit;
                return true;
            }
            uint32_t cp = unit;
            if (unit >= 0xDC00 && unit <= 0xDFFF && highSurrogate)
                cp = 0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00);
            highSurrogate = 0;
            if (cp >= 0x20 && cp != 0x7F)
                pm.OnChar(cp);
            return true;
        }
        default:
            return false;
    }
}

// ---- paint host services ----

void Win32Window::SetTimer(unsigned nativeId, unsigned elapseMs) {
    if (m_hwnd.get())
        ::SetTimer(m_hwnd.get(), nativeId, std::max(1u, elapseMs), nullptr);
}

void Win32Window::KillTimer(unsigned nativeId) {
    if (m_hwnd.get())
        ::KillTimer(m_hwnd.get(), nativeId);
}

void Win32Window::SetCapture(bool capture) {
    if (!m_hwnd.get())
        return;
    if (capture)
        ::SetCapture(m_hwnd.get());
    else if (GetCapture() == m_hwnd.get())
        ReleaseCapture();
}

// Any thread may queue a notification; one posted message wakes the UI thread however
// many are queued before it runs.
void Win32Window::WakeForNotifications() {
    HWND hwnd = m_hwnd.get();
    if (hwnd && !m_wakePosted.exchange(true))
        if (!::PostMessageW(hwnd, kMsgPumpNotifications, 0, 0))
            m_wakePosted = false;
}

void Win32Window::ShowDropDown(CComboUI* combo) {
    if (!m_hwnd.get() || !combo)
        return;
    m_dropDown = std::make_unique<DropDownWindow>(m_system, *this, *combo);
    if (!m_dropDown->Open())
        m_dropDown.reset();
}

std::string Win32Window::GetClipboardText() {
    std::string text;
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(m_hwnd.get()))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            size_t max = GlobalSize(data) / sizeof(wchar_t);
            text = Narrow(std::wstring_view(chars, wcsnlen(chars, max)));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

std::vector<unsigned> Win32Window::GetImageFrameDelays(const std::string& file) {
    return ImageCache::Instance().FrameDelays(Manager().ResolveImagePath(file));
}

void Win32Window::MoveCursorTo(Point clientPt) {
    if (!m_hwnd.get())
        return;
    POINT pt{clientPt.x, clientPt.y};
    ClientToScreen(m_hwnd.get(), &pt);
    SetCursorPos(pt.x, pt.y);
}

}  // namespace ui::win32
