#pragma once
#include "ui/win32/WinApi.h"

#include "platform/win32/UniqueOwner.h"
#include "ui/Combo.h"
#include "ui/win32/GdiHandle.h"

namespace ui::win32 {

class Win32Window;
class Win32WindowSystem;

// The pop-up list of a combo box: a top-most window below the combo (above it when the
// work area ends), drawn in the combo's item look. It never takes the activation (the
// window with the combo keeps the keyboard and hands its keys on), and it holds the mouse
// capture while open, so a click outside it only closes it; Escape, losing the capture or
// the owner losing the activation close it too.
// Picking an item selects it in the combo (which notifies "itemselect") and closes.
//
//   move          -> hot item follows the pointer
//   release on item -> pick it;  press outside -> close
//   Up/Down       -> hot item;   Enter -> pick the hot item;   Escape -> close
//   wheel         -> scroll a list longer than the box
class DropDownWindow {
public:
    static constexpr wchar_t kClassName[] = L"TalvoranDropDown";

    DropDownWindow(Win32WindowSystem& system, Win32Window& owner, CComboUI& combo);
    ~DropDownWindow();
    DropDownWindow(const DropDownWindow&) = delete;
    DropDownWindow& operator=(const DropDownWindow&) = delete;

    bool Open();
    bool IsOpen() const { return static_cast<bool>(m_hwnd); }
    // A key pressed in the owner window while the list is open.
    void OnKey(WPARAM vk);
    // Closes without choosing anything.
    void Dismiss();
    HWND Handle() const { return m_hwnd.get(); }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void Paint(HDC dc);
    int ItemAt(POINT pt) const;
    RECT ItemRect(int index) const;
    void SetHot(int index);
    void Pick(int index);
    void Destroy();

    Win32WindowSystem& m_system;
    Win32Window& m_owner;
    CComboUI& m_combo;
    platform::UniqueWindow m_hwnd;  // let go when the system destroys the window
    int m_itemHeight = 24;
    int m_top = 0;  // first visible item
    int m_visible = 0;
    int m_hot = -1;
    int m_border = 1;
    DibSection m_buffer;
};

}  // namespace ui::win32
