#pragma once
#include "ui/win32/WinApi.h"

#include <vector>

#include "ui/PaintManager.h"
#include "ui/Render.h"
#include "ui/win32/FontCache.h"

namespace ui::win32 {

// Draws one window's controls into a device context (the window's back buffer, or any DC
// handed to WM_PRINTCLIENT) with GDI: colours, gradients, borders, text in the skin's
// fonts, and skin images (nine-grid, cells, fade, GIF frames) from the image cache through
// AlphaBlend, so PNG alpha blends over what is already painted.
class GdiCanvas final : public IRenderCanvas {
public:
    GdiCanvas(HDC dc, CPaintManagerUI& manager, FontCache& fonts, const Rect& clip);
    ~GdiCanvas() override;
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    Size MeasureText(std::string_view utf8, const FontDesc& font) override;
    void FillRect(const Rect& r, Color c) override;
    void GradientRect(const Rect& r, Color from, Color to, bool vertical) override;
    void DrawBorder(const Rect& r, Color c, int width, int round) override;
    void DrawImage(const Rect& controlRect, const ImageDesc& image, bool disabled) override;
    void DrawText(const Rect& r, std::string_view utf8, Color c, const FontDesc& font,
                  unsigned style) override;
    void PushClip(const Rect& r) override;
    void PopClip() override;

private:
    void ApplyClip();

    HDC m_dc;
    CPaintManagerUI& m_manager;
    FontCache& m_fonts;
    int m_savedState;
    std::vector<Rect> m_clips;
};

// Text measurement outside painting (layout, caret placement), with the same fonts.
class GdiMetrics final : public ITextMetrics {
public:
    GdiMetrics(CPaintManagerUI& manager, FontCache& fonts) : m_manager(manager), m_fonts(fonts) {}
    Size MeasureText(std::string_view utf8, const FontDesc& font) override;

private:
    CPaintManagerUI& m_manager;
    FontCache& m_fonts;
};

// Measures a single line of text in `font` on `dc`.
Size MeasureLine(HDC dc, HFONT font, std::string_view utf8);

inline COLORREF ToColorRef(Color c) {
    return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

}  // namespace ui::win32
