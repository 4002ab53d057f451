/*
 * Implements the one-line edit box on top of the label: the text is stored as UTF-8, while the
 * caret, the anchor and every range are counted in code points, so each edit converts between the
 * two with the helpers below. Mouse and key events move m_caret. m_anchor stays put while Shift is
 * held or a drag is under way, and the selection is whatever lies between the two. Typing and
 * pasting go through ReplaceSel and Insert, and deleting goes through DeleteRange; both leave the
 * caret and the anchor together after the change.
 */
#include "ui/Edit.h"

#include <algorithm>

#include "ui/PaintManager.h"

namespace ui {

// Counts every byte that is not a continuation byte (10xxxxxx), so "héllo" in 6 bytes counts 5.
int Utf8Length(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// Walks the lead bytes until the index-th one: in "héllo", index 2 is byte 3 because "é" takes
// bytes 1 and 2. An index at or past the end gives the size.
size_t Utf8Offset(std::string_view s, int index) {
    if (index <= 0)
        return 0;
    int n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (n == index)
                return i;
            ++n;
        }
    }
    return s.size();
}

// U+00E9 becomes 0xC3 0xA9: 0xE9 >> 6 is 3, giving 0xC3, and 0xE9 & 0x3F is 0x29, giving 0xA9.
// Values from 0x110000 up give an empty string.
std::string Utf8Encode(uint32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x110000) {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// Single-line, left-aligned text, centred vertically.
CEditUI::CEditUI() {
    m_textStyle = kAlignLeft | kAlignVCenter | kSingleLine;
}

int CEditUI::Length() const {
    return Utf8Length(m_text);
}

// Compares before the base call replaces m_text, so the accessibility event is raised only for a
// real change. Both the caret and the anchor go to the end, leaving nothing selected.
void CEditUI::SetText(std::string_view text) {
    bool changed = m_text != text;
    CLabelUI::SetText(text);
    m_caret = m_anchor = Length();
    if (changed && m_manager)
        m_manager->NotifyAccessible(this, AccessibleEvent::ValueChange);
}

// An end below zero or past the text means the end of the text, so SetSelAll's (0, -1) selects
// everything. The anchor is the start and the caret the end.
void CEditUI::SetSel(int start, int end) {
    int len = Length();
    if (end < 0 || end > len)
        end = len;
    m_anchor = std::clamp(start, 0, len);
    m_caret = end;
    Invalidate();
}

bool CEditUI::DeleteRange(int start, int end) {
    // Backspace at the start asks for the range (-1, 0): nothing to delete, and the caret
    // must not move before the text (typing on would insert backwards).
    start = std::max(start, 0);
    end = std::min(end, Length());
    if (start >= end)
        return false;
    // Code-point bounds become byte offsets only here. Deleting (1, 2) from "héllo" erases bytes 1
    // to 3, the two bytes of "é".
    size_t a = Utf8Offset(m_text, start), b = Utf8Offset(m_text, end);
    m_text.erase(a, b - a);
    m_caret = m_anchor = start;
    return true;
}

// Drops control characters, and with numberonly every character other than 0-9. The byte length of
// each character is read from its lead byte.
bool CEditUI::Insert(std::string_view utf8) {
    std::string accepted;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        std::string_view ch = utf8.substr(i, len);
        i += len;
        if (c < 0x20 || c == 0x7F)
            continue;
        if (m_numberOnly && !(c >= '0' && c <= '9'))
            continue;
        accepted.append(ch);
    }
    int selStart = GetSelStart(), selEnd = GetSelEnd();
    // Room counts the selection as already gone. With maxchar 5, "abcde" and "cd" selected, typing
    // "xyz" leaves room 2 and gives "abxye".
    int room = m_maxChar - (Length() - (selEnd - selStart));
    if (room <= 0 && selStart == selEnd)
        return false;
    // Keep whole characters up to the room left.
    accepted.resize(Utf8Offset(accepted, std::max(0, room)));
    if (accepted.empty() && selStart == selEnd)
        return false;
    // With no selection DeleteRange returns false and leaves the caret where it is, so the
    // insertion lands at the caret.
    DeleteRange(selStart, selEnd);
    m_text.insert(Utf8Offset(m_text, m_caret), accepted);
    m_caret = m_anchor = m_caret + Utf8Length(accepted);
    return true;
}

void CEditUI::ReplaceSel(std::string_view utf8) {
    if (m_readOnly)
        return;
    if (Insert(utf8)) {
        Invalidate();
        if (m_manager)
            m_manager->NotifyAccessible(this, AccessibleEvent::ValueChange);
        Notify("textchanged");
    }
}

// Returns the first character whose horizontal midpoint lies right of the click, so the left half
// of a character puts the caret before it. With "ab", 8 pixels each, a click 5 pixels in misses
// the midpoint at 4 and hits the one at 12, giving 1. Without text metrics the caret goes to the
// end.
int CEditUI::CaretFromPoint(Point pt) {
    ITextMetrics* metrics = m_manager ? m_manager->Metrics() : nullptr;
    if (!metrics)
        return Length();
    Rect rc = m_rcItem.Deflated(GetTextPadding());
    const FontDesc& font = m_manager->Fonts().Get(m_font);
    int len = Length();
    for (int i = 0; i < len; ++i) {
        int left = metrics->MeasureText(std::string_view(m_text).substr(0, Utf8Offset(m_text, i)), font).cx;
        int right =
            metrics->MeasureText(std::string_view(m_text).substr(0, Utf8Offset(m_text, i + 1)), font).cx;
        if (pt.x < rc.left + (left + right) / 2)
            return i;
    }
    return len;
}

void CEditUI::DoEvent(TEventUI& event) {
    if (!IsEnabled()) {
        CLabelUI::DoEvent(event);
        return;
    }
    // Shift keeps the anchor while the caret moves, which extends the selection.
    bool shift = (event.wKeyState & kStateShift) != 0;
    bool ctrl = (event.wKeyState & kStateControl) != 0;
    switch (event.Type) {
        case EventType::ButtonDown:
            m_caret = CaretFromPoint(event.ptMouse);
            if (!shift)
                m_anchor = m_caret;
            Invalidate();
            return;
        case EventType::MouseMove:
            // Only while this edit holds the mouse capture does moving drag the caret, the anchor
            // staying where the button went down.
            if (m_manager && m_manager->GetCapture() == this) {
                m_caret = CaretFromPoint(event.ptMouse);
                Invalidate();
            }
            return;
        case EventType::DblClick:
            SetSelAll();
            return;
        case EventType::Char:
            // Characters typed with Ctrl held are not inserted; Ctrl+A and Ctrl+V are handled
            // under KeyDown.
            if (m_readOnly || ctrl)
                return;
            ReplaceSel(Utf8Encode(event.chKey));
            return;
        case EventType::KeyDown: {
            int len = Length();
            bool changed = false;
            switch (event.chKey) {
                case kKeyLeft:
                    m_caret = std::max(0, m_caret - 1);
                    break;
                case kKeyRight:
                    m_caret = std::min(len, m_caret + 1);
                    break;
                case kKeyHome:
                    m_caret = 0;
                    break;
                case kKeyEnd:
                    m_caret = len;
                    break;
                case kKeyBack:
                    if (m_readOnly)
                        return;
                    // With a selection, Backspace and Delete remove the selection; otherwise they
                    // remove the character before or after the caret.
                    changed = GetSelStart() != GetSelEnd() ? DeleteRange(GetSelStart(), GetSelEnd())
                                                           : DeleteRange(m_caret - 1, m_caret);
                    break;
                case kKeyDelete:
                    if (m_readOnly)
                        return;
                    changed = GetSelStart() != GetSelEnd() ? DeleteRange(GetSelStart(), GetSelEnd())
                                                           : DeleteRange(m_caret, std::min(len, m_caret + 1));
                    break;
                case kKeyReturn:
                    Notify("return");
                    return;
                case 'A':
                    if (ctrl)
                        SetSelAll();
                    return;
                case 'V':
                    if (ctrl && m_manager)
                        ReplaceSel(m_manager->GetClipboardText());
                    return;
                default:
                    return;
            }
            // Only the movement keys collapse the selection without Shift. After a deletion,
            // DeleteRange has already set the caret and the anchor together.
            bool moved = event.chKey == kKeyLeft || event.chKey == kKeyRight || event.chKey == kKeyHome ||
                         event.chKey == kKeyEnd;
            if (moved && !shift)
                m_anchor = m_caret;
            Invalidate();
            if (changed && m_manager)
                m_manager->NotifyAccessible(this, AccessibleEvent::ValueChange);
            if (changed)
                Notify("textchanged");
            return;
        }
        case EventType::SetFocus:
            CLabelUI::DoEvent(event);
            return;
        case EventType::KillFocus:
            // Leaving the edit collapses the selection onto the caret.
            m_anchor = m_caret;
            CLabelUI::DoEvent(event);
            return;
        default:
            CLabelUI::DoEvent(event);
    }
}

void CEditUI::SetAttribute(std::string_view name, std::string_view value) {
    // A malformed maxchar falls back to 255.
    if (name == "maxchar")
        SetMaxChar(ParseInt(value, 255));
    else if (name == "numberonly")
        SetNumberOnly(ParseBool(value));
    else if (name == "readonly")
        SetReadOnly(ParseBool(value));
    else if (name == "password")
        m_password = ParseBool(value);
    else if (name == "nativebkcolor")
        m_nativeBkColor = ParseColor(value);
    else if (name == "focusbordercolor")
        m_focusedBorderColor = ParseColor(value);
    else if (name == "normalimage")
        m_normalImage = ParseImageDesc(value);
    else if (name == "hotimage")
        m_hotImage = ParseImageDesc(value);
    else if (name == "focusedimage")
        m_focusedImage = ParseImageDesc(value);
    else if (name == "disabledimage")
        m_disabledImage = ParseImageDesc(value);
    else
        CLabelUI::SetAttribute(name, value);
}

void CEditUI::PaintBkColor(IRenderCanvas& canvas) {
    CLabelUI::PaintBkColor(canvas);
    // Fills one pixel inside the item's edges; a zero colour means no fill.
    if (m_nativeBkColor)
        canvas.FillRect(m_rcItem.Deflated({1, 1, 1, 1}), m_nativeBkColor);
}

void CEditUI::PaintStatusImage(IRenderCanvas& canvas) {
    // Chooses the disabled image first, then the focused one, then the hot one, taking each only
    // if it is set, and the normal image otherwise.
    const ImageDesc* image = &m_normalImage;
    if (!m_enabled && !m_disabledImage.IsEmpty())
        image = &m_disabledImage;
    else if ((m_state & kStateFocused) && !m_focusedImage.IsEmpty())
        image = &m_focusedImage;
    else if ((m_state & kStateHot) && !m_hotImage.IsEmpty())
        image = &m_hotImage;
    if (!image->IsEmpty())
        canvas.DrawImage(m_rcItem, *image, !m_enabled);
    if ((m_state & kStateFocused) && m_focusedBorderColor)
        canvas.DrawBorder(m_rcItem, m_focusedBorderColor, 1, ScaleValue(m_borderRound));
}

void CEditUI::PaintText(IRenderCanvas& canvas) {
    // One '*' per code point keeps character offsets the same as in the real text.
    std::string shown = m_password ? std::string(Length(), '*') : m_text;
    Rect rc = m_rcItem.Deflated(GetTextPadding());
    const FontDesc& font = m_manager ? m_manager->Fonts().Get(m_font) : FontDesc{};
    bool focused = (m_state & kStateFocused) != 0;
    // The selection is filled before the text is drawn, so the text shows on top of it, and it is
    // filled only while the edit has the focus.
    if (focused && GetSelStart() != GetSelEnd()) {
        int x0 =
            canvas.MeasureText(std::string_view(shown).substr(0, Utf8Offset(shown, GetSelStart())), font).cx;
        int x1 =
            canvas.MeasureText(std::string_view(shown).substr(0, Utf8Offset(shown, GetSelEnd())), font).cx;
        canvas.FillRect({rc.left + x0, rc.top + 2, rc.left + x1, rc.bottom - 2}, 0xFF3A6EA5);
    }
    canvas.DrawText(rc, shown, CurrentTextColor(), font, kAlignLeft | kAlignVCenter | kSingleLine);
    if (focused) {
        // The caret is one pixel wide, as tall as a "0" in the font and centred vertically in the
        // padded box.
        int x = canvas.MeasureText(std::string_view(shown).substr(0, Utf8Offset(shown, m_caret)), font).cx;
        int h = canvas.MeasureText("0", font).cy;
        int top = rc.top + (rc.Height() - h) / 2;
        canvas.FillRect({rc.left + x, top, rc.left + x + 1, top + h}, CurrentTextColor());
    }
}

}  // namespace ui
