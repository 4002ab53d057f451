#pragma once
#include "ui/Label.h"

namespace ui {

// A one-line text box with a caret and a selection.
//
// Typing, deleting and pasting send "textchanged" after each change; setting the text from
// code does not. Losing the focus sends "killfocus", Enter sends "return". With
// "numberonly" only the digits 0-9 are accepted (pasted text keeps only its digits);
// "maxchar" caps the length in characters.
class CEditUI : public CLabelUI {
public:
    CEditUI();
    std::string_view GetClass() const override { return "Edit"; }
    bool IsTabStop() const override { return m_keyboardEnabled; }

    void SetText(std::string_view text) override;
    int GetMaxChar() const { return m_maxChar; }
    void SetMaxChar(int n) { m_maxChar = n < 0 ? 0 : n; }
    bool IsNumberOnly() const { return m_numberOnly; }
    void SetNumberOnly(bool on) { m_numberOnly = on; }
    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool on) { m_readOnly = on; }
    bool IsPasswordMode() const { return m_password; }

    // Caret and selection, in characters (code points).
    int GetCaret() const { return m_caret; }
    void SetSel(int start, int end);
    void SetSelAll() { SetSel(0, -1); }
    int GetSelStart() const { return std::min(m_anchor, m_caret); }
    int GetSelEnd() const { return std::max(m_anchor, m_caret); }
    // Replaces the selection as if typed, with the same filtering and notification.
    void ReplaceSel(std::string_view utf8);

    void SetAttribute(std::string_view name, std::string_view value) override;
    void DoEvent(TEventUI& event) override;
    void PaintBkColor(IRenderCanvas& canvas) override;
    void PaintStatusImage(IRenderCanvas& canvas) override;
    void PaintText(IRenderCanvas& canvas) override;

private:
    int Length() const;
    bool Insert(std::string_view utf8);
    bool DeleteRange(int start, int end);
    int CaretFromPoint(Point pt);

    int m_maxChar = 255;
    bool m_numberOnly = false;
    bool m_readOnly = false;
    bool m_password = false;
    int m_caret = 0;
    int m_anchor = 0;
    Color m_nativeBkColor = 0;
    Color m_focusedBorderColor = 0;
    ImageDesc m_normalImage, m_hotImage, m_focusedImage, m_disabledImage;
};

// UTF-8 helpers shared by the text controls.
int Utf8Length(std::string_view s);
// Byte offset of code point `index` (clamped to the end).
size_t Utf8Offset(std::string_view s, int index);
std::string Utf8Encode(uint32_t codePoint);

}  // namespace ui
