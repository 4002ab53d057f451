/*
 * Paints controls and measures text with GDI for one window. A GdiCanvas saves the DC's state on
 * construction and restores it on destruction, and it keeps a stack of clip rectangles whose top
 * is the DC's clip region. Fonts come from the window's FontCache. Translucent fills and skin
 * images go through AlphaBlend from one shared scratch DC, with the source bitmap selected only
 * for the call.
 */
#include "ui/win32/GdiCanvas.h"

#include "ui/DisplayScale.h"

#include <algorithm>

#include "ui/DisplayScale.h"
#include "ui/win32/GdiHandle.h"
#include "ui/win32/ImageCache.h"
#include "ui/win32/Utf16.h"

namespace ui::win32 {
namespace {

// Process-wide scratch objects of the UI thread: a DC for measuring and for AlphaBlend
// sources, and a 1x1 pixel for translucent fills. Made once, so painting creates no
// lasting GDI objects.
HDC ScratchDC() {
    // Function-local static, so it is made on first use and lives for the rest of the process.
    static MemoryDC dc;
    return dc.get();
}

DibSection& OnePixel() {
    // Made once; FillRect rewrites its single pixel before each translucent fill.
    static DibSection pixel = [] {
        DibSection p;
        p.Create(1, 1);
        return p;
    }();
    return pixel;
}

void Blend(HDC target, const Rect& dst, HDC source, const Rect& src, int alpha) {
    if (dst.IsEmpty() || src.IsEmpty())
        return;
    // AC_SRC_ALPHA blends by each source pixel's alpha, which AlphaBlend expects to be
    // premultiplied; `alpha` then scales the whole source, 255 leaving it unchanged.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(std::clamp(alpha, 0, 255)), AC_SRC_ALPHA};
    AlphaBlend(target, dst.left, dst.top, dst.Width(), dst.Height(), source, src.left, src.top, src.Width(),
               src.Height(), blend);
}

UINT ToDrawTextFlags(unsigned style) {
    // DT_NOPREFIX makes an ampersand print as itself rather than underline the next character.
    UINT flags = DT_NOPREFIX;
    if (style & kAlignCenter)
        flags |= DT_CENTER;
    else if (style & kAlignRight)
        flags |= DT_RIGHT;
    // Word break wins over single line, and vertical alignment is only passed on for single lines;
    // kWordBreak | kAlignVCenter gives DT_WORDBREAK alone, and DrawText places such a block
    // itself.
    if (style & kWordBreak)
        flags |= DT_WORDBREAK;
    else if (style & kSingleLine) {
        flags |= DT_SINGLELINE;
        if (style & kAlignVCenter)
            flags |= DT_VCENTER;
        else if (style & kAlignBottom)
            flags |= DT_BOTTOM;
    }
    if (style & kEndEllipsis)
        flags |= DT_END_ELLIPSIS;
    return flags;
}

}  // namespace

Size MeasureLine(HDC dc, HFONT font, std::string_view utf8) {
    SelectScope select(dc, font);
    std::wstring text = Widen(utf8);
    SIZE size{};
    // Empty text still gets the font's line height, so an empty line keeps its height in layout.
    if (text.empty()) {
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        return {0, tm.tmHeight};
    }
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return {size.cx, size.cy};
}

Size GdiMetrics::MeasureText(std::string_view utf8, const FontDesc& font) {
    // Uses the shared scratch DC, so text can be measured when no window DC is at hand.
    return MeasureLine(ScratchDC(), m_fonts.Get(m_manager.Fonts(), font), utf8);
}

GdiCanvas::GdiCanvas(HDC dc, CPaintManagerUI& manager, FontCache& fonts, const Rect& clip)
    : m_dc(dc), m_manager(manager), m_fonts(fonts), m_savedState(SaveDC(dc)) {
    SetBkMode(m_dc, TRANSPARENT);
    // The constructor's clip is the base of the stack; PopClip never removes it.
    m_clips.push_back(clip);
    ApplyClip();
}

GdiCanvas::~GdiCanvas() {
    RestoreDC(m_dc, m_savedState);
}

void GdiCanvas::ApplyClip() {
    // Regions are in device pixels; the DC's window origin (a band of a taller paint) moves
    // everything else.
    const Rect& r = m_clips.back();
    POINT origin{};
    GetWindowOrgEx(m_dc, &origin);
    // With a window origin of (0, 200), a clip rectangle whose top is 250 gives a region whose top
    // is 50. Taking the larger of the two edges turns an inverted rectangle into an empty region.
    platform::UniqueGdiObject<HRGN> region(CreateRectRgn(r.left - origin.x, r.top - origin.y,
                                                         std::max(r.left, r.right) - origin.x,
                                                         std::max(r.top, r.bottom) - origin.y));
    SelectClipRgn(m_dc, region.get());
}

void GdiCanvas::PushClip(const Rect& r) {
    // A pushed clip can only narrow the current one; an empty result becomes a zero rectangle, so
    // nothing draws until it is popped.
    Rect clipped = m_clips.back().Intersect(r);
    if (clipped.IsEmpty())
        clipped = {0, 0, 0, 0};
    m_clips.push_back(clipped);
    ApplyClip();
}

void GdiCanvas::PopClip() {
    if (m_clips.size() > 1)
        m_clips.pop_back();
    ApplyClip();
}

Size GdiCanvas::MeasureText(std::string_view utf8, const FontDesc& font) {
    return MeasureLine(m_dc, m_fonts.Get(m_manager.Fonts(), font), utf8);
}

void GdiCanvas::FillRect(const Rect& r, Color c) {
    // The top byte of a Color is its alpha: 0 draws nothing and 0xFF fills opaquely with the DC
    // brush, so no brush is created.
    unsigned alpha = c >> 24;
    if (r.IsEmpty() || alpha == 0)
        return;
    if (alpha == 0xFF) {
        SetDCBrushColor(m_dc, ToColorRef(c));
        RECT rc{r.left, r.top, r.right, r.bottom};
        ::FillRect(m_dc, &rc, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        return;
    }
    DibSection& pixel = OnePixel();
    if (!pixel.Bits())
        return;
    // Premultiplied for AlphaBlend: 0x80FF0000 gives alpha 128 and red 255 * 128 / 255 = 128, so
    // the pixel holds 0x80800000, which AlphaBlend stretches over r.
    uint32_t red = ((c >> 16) & 0xFF) * alpha / 255, green = ((c >> 8) & 0xFF) * alpha / 255,
             blue = (c & 0xFF) * alpha / 255;
    pixel.Bits()[0] = (alpha << 24) | (red << 16) | (green << 8) | blue;
    SelectScope select(ScratchDC(), pixel.get());
    Blend(m_dc, r, ScratchDC(), {0, 0, 1, 1}, 255);
}

void GdiCanvas::GradientRect(const Rect& r, Color from, Color to, bool vertical) {
    if (r.IsEmpty())
        return;
    TRIVERTEX v[2] = {};
    v[0].x = r.left;
    v[0].y = r.top;
    // TRIVERTEX channels are 16-bit, so each 8-bit channel is shifted into the high byte; the
    // alpha of both colours is not used.
    v[0].Red = static_cast<COLOR16>(((from >> 16) & 0xFF) << 8);
    v[0].Green = static_cast<COLOR16>(((from >> 8) & 0xFF) << 8);
    v[0].Blue = static_cast<COLOR16>((from & 0xFF) << 8);
    v[1].x = r.right;
    v[1].y = r.bottom;
    v[1].Red = static_cast<COLOR16>(((to >> 16) & 0xFF) << 8);
    v[1].Green = static_cast<COLOR16>(((to >> 8) & 0xFF) << 8);
    v[1].Blue = static_cast<COLOR16>((to & 0xFF) << 8);
    GRADIENT_RECT rect{0, 1};
    GradientFill(m_dc, v, 2, &rect, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

void GdiCanvas::DrawBorder(const Rect& r, Color c, int width, int round) {
    if (r.IsEmpty() || width <= 0 || (c >> 24) == 0)
        return;
    if (round <= 0) {
        // Top and bottom strips span the full width, and the side strips fill only the rows
        // between them, so no pixel is drawn twice and a translucent border keeps an even tone.
        FillRect({r.left, r.top, r.right, r.top + width}, c);
        FillRect({r.left, r.bottom - width, r.right, r.bottom}, c);
        FillRect({r.left, r.top + width, r.left + width, r.bottom - width}, c);
        FillRect({r.right - width, r.top + width, r.right, r.bottom - width}, c);
        return;
    }
    // PS_INSIDEFRAME keeps the pen inside r, the null brush leaves the inside unpainted, and
    // RoundRect takes the corner ellipse's full size, hence round * 2.
    platform::UniqueGdiObject<HPEN> pen(CreatePen(PS_INSIDEFRAME, width, ToColorRef(c)));
    SelectScope selectPen(m_dc, pen.get());
    SelectScope selectBrush(m_dc, GetStockObject(NULL_BRUSH));
    RoundRect(m_dc, r.left, r.top, r.right, r.bottom, round * 2, round * 2);
}

void GdiCanvas::DrawImage(const Rect& controlRect, const ImageDesc& image, bool disabled) {
    if (image.IsEmpty())
        return;
    const int scale = CPaintManagerUI::GetScale();
    // From 175 % up a dense copy of the image (twice the pixels) is drawn when the skin has
    // one; the description's source rectangle and corners stay in 100 % pixels.
    const std::filesystem::path file = m_manager.ResolveImagePath(image.file);
    int density = ImageDensityForScale(scale);
    const DibSection* dib =
        density > 1 ? ImageCache::Instance().Frame(ImageFileForDensity(file, density), image.frame, disabled)
                    : nullptr;
    // Without a dense copy, or below the density threshold, the 100 % file is drawn.
    if (!dib) {
        density = 1;
        dib = ImageCache::Instance().Frame(file, image.frame, disabled);
    }
    if (!dib)
        return;
    Rect whole{0, 0, dib->Width(), dib->Height()};
    // Source rectangle and corners are scaled by the density so they address the pixels of the
    // bitmap actually loaded; an empty source means the whole bitmap.
    const Rect source = Scale(image.source, density * 100);
    Rect src = source.IsEmpty() ? whole : source.Intersect(whole);
    if (image.cells > 1) {
        // Cells split the source into equal columns and the index is clamped: a width of 90 with 3
        // cells and cell 2 draws columns 60 to 90.
        int cellWidth = src.Width() / image.cells;
        int cell = std::clamp(image.cell, 0, image.cells - 1);
        src.left += cell * cellWidth;
        src.right = src.left + cellWidth;
    }
    if (src.IsEmpty())
        return;
    Rect dst = controlRect;
    if (!image.dest.IsEmpty()) {
        // A destination rectangle is an offset inside the control, in 100 % pixels scaled to the
        // window.
        Rect d = Scale(image.dest, scale);
        dst = {controlRect.left + d.left, controlRect.top + d.top, controlRect.left + d.right,
               controlRect.top + d.bottom};
    }
    if (dst.IsEmpty())
        return;
    // Nine-grid: the corners keep their size (at the window's scale), the edges stretch in
    // one direction and the middle in both. Corners never overlap on a small control.
    Rect sc = Scale(image.corner, density * 100);
    sc.left = std::clamp(sc.left, 0, src.Width());
    // Right and bottom are limited to what left and top leave, so the source corners never cross.
    sc.right = std::clamp(sc.right, 0, src.Width() - sc.left);
    sc.top = std::clamp(sc.top, 0, src.Height());
    sc.bottom = std::clamp(sc.bottom, 0, src.Height() - sc.top);
    Rect dc = Scale(sc, scale / density);
    if (dc.left + dc.right > dst.Width()) {
        // When the corners are wider than the destination they share it in their source ratio: a
        // width of 10 with corners of 8 and 8 gives 5 and 5. The max(1, ...) guards a zero sum.
        dc.left = dst.Width() * sc.left / std::max(1, sc.left + sc.right);
        dc.right = dst.Width() - dc.left;
    }
    if (dc.top + dc.bottom > dst.Height()) {
        dc.top = dst.Height() * sc.top / std::max(1, sc.top + sc.bottom);
        dc.bottom = dst.Height() - dc.top;
    }
    // Four breakpoints per axis give the nine cells; a cell with no width or height is skipped by
    // Blend, so zero corners draw the image as one stretched piece.
    int sx[4] = {src.left, src.left + sc.left, src.right - sc.right, src.right};
    int sy[4] = {src.top, src.top + sc.top, src.bottom - sc.bottom, src.bottom};
    int dx[4] = {dst.left, dst.left + dc.left, dst.right - dc.right, dst.right};
    int dy[4] = {dst.top, dst.top + dc.top, dst.bottom - dc.bottom, dst.bottom};
    SelectScope select(ScratchDC(), dib->get());
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            Blend(m_dc, {dx[col], dy[row], dx[col + 1], dy[row + 1]}, ScratchDC(),
                  {sx[col], sy[row], sx[col + 1], sy[row + 1]}, image.fade);
}

void GdiCanvas::DrawText(const Rect& r, std::string_view utf8, Color c, const FontDesc& font,
                         unsigned style) {
    if (utf8.empty() || r.IsEmpty())
        return;
    std::wstring text = Widen(utf8);
    SelectScope select(m_dc, m_fonts.Get(m_manager.Fonts(), font));
    SetTextColor(m_dc, ToColorRef(c));
    RECT rc{r.left, r.top, r.right, r.bottom};
    UINT flags = ToDrawTextFlags(style);
    // For a wrapped block, DT_CALCRECT measures its height without drawing. In a box 100 high a
    // block 40 high moves down 30 when centred and 60 at the bottom; a taller block starts at the
    // top.
    if ((style & kWordBreak) && (style & (kAlignVCenter | kAlignBottom))) {
        // DrawText centres only single lines; place a wrapped block by measuring it first.
        RECT measure = rc;
        ::DrawTextW(m_dc, text.c_str(), static_cast<int>(text.size()), &measure, flags | DT_CALCRECT);
        int h = measure.bottom - measure.top;
        if (h < r.Height())
            rc.top += (style & kAlignBottom) ? r.Height() - h : (r.Height() - h) / 2;
    }
    ::DrawTextW(m_dc, text.c_str(), static_cast<int>(text.size()), &rc, flags);
}

}  // namespace ui::win32
