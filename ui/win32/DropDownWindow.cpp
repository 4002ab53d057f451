/*
 * A popup list for a combo box. Open sizes the list, places it under the combo's box (or above it
 * when there is no room below) on the owner's monitor, creates it without activating it and takes
 * mouse capture. The static Proc finds the object through the window's user data, which is set at
 * WM_NCCREATE and cleared at WM_NCDESTROY. Three fields drive painting, hit testing and keys:
 * m_top is the first visible item, m_visible the number of rows shown and m_hot the highlighted
 * item. Dismiss and Pick copy the combo reference and destroy the window before calling into the
 * combo, and touch no member after that.
 */
#include "ui/win32/DropDownWindow.h"

#include <windowsx.h>

#include <algorithm>

#include "ui/win32/GdiCanvas.h"
#include "ui/win32/Win32Window.h"
#include "ui/win32/Win32WindowSystem.h"

namespace ui::win32 {

DropDownWindow::DropDownWindow(Win32WindowSystem& system, Win32Window& owner, CComboUI& combo)
    : m_system(system), m_owner(owner), m_combo(combo) {}

// Only a live window needs closing, and the combo is then told its list is shut.
DropDownWindow::~DropDownWindow() {
    if (m_hwnd.get()) {
        Destroy();
        m_combo.SetDropped(false);
    }
}

bool DropDownWindow::Open() {
    int count = m_combo.GetCount();
    // An empty combo opens nothing, and a failure to register the popup class also returns false.
    if (count <= 0 || !m_system.RegisterPopupClass(kClassName, &DropDownWindow::Proc))
        return false;
    int scale = CPaintManagerUI::GetScale();
    const ListInfo& info = m_combo.GetListInfo();
    // Both values are kept at least 1 because later positions are divided by the item height and
    // offset by the border.
    m_itemHeight = std::max(1, Scale(info.itemHeight, scale));
    m_border = std::max(1, Scale(1, scale));
    Rect box = m_combo.GetPos();
    POINT topLeft{box.left, box.bottom};
    ClientToScreen(m_owner.Handle(), &topLeft);
    Size drop = m_combo.GetDropBoxSize();
    int width = std::max(box.Width(), drop.cx);
    // Without an explicit drop box height, the list asks for room for every item.
    int maxHeight = drop.cy > 0 ? drop.cy : count * m_itemHeight;
    // Counts the rows that fit inside the borders, clamped to between 1 and count. For example,
    // drop height 150, item height 24 and border 1 give (150-2)/24 = 6 rows and a window height of
    // 6*24+2 = 146.
    m_visible = std::clamp((maxHeight - 2 * m_border) / m_itemHeight, 1, count);
    int height = m_visible * m_itemHeight + 2 * m_border;

    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(m_owner.Handle(), MONITOR_DEFAULTTONEAREST), &monitor);
    // topLeft.y is the box's bottom, so opening above subtracts the box height and the list height
    // to end the list at the box's top.
    int top = topLeft.y;
    if (top + height > monitor.rcWork.bottom)
        top = topLeft.y - box.Height() - height;  // no room below: open above the box
    // Keeps the list inside the work area horizontally. The inner max keeps the upper bound from
    // falling below the lower one when the list is wider than the work area, which std::clamp
    // requires.
    int left = std::clamp(
        static_cast<int>(topLeft.x), static_cast<int>(monitor.rcWork.left),
        std::max(static_cast<int>(monitor.rcWork.left), static_cast<int>(monitor.rcWork.right) - width));

    // The window procedure takes the handle at WM_NCCREATE.
    if (!CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kClassName, L"", WS_POPUP, left,
                         top, width, height, m_owner.Handle(), nullptr, m_system.Instance(), this))
        return false;
    // Scrolls so the selection is visible, at most to the last full page. For example, with 20
    // items, 6 visible and selection 18, the top is 14. A selection on the first page leaves m_top
    // as it was.
    m_hot = m_combo.GetCurSel();
    if (m_hot >= m_visible)
        m_top = std::min(m_hot, count - m_visible);
    m_combo.SetDropped(true);
    ShowWindow(m_hwnd.get(), SW_SHOWNOACTIVATE);
    // Capture routes all mouse input here, so a press outside the list still arrives and can close
    // it.
    SetCapture(m_hwnd.get());
    return true;
}

LRESULT CALLBACK DropDownWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<DropDownWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Messages sent before WM_NCCREATE have no object attached and go to DefWindowProcW.
    if (msg == WM_NCCREATE) {
        self = static_cast<DropDownWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->m_hwnd.reset(hwnd);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        // Once the user data is cleared, any later message for this handle no longer reaches the
        // object.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->m_hwnd.release();  // destroyed by the system: nothing left to close
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    return self->HandleMessage(msg, wParam, lParam);
}

LRESULT DropDownWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_MOUSEACTIVATE:
            // Clicking the list leaves the owner window active.
            return MA_NOACTIVATE;
        case WM_ERASEBKGND:
            // Paint covers every pixel from its own buffer, so erasing is skipped.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(m_hwnd.get(), &ps);
            Paint(dc);
            EndPaint(m_hwnd.get(), &ps);
            return 0;
        }
        case WM_MOUSEMOVE: {
            POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // Moving over an item moves the highlight; moving over the borders or empty space
            // leaves it unchanged.
            int index = ItemAt(pt);
            if (index >= 0)
                SetHot(index);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN: {
            RECT client{};
            GetClientRect(m_hwnd.get(), &client);
            POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // Under capture, a press outside the list arrives with coordinates outside the client
            // area and closes the list. A press inside waits for the button-up.
            if (!PtInRect(&client, pt))
                Dismiss();
            return 0;
        }
        case WM_LBUTTONUP: {
            POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            int index = ItemAt(pt);
            if (index >= 0)
                Pick(index);  // `this` may be gone
            return 0;
        }
        case WM_MOUSEWHEEL: {
            // One row per notch, and a partial notch truncates to zero. For example, a delta of
            // -240 gives notches -2, which moves m_top down 2 rows, within 0 to count-visible.
            int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
            int maxTop = std::max(0, m_combo.GetCount() - m_visible);
            m_top = std::clamp(m_top - notches, 0, maxTop);
            InvalidateRect(m_hwnd.get(), nullptr, FALSE);
            return 0;
        }
        case WM_KEYDOWN:
            OnKey(wParam);
            return 0;
        case WM_CAPTURECHANGED:
            // Losing capture to any other window closes the list.
            if (reinterpret_cast<HWND>(lParam) != m_hwnd.get())
                Dismiss();
            return 0;
        default:
            return DefWindowProcW(m_hwnd.get(), msg, wParam, lParam);
    }
}

// Escape closes the list and Enter picks the highlighted item. Other keys ask the combo for a
// target index given the current one, and a negative answer ignores the key.
void DropDownWindow::OnKey(WPARAM vk) {
    if (vk == VK_ESCAPE)
        Dismiss();
    else if (vk == VK_RETURN && m_hot >= 0)
        Pick(m_hot);  // `this` may be gone
    else if (int target = m_combo.KeyTarget(static_cast<uint32_t>(vk), m_hot); target >= 0)
        SetHot(target);
}

RECT DropDownWindow::ItemRect(int index) const {
    RECT client{};
    GetClientRect(m_hwnd.get(), &client);
    // Rows are stacked from m_top inside the border. For example, border 1, height 24, m_top 3 and
    // index 5 give a top of 1+2*24 = 49.
    int top = m_border + (index - m_top) * m_itemHeight;
    return {m_border, top, client.right - m_border, top + m_itemHeight};
}

int DropDownWindow::ItemAt(POINT pt) const {
    RECT client{};
    GetClientRect(m_hwnd.get(), &client);
    if (!PtInRect(&client, pt) || pt.y < m_border)
        return -1;
    // The inverse of ItemRect: y 49 gives 3 + 48/24 = 5. Points below the last visible or the last
    // existing item give -1.
    int index = m_top + (pt.y - m_border) / m_itemHeight;
    return index < m_combo.GetCount() && index < m_top + m_visible ? index : -1;
}

void DropDownWindow::SetHot(int index) {
    // Ignores a repeat of the current item and negative indexes. Otherwise it scrolls just enough
    // to bring the new hot item into view.
    if (index == m_hot || index < 0)
        return;
    m_hot = index;
    if (m_hot < m_top)
        m_top = m_hot;
    else if (m_hot >= m_top + m_visible)
        m_top = m_hot - m_visible + 1;
    InvalidateRect(m_hwnd.get(), nullptr, FALSE);
}

void DropDownWindow::Destroy() {
    HWND hwnd = m_hwnd.get();
    if (!hwnd)
        return;
    // Capture is released before the window is destroyed. Destruction then clears m_hwnd through
    // WM_NCDESTROY in Proc.
    if (GetCapture() == hwnd)
        ReleaseCapture();
    DestroyWindow(hwnd);
}

void DropDownWindow::Dismiss() {
    // Repeated calls do nothing once the window is gone.
    if (!m_hwnd.get())
        return;
    // The combo reference is taken into a local so the combo can be reached after Destroy without
    // reading members.
    CComboUI& combo = m_combo;
    Destroy();
    combo.SetDropped(false);
}

// The window goes first: the "itemselect" handler may open a dialog or rebuild the page.
void DropDownWindow::Pick(int index) {
    CControlUI* item = m_combo.GetItemAt(index);
    // A missing or disabled item is not picked, and the list stays open.
    if (!item || !item->IsEnabled())
        return;
    CComboUI& combo = m_combo;
    Destroy();
    combo.SelectItem(index, false, true);
    combo.SetDropped(false);
}

void DropDownWindow::Paint(HDC dc) {
    RECT client{};
    GetClientRect(m_hwnd.get(), &client);
    // The off-screen bitmap is recreated only when the client size changes, with at least 1x1
    // pixels. If creation fails, nothing is painted.
    if ((m_buffer.Width() != client.right || m_buffer.Height() != client.bottom) &&
        !m_buffer.Create(std::max(1L, client.right), std::max(1L, client.bottom)))
        return;
    CPaintManagerUI& pm = *m_combo.GetManager();
    const ListInfo& info = m_combo.GetListInfo();
    MemoryDC memory;
    SelectScope select(memory.get(), m_buffer.get());
    Rect all{0, 0, client.right, client.bottom};
    {
        GdiCanvas canvas(memory.get(), pm, m_owner.Fonts(), all);
        // Zero colors in the combo or the list info fall back to fixed defaults.
        Color border = m_combo.GetBorderColor() ? m_combo.GetBorderColor() : 0xFF3A404B;
        canvas.FillRect(all, info.bkColor ? info.bkColor : 0xFF1B1E24);
        int scale = CPaintManagerUI::GetScale();
        const FontDesc& font = pm.Fonts().Get(info.font);
        for (int i = m_top; i < std::min(m_combo.GetCount(), m_top + m_visible); ++i) {
            RECT r = ItemRect(i);
            Rect rc{r.left, r.top, r.right, r.bottom};
            bool selected = i == m_combo.GetCurSel();
            // Hot colors and images apply only when they are set; otherwise the selected ones
            // apply if the row is selected. A zero background draws nothing.
            Color bk = i == m_hot && info.hotBkColor ? info.hotBkColor : selected ? info.selectedBkColor : 0;
            Color text = i == m_hot && info.hotTextColor      ? info.hotTextColor
                         : selected && info.selectedTextColor ? info.selectedTextColor
                                                              : info.textColor;
            if (bk)
                canvas.FillRect(rc, bk);
            if (i == m_hot && !info.hotImage.IsEmpty())
                canvas.DrawImage(rc, info.hotImage, false);
            else if (selected && !info.selectedImage.IsEmpty())
                canvas.DrawImage(rc, info.selectedImage, false);
            CControlUI* item = m_combo.GetItemAt(i);
            // A missing or disabled item is drawn in the disabled text color.
            bool enabled = item && item->IsEnabled();
            // An item may name its own font (a language name in its own script).
            auto* label = dynamic_cast<CLabelUI*>(item);
            const FontDesc& itemFont =
                label && label->GetFont() >= 0 ? pm.Fonts().Get(label->GetFont()) : font;
            canvas.DrawText(rc.Deflated(Scale(info.textPadding, scale)),
                            item ? item->GetText() : std::string(), enabled ? text : info.disabledTextColor,
                            itemFont, info.textStyle | kEndEllipsis);
        }
        // The border is drawn last so that rows cannot cover it.
        canvas.DrawBorder(all, border, m_border, 0);
    }
    // The finished buffer reaches the screen in a single copy.
    BitBlt(dc, 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
}

}  // namespace ui::win32
