#pragma once
#include <string_view>

#include "ui/Font.h"
#include "ui/Geometry.h"
#include "ui/ImageDesc.h"

namespace ui {

// Text placement flags for DrawText.
enum TextStyle : unsigned {
    kAlignLeft = 0x00,
    kAlignCenter = 0x01,
    kAlignRight = 0x02,
    kAlignTop = 0x00,
    kAlignVCenter = 0x04,
    kAlignBottom = 0x08,
    kSingleLine = 0x20,
    kWordBreak = 0x10,
    kEndEllipsis = 0x8000,
};

// Measures text in a font of the window's font table, at the window's scale.
class ITextMetrics {
public:
    virtual ~ITextMetrics() = default;
    virtual Size MeasureText(std::string_view utf8, const FontDesc& font) = 0;
};

// Where controls paint. The Win32 host draws into a back buffer with GDI/GDI+; tests use a
// recording canvas. Images are named relative to the skin folder.
class IRenderCanvas : public ITextMetrics {
public:
    virtual void FillRect(const Rect& r, Color c) = 0;
    // From `from` at the top (or left) to `to` at the bottom (or right).
    virtual void GradientRect(const Rect& r, Color from, Color to, bool vertical) = 0;
    virtual void DrawBorder(const Rect& r, Color c, int width, int round) = 0;
    // Draws nothing when the file is missing or unreadable.
    virtual void DrawImage(const Rect& controlRect, const ImageDesc& image, bool disabled) = 0;
    virtual void DrawText(const Rect& r, std::string_view utf8, Color c, const FontDesc& font,
                          unsigned style) = 0;
    // Clipping is nested: each push intersects with the current clip.
    virtual void PushClip(const Rect& r) = 0;
    virtual void PopClip() = 0;
};

}  // namespace ui
