#pragma once
#include "ui/Control.h"

namespace ui {

// A line of text with its own font, colours, alignment and padding. With "showhtml"
// the text may carry the toolkit's markup ({x N}, {i file cells cell}, <x N>).
class CLabelUI : public CControlUI {
public:
    std::string_view GetClass() const override { return "Label"; }

    int GetFont() const { return m_font; }
    void SetFont(int index);
    Color GetTextColor() const { return m_textColor; }
    void SetTextColor(Color c);
    Color GetDisabledTextColor() const { return m_disabledTextColor; }
    void SetDisabledTextColor(Color c) { m_disabledTextColor = c; }
    unsigned GetTextStyle() const { return m_textStyle; }
    void SetTextStyle(unsigned style);
    Rect GetTextPadding() const;
    void SetTextPadding(const Rect& r);
    bool IsShowHtml() const { return m_showHtml; }
    void SetShowHtml(bool on);
    bool IsAutoWidth() const { return m_autoWidth; }
    // The skin accepts that this text may be cut with an ellipsis (a name the user types,
    // say); "ellipsisallowed" in a layout. Every other text must fit its control.
    bool IsEllipsisAllowed() const { return m_ellipsisAllowed; }

    void SetAttribute(std::string_view name, std::string_view value) override;
    Size EstimateSize(Size available) override;
    void PaintText(IRenderCanvas& canvas) override;

protected:
    // The colour to draw text in for the current state; subclasses add hot/pushed/selected.
    virtual Color CurrentTextColor() const;
    void PaintTextIn(IRenderCanvas& canvas, const std::string& text, Color color);

    int m_font = -1;
    Color m_textColor = 0;
    Color m_disabledTextColor = 0;
    unsigned m_textStyle = kAlignCenter | kAlignVCenter | kSingleLine;
    Rect m_textPadding;
    bool m_showHtml = false;
    bool m_autoWidth = false;
    bool m_ellipsisAllowed = false;
};

// Multi-line text that wraps at word boundaries.
class CTextUI : public CLabelUI {
public:
    CTextUI() { m_textStyle = kAlignLeft | kWordBreak; }
    std::string_view GetClass() const override { return "Text"; }
};

// Paints marked-up text: gaps, icon cells and text runs, left to right, vertically centred.
void PaintMarkupLine(IRenderCanvas& canvas, const Rect& rc, std::string_view text, Color color,
                     const FontDesc& font);

}  // namespace ui
