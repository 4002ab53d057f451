#pragma once
#include "ui/win32/WinApi.h"

#include "platform/win32/UniqueOwner.h"

#include <string>

#include "ui/ImageDesc.h"

namespace ui {
class CPaintManagerUI;
}

namespace ui::win32 {

class Win32WindowSystem;
class FontCache;

// The layered window (class "UIShadow") that draws a pop-up's drop shadow from a skin image
// with its nine-grid corners, directly behind the pop-up. A size change marks it dirty; a
// 10 ms timer redraws it at most once per change, so a resize in steps paints once.
class CShadowWnd {
public:
    static constexpr wchar_t kClassName[] = L"UIShadow";
    static constexpr UINT_PTR kTimer = 9000;

    // `inset`: the pop-up's own area starts this far inside the shadow's rectangle.
    CShadowWnd(Win32WindowSystem& system, CPaintManagerUI& manager, FontCache& fonts, std::string image,
               int inset)
        : m_system(system),
          m_manager(manager),
          m_fonts(fonts),
          m_image(ParseImageDesc(image)),
          m_inset(inset) {}
    ~CShadowWnd();
    CShadowWnd(const CShadowWnd&) = delete;
    CShadowWnd& operator=(const CShadowWnd&) = delete;

    bool Create(HWND owner);
    // Covers `screenRect` (the pop-up's full rectangle), just behind `popup`.
    void Follow(HWND popup, const RECT& screenRect);
    HWND Handle() const { return m_hwnd.get(); }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void Paint();

    Win32WindowSystem& m_system;
    CPaintManagerUI& m_manager;
    FontCache& m_fonts;
    ImageDesc m_image;
    int m_inset;
    platform::UniqueWindow m_hwnd;
    HWND m_popup = nullptr;
    bool m_dirty = false;
    SIZE m_size{0, 0};
};

}  // namespace ui::win32
