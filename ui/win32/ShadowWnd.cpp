#include "ui/win32/ShadowWnd.h"

#include "ui/win32/GdiCanvas.h"
#include "ui/win32/GdiHandle.h"
#include "ui/win32/Win32WindowSystem.h"

namespace ui::win32 {

CShadowWnd::~CShadowWnd() {
    // Detached first so no message reaches a half-gone object; m_hwnd.get() destroys the window.
    if (m_hwnd) {
        KillTimer(m_hwnd.get(), kTimer);
        SetWindowLongPtrW(m_hwnd.get(), GWLP_USERDATA, 0);
    }
}

bool CShadowWnd::Create(HWND owner) {
    if (m_hwnd.get())
        return true;
    if (!m_system.RegisterOwnClass(kClassName, &CShadowWnd::WindowProc, CS_HREDRAW | CS_VREDRAW))
        return false;
    // Transparent to the mouse and never activated: clicks and focus go to what is beneath.
    m_hwnd.reset(CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE,
                                 kClassName, L"", WS_POPUP | WS_CLIPSIBLINGS, 0, 0, 1, 1, owner, nullptr,
                                 m_system.Instance(), nullptr));
    if (!m_hwnd.get())
        return false;
    SetWindowLongPtrW(m_hwnd.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetTimer(m_hwnd.get(), kTimer, 10, nullptr);
    return true;
}

void CShadowWnd::Follow(HWND popup, const RECT& r) {
    if (!m_hwnd.get())
        return;
    m_popup = popup;
    const SIZE size{r.right - r.left, r.bottom - r.top};
    if (size.cx != m_size.cx || size.cy != m_size.cy) {
        m_size = size;
        m_dirty = true;
    }
    SetWindowPos(m_hwnd.get(), popup, r.left, r.top, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CShadowWnd::Paint() {
    if (!m_dirty || IsIconic(m_hwnd.get()) || m_size.cx <= 0 || m_size.cy <= 0)
        return;
    DibSection dib;
    if (!dib.Create(m_size.cx, m_size.cy))
        return;
    ZeroMemory(dib.Bits(), static_cast<size_t>(m_size.cx) * m_size.cy * 4);
    MemoryDC memory;
    {
        SelectScope select(memory.get(), dib.get());
        {
            const Rect all{0, 0, m_size.cx, m_size.cy};
            GdiCanvas canvas(memory.get(), m_manager, m_fonts, all);
            canvas.DrawImage(all, m_image, false);
        }
        // Only the ring outside the pop-up's own area is shadow: keeping the middle clear lets
        // the pop-up show even where the system stacks layered windows above it (Wine).
        uint32_t* bits = dib.Bits();
        for (int y = m_inset; y < m_size.cy - m_inset; ++y)
            for (int x = m_inset; x < m_size.cx - m_inset; ++x)
                bits[static_cast<size_t>(y) * m_size.cx + x] = 0;
        RECT window{};
        GetWindowRect(m_hwnd.get(), &window);
        POINT at{window.left, window.top};
        POINT origin{0, 0};
        WindowDC screen(nullptr);
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        UpdateLayeredWindow(m_hwnd.get(), screen.get(), &at, &m_size, memory.get(), &origin, 0, &blend,
                            ULW_ALPHA);
    }
    // Showing new content may bring the layered window forward: it belongs behind its pop-up.
    if (m_popup)
        SetWindowPos(m_hwnd.get(), m_popup, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_dirty = false;
}

LRESULT CALLBACK CShadowWnd::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CShadowWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && msg == WM_TIMER && wParam == kTimer) {
        self->Paint();
        return 0;
    }
    if (self && msg == WM_SIZE)
        self->m_dirty = true;
    if (msg == WM_MOUSEACTIVATE)
        return MA_NOACTIVATE;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace ui::win32
