#pragma once
#include "ui/win32/WinApi.h"

#include "platform/win32/UniqueOwner.h"

#include <cstdint>
#include <utility>

namespace ui::win32 {

// A memory device context compatible with the screen.
class MemoryDC : public platform::UniqueMemoryDc {
public:
    MemoryDC() : platform::UniqueMemoryDc(CreateCompatibleDC(nullptr)) {}
};

// The DC of a window (or of the screen for nullptr), released on scope exit.
class WindowDC {
public:
    explicit WindowDC(HWND window) : m_window(window), m_dc(GetDC(window)) {}
    ~WindowDC() {
        if (m_dc)
            ReleaseDC(m_window, m_dc);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC get() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

// Selects an object into a DC for one scope and puts the previous one back.
class SelectScope {
public:
    SelectScope(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(SelectObject(dc, object)) {}
    ~SelectScope() { SelectObject(m_dc, m_previous); }
    SelectScope(const SelectScope&) = delete;
    SelectScope& operator=(const SelectScope&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

// A top-down 32-bit DIB section whose pixels (BGRA, premultiplied when alpha is used) the
// program can read and write directly.
class DibSection {
public:
    bool Create(int width, int height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        m_bits = m_bitmap ? static_cast<uint32_t*>(bits) : nullptr;
        m_width = m_bitmap ? width : 0;
        m_height = m_bitmap ? height : 0;
        return m_bits != nullptr;
    }
    HBITMAP get() const { return m_bitmap.get(); }
    uint32_t* Bits() const { return m_bits; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    platform::UniqueGdiObject<HBITMAP> m_bitmap;
    uint32_t* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace ui::win32
