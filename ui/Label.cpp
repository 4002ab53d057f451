/*
 * Implements a label's text properties, sizing and painting. Each setter stores its value and
 * invalidates, and SetAttribute maps layout attributes onto these setters and onto the bits of
 * m_textStyle. EstimateSize widens the control to the measured text when autocalcwidth is on.
 * Painting shrinks the item rect by the scaled padding. It then draws the text with the style
 * bits, or with showhtml hands it to PaintMarkupLine, which lays runs out left to right.
 */
#include "ui/Label.h"

#include "ui/PaintManager.h"
#include "ui/TextMarkup.h"

namespace ui {

void CLabelUI::SetFont(int index) {
    m_font = index;
    Invalidate();
}

void CLabelUI::SetTextColor(Color c) {
    m_textColor = c;
    Invalidate();
}

void CLabelUI::SetTextStyle(unsigned style) {
    m_textStyle = style;
    Invalidate();
}

// Padding is stored unscaled and scaled on each read with the current global scale, so a scale
// change applies at the next layout or paint.
Rect CLabelUI::GetTextPadding() const {
    return Scale(m_textPadding, CPaintManagerUI::GetScale());
}

void CLabelUI::SetTextPadding(const Rect& r) {
    m_textPadding = r;
    Invalidate();
}

void CLabelUI::SetShowHtml(bool on) {
    m_showHtml = on;
    Invalidate();
}

void CLabelUI::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "font")
        SetFont(ParseInt(value, -1));
    else if (name == "textcolor")
        SetTextColor(ParseColor(value));
    else if (name == "disabledtextcolor")
        SetDisabledTextColor(ParseColor(value));
    else if (name == "textpadding")
        SetTextPadding(ParseRect(value));
    else if (name == "showhtml")
        SetShowHtml(ParseBool(value));
    else if (name == "autocalcwidth")
        m_autoWidth = ParseBool(value);
    else if (name == "align") {
        // Both horizontal bits are cleared first, so "left" leaves neither set; a value containing
        // both words sets both.
        unsigned style = m_textStyle & ~(kAlignCenter | kAlignRight);
        if (value.find("center") != std::string_view::npos)
            style |= kAlignCenter;
        if (value.find("right") != std::string_view::npos)
            style |= kAlignRight;
        SetTextStyle(style);
    } else if (name == "valign") {
        unsigned style = m_textStyle & ~(kAlignVCenter | kAlignBottom);
        // Any "center" also turns on vertical centring, because "vcenter" contains it; "bottom"
        // can end up set alongside it.
        if (value.find("vcenter") != std::string_view::npos || value.find("center") != std::string_view::npos)
            style |= kAlignVCenter;
        if (value.find("bottom") != std::string_view::npos)
            style |= kAlignBottom;
        SetTextStyle(style);
    } else if (name == "ellipsisallowed") {
        m_ellipsisAllowed = ParseBool(value);
        // Turning "ellipsisallowed" off leaves kEndEllipsis as it was; only "endellipsis" clears
        // that bit.
        if (m_ellipsisAllowed)
            SetTextStyle(m_textStyle | kEndEllipsis);
    } else if (name == "endellipsis") {
        SetTextStyle(ParseBool(value) ? (m_textStyle | kEndEllipsis) : (m_textStyle & ~kEndEllipsis));
    } else if (name == "multiline" || name == "wordbreak") {
        // Word break and single line exclude each other: true sets word break and clears single
        // line, false does the reverse.
        SetTextStyle(ParseBool(value) ? ((m_textStyle | kWordBreak) & ~kSingleLine)
                                      : ((m_textStyle | kSingleLine) & ~kWordBreak));
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

Size CLabelUI::EstimateSize(Size available) {
    Size size = CControlUI::EstimateSize(available);
    // Only the width is replaced; the height from CControlUI stays. Markup tags are stripped
    // before measuring so they add no width.
    if (m_autoWidth && m_manager && m_manager->Metrics()) {
        std::string shown = m_showHtml ? StripMarkup(GetText()) : GetText();
        Size text = m_manager->Metrics()->MeasureText(shown, m_manager->Fonts().Get(m_font));
        Rect pad = GetTextPadding();
        // For example, text 80 wide with padding 4 left and 6 right gives cx 90.
        size.cx = text.cx + pad.left + pad.right;
    }
    return size;
}

Color CLabelUI::CurrentTextColor() const {
    // The disabled colour applies only when it is non-zero; an unset text colour draws opaque
    // black.
    if (!m_enabled && m_disabledTextColor)
        return m_disabledTextColor;
    return m_textColor ? m_textColor : 0xFF000000;
}

void CLabelUI::PaintTextIn(IRenderCanvas& canvas, const std::string& text, Color color) {
    if (text.empty())
        return;
    Rect rc = m_rcItem.Deflated(GetTextPadding());
    const FontDesc& font = m_manager ? m_manager->Fonts().Get(m_font) : FontDesc{};
    if (m_showHtml)
        PaintMarkupLine(canvas, rc, text, color, font);
    else
        canvas.DrawText(rc, text, color, font, m_textStyle);
}

void CLabelUI::PaintText(IRenderCanvas& canvas) {
    PaintTextIn(canvas, GetText(), CurrentTextColor());
}

void PaintMarkupLine(IRenderCanvas& canvas, const Rect& rc, std::string_view text, Color color,
                     const FontDesc& font) {
    int x = rc.left;
    int scale = CPaintManagerUI::GetScale();
    // Runs are placed from rc.left; once x reaches the right edge, the remaining runs are dropped.
    for (const MarkupRun& run : ParseMarkup(text)) {
        if (x >= rc.right)
            break;
        switch (run.kind) {
            case MarkupRun::Kind::Gap:
                x += Scale(run.gap, scale);
                break;
            case MarkupRun::Kind::Icon: {
                // Icons are square, 16 scaled units, clipped to the line height and centred
                // vertically.
                int side = std::min(rc.Height(), Scale(16, scale));
                Rect dest{x, rc.top + (rc.Height() - side) / 2, x + side,
                          rc.top + (rc.Height() - side) / 2 + side};
                ImageDesc image;
                image.file = run.text;
                image.cells = run.cells;
                image.cell = run.cell;
                canvas.DrawImage(dest, image, false);
                x += side;
                break;
            }
            case MarkupRun::Kind::Text: {
                Size size = canvas.MeasureText(run.text, font);
                // Each text run is drawn from x to the right edge on a single line, then x
                // advances by its measured width.
                canvas.DrawText({x, rc.top, rc.right, rc.bottom}, run.text, color, font,
                                kAlignLeft | kAlignVCenter | kSingleLine);
                x += size.cx;
                break;
            }
        }
    }
}

}  // namespace ui
