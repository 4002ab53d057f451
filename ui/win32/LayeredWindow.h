#pragma once
#include "ui/win32/WinApi.h"

#include <cstdint>
#include <vector>

#include "platform/win32/UniqueOwner.h"

namespace ui::win32 {

class Win32WindowSystem;

// A pop-up whose every pixel carries its own alpha, shown with UpdateLayeredWindow: the
// soft shadow around a menu is one. It takes no input (clicks fall through to what is
// beneath) and never activates.
class LayeredWindow {
public:
    static constexpr wchar_t kClassName[] = L"TalvoranLayered";

    explicit LayeredWindow(Win32WindowSystem& system) : m_system(system) {}
    LayeredWindow(const LayeredWindow&) = delete;
    LayeredWindow& operator=(const LayeredWindow&) = delete;

    bool Create(HWND owner);
    // Shows `pixels` (top-down rows of premultiplied 0xAARRGGBB, width x height) with its
    // top-left at `screenPos`, faded as a whole by `opacity`.
    bool Update(const std::vector<uint32_t>& pixels, int width, int height, POINT screenPos,
                BYTE opacity = 255);
    void Hide();
    HWND Handle() const { return m_hwnd.get(); }

private:
    Win32WindowSystem& m_system;
    platform::UniqueWindow m_hwnd;
};

// Pixels of a soft shadow for a box of `width` x `height` whose shadow spreads `spread`
// pixels outwards: opaque black of `maxAlpha` under the box, fading to nothing at the
// outer edge. Premultiplied, ready for LayeredWindow::Update.
std::vector<uint32_t> MakeShadowPixels(int width, int height, int spread, uint8_t maxAlpha);

}  // namespace ui::win32
