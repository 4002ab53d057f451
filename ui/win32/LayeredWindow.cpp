/*
 * Shows caller-made ARGB images in a click-through pop-up that never activates, and builds the
 * image of a soft box shadow for it. Create must succeed before Update does anything. Each Update
 * copies the pixels into a fresh DIB in a memory DC and hands it to UpdateLayeredWindow with
 * per-pixel alpha. The window is shown only once that update succeeds.
 */
#include "ui/win32/LayeredWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/win32/GdiHandle.h"
#include "ui/win32/Win32WindowSystem.h"

namespace ui::win32 {

bool LayeredWindow::Create(HWND owner) {
    // A second Create does nothing and reports success.
    if (m_hwnd.get())
        return true;
    if (!m_system.RegisterPopupClass(kClassName, DefWindowProcW))
        return false;
    m_hwnd.reset(CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                                 kClassName, L"", WS_POPUP, 0, 0, 1, 1, owner, nullptr, m_system.Instance(),
                                 nullptr));
    return static_cast<bool>(m_hwnd);
}

bool LayeredWindow::Update(const std::vector<uint32_t>& pixels, int width, int height, POINT screenPos,
                           BYTE opacity) {
    // Checks that the buffer holds width times height pixels, so the copy below, at 4 bytes per
    // pixel, stays inside the vector.
    if (!m_hwnd.get() || width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height)
        return false;
    DibSection dib;
    if (!dib.Create(width, height))
        return false;
    std::memcpy(dib.Bits(), pixels.data(), static_cast<size_t>(width) * height * 4);
    MemoryDC memory;
    SelectScope select(memory.get(), dib.get());
    WindowDC screen(nullptr);
    SIZE size{width, height};
    POINT origin{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, opacity, AC_SRC_ALPHA};
    BOOL ok = UpdateLayeredWindow(m_hwnd.get(), screen.get(), &screenPos, &size, memory.get(), &origin, 0,
                                  &blend, ULW_ALPHA);
    if (ok)
        ShowWindow(m_hwnd.get(), SW_SHOWNOACTIVATE);
    return ok != FALSE;
}

void LayeredWindow::Hide() {
    if (m_hwnd.get())
        ShowWindow(m_hwnd.get(), SW_HIDE);
}

std::vector<uint32_t> MakeShadowPixels(int width, int height, int spread, uint8_t maxAlpha) {
    std::vector<uint32_t> pixels;
    if (width <= 0 || height <= 0)
        return pixels;
    // Capped at half the shorter side so the inner box cannot turn inside out: 100 by 30 with
    // spread 20 uses 15.
    spread = std::clamp(spread, 0, std::min(width, height) / 2);
    pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distance outside the inner box, as a fraction of the spread.
            int dx = std::max({spread - x, x - (width - 1 - spread), 0});
            int dy = std::max({spread - y, y - (height - 1 - spread), 0});
            // With spread 10, a pixel 5 past the box edge gets t 0.5 and fade 0.25, so a quarter
            // of maxAlpha. A spread of 0 leaves every pixel at maxAlpha.
            double t = spread ? std::min(1.0, std::sqrt(double(dx * dx + dy * dy)) / spread) : 0.0;
            double fade = (1.0 - t) * (1.0 - t);  // soft towards the edge
            auto a = static_cast<uint32_t>(std::lround(maxAlpha * fade));
            pixels[static_cast<size_t>(y) * width + x] = a << 24;  // black, premultiplied
        }
    }
    return pixels;
}

}  // namespace ui::win32
