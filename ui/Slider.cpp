/*
 * Controls that show and edit an integer within a range. CProgressUI keeps m_value clamped to
 * [m_min, m_max] and fills the part of its rectangle that matches the value. CSliderUI adds a
 * thumb and turns pointer positions and keys into values. A drag sends "valuechanging" on each
 * change and "valuechanged" on release; each key press that changes the value sends
 * "valuechanged". SetValue is the only path that stores a value: it clamps, repaints and raises
 * the accessibility event. GetThumbRect and ValueFromPoint map between value and position over the
 * same travel.
 */
#include "ui/Slider.h"

#include <algorithm>

#include "ui/PaintManager.h"

namespace ui {

// Raising min above max pulls max up with it, so std::clamp in SetValue never sees an inverted
// range. Re-applying the value moves it into the new range: with value 5, SetMinValue(10) makes it
// 10.
void CProgressUI::SetMinValue(int v) {
    m_min = v;
    if (m_max < m_min)
        m_max = m_min;
    SetValue(m_value);
}

void CProgressUI::SetMaxValue(int v) {
    m_max = v;
    if (m_min > m_max)
        m_min = m_max;
    SetValue(m_value);
}

// A value that clamps to the current one returns early, with no repaint and no accessibility
// event.
void CProgressUI::SetValue(int v) {
    v = std::clamp(v, m_min, m_max);
    if (v == m_value)
        return;
    m_value = v;
    Invalidate();
    if (m_manager)
        m_manager->NotifyAccessible(this, AccessibleEvent::ValueChange);
}

// Attributes apply in the order given. A "value" that comes before "max" is clamped against the
// range in force at that moment: value="150" then max="200" leaves 100, the default max.
void CProgressUI::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "min")
        SetMinValue(ParseInt(value));
    else if (name == "max")
        SetMaxValue(ParseInt(value));
    else if (name == "value")
        SetValue(ParseInt(value));
    else if (name == "hor")
        m_horizontal = ParseBool(value);
    else if (name == "foreimage")
        m_foreImage = ParseImageDesc(value);
    else if (name == "forecolor")
        m_foreColor = ParseColor(value);
    else
        CLabelUI::SetAttribute(name, value);
}

Rect CProgressUI::FilledRect() const {
    Rect rc = m_rcItem;
    // A span of at least 1 keeps min == max from dividing by zero. The product is taken in long
    // long so that large sizes or ranges cannot overflow int. Example: width 200, range 0..100,
    // value 25 gives right = left + 50. A vertical bar fills upward from the bottom.
    int span = std::max(1, m_max - m_min);
    if (m_horizontal)
        rc.right = rc.left + static_cast<int>(static_cast<long long>(rc.Width()) * (m_value - m_min) / span);
    else
        rc.top = rc.bottom - static_cast<int>(static_cast<long long>(rc.Height()) * (m_value - m_min) / span);
    return rc;
}

void CProgressUI::PaintStatusImage(IRenderCanvas& canvas) {
    Rect filled = FilledRect();
    if (filled.IsEmpty())
        return;
    // A colour of 0 means no fill; a disabled bar is filled with a fixed grey.
    if (m_foreColor)
        canvas.FillRect(filled, m_enabled ? m_foreColor : 0xFF9AA0A6);
    if (!m_foreImage.IsEmpty()) {
        // The image spans the whole item and is clipped to the filled part, so growth reveals more
        // of the image rather than stretching it.
        canvas.PushClip(filled);
        canvas.DrawImage(m_rcItem, m_foreImage, !m_enabled);
        canvas.PopClip();
    }
}

Size CSliderUI::GetThumbSize() const {
    return {ScaleValue(m_thumbSize.cx), ScaleValue(m_thumbSize.cy)};
}

Rect CSliderUI::GetThumbRect() const {
    Size t = GetThumbSize();
    int span = std::max(1, m_max - m_min);
    if (m_horizontal) {
        // Travel is the item size minus the thumb, so the thumb stays inside the bar. Example:
        // width 110, thumb 10, range 0..100, value 50 puts the thumb at left + 50. A vertical
        // slider puts min at the bottom.
        int travel = std::max(0, m_rcItem.Width() - t.cx);
        int left =
            m_rcItem.left + static_cast<int>(static_cast<long long>(travel) * (m_value - m_min) / span);
        int top = m_rcItem.top + (m_rcItem.Height() - t.cy) / 2;
        return {left, top, left + t.cx, top + t.cy};
    }
    int travel = std::max(0, m_rcItem.Height() - t.cy);
    int top =
        m_rcItem.bottom - t.cy - static_cast<int>(static_cast<long long>(travel) * (m_value - m_min) / span);
    int left = m_rcItem.left + (m_rcItem.Width() - t.cx) / 2;
    return {left, top, left + t.cx, top + t.cy};
}

// This is the inverse of GetThumbRect. Subtracting half the thumb centres the thumb under the
// pointer. The offset is clamped to [0, travel], and travel is at least 1.
int CSliderUI::ValueFromPoint(Point pt) const {
    Size t = GetThumbSize();
    long long span = m_max - m_min;
    long long travel, offset;
    if (m_horizontal) {
        travel = std::max(1, m_rcItem.Width() - t.cx);
        offset = pt.x - m_rcItem.left - t.cx / 2;
    } else {
        travel = std::max(1, m_rcItem.Height() - t.cy);
        offset = m_rcItem.bottom - pt.y - t.cy / 2;
    }
    offset = std::clamp(offset, 0LL, travel);
    // Round to the nearest value so that every value is reachable on short bars.
    return m_min + static_cast<int>((offset * span + travel / 2) / travel);
}

void CSliderUI::DoEvent(TEventUI& event) {
    // A disabled slider hands every event to the progress bar.
    if (!IsEnabled()) {
        CProgressUI::DoEvent(event);
        return;
    }
    switch (event.Type) {
        case EventType::ButtonDown:
        case EventType::DblClick: {
            // A press, or a double click treated as one, starts a drag and moves the value to the
            // pointer at once.
            m_dragging = true;
            SetStateFlag(kStatePushed, true);
            int v = ValueFromPoint(event.ptMouse);
            if (v != m_value) {
                SetValue(v);
                Notify("valuechanging");
            }
            return;
        }
        case EventType::MouseMove:
            if (m_dragging) {
                int v = ValueFromPoint(event.ptMouse);
                if (v != m_value) {
                    SetValue(v);
                    Notify("valuechanging");
                }
            }
            return;
        case EventType::ButtonUp:
            // The release sets the value one last time from the release point. It sends
            // "valuechanged" even when the value did not change, so each press ends with exactly
            // one.
            if (m_dragging) {
                m_dragging = false;
                SetStateFlag(kStatePushed, false);
                SetValue(ValueFromPoint(event.ptMouse));
                Notify("valuechanged");
            }
            return;
        case EventType::KeyDown: {
            int target = m_value;
            switch (event.chKey) {
                case kKeyLeft:
                case kKeyDown:
                    target = m_value - m_step;
                    break;
                case kKeyRight:
                case kKeyUp:
                    target = m_value + m_step;
                    break;
                case kKeyPageDown:
                    target = m_value - kPageStep * m_step;
                    break;
                case kKeyPageUp:
                    target = m_value + kPageStep * m_step;
                    break;
                case kKeyHome:
                    target = m_min;
                    break;
                case kKeyEnd:
                    target = m_max;
                    break;
                default:
                    CProgressUI::DoEvent(event);
                    return;
            }
            // One key press is one finished change, as a release after a drag is.
            int before = m_value;
            SetValue(target);
            // SetValue clamps the target, so a key pressed at either end changes nothing and sends
            // nothing. While a drag is in progress, the release will report the change instead.
            if (m_value != before && !m_dragging)
                Notify("valuechanged");
            return;
        }
        default:
            break;
    }
    CProgressUI::DoEvent(event);
}

void CSliderUI::SetAttribute(std::string_view name, std::string_view value) {
    // Non-positive steps become 1 in SetChangeStep.
    if (name == "step")
        SetChangeStep(ParseInt(value, 1));
    else if (name == "thumbsize")
        m_thumbSize = ParseSize(value, m_thumbSize);
    else if (name == "thumbimage")
        m_thumbImage = ParseImageDesc(value);
    else if (name == "thumbhotimage")
        m_thumbHotImage = ParseImageDesc(value);
    else if (name == "thumbpushedimage")
        m_thumbPushedImage = ParseImageDesc(value);
    else if (name == "thumbcolor")
        m_thumbColor = ParseColor(value);
    else
        CProgressUI::SetAttribute(name, value);
}

void CSliderUI::PaintStatusImage(IRenderCanvas& canvas) {
    CProgressUI::PaintStatusImage(canvas);
    Rect thumb = GetThumbRect();
    const ImageDesc* image = &m_thumbImage;
    // A pushed image wins over a hot one. Each is used only when the slider is enabled and the
    // image is set; otherwise the normal thumb image is drawn, over the colour fill if one is set.
    if (m_enabled && (m_state & kStatePushed) && !m_thumbPushedImage.IsEmpty())
        image = &m_thumbPushedImage;
    else if (m_enabled && (m_state & kStateHot) && !m_thumbHotImage.IsEmpty())
        image = &m_thumbHotImage;
    if (m_thumbColor)
        canvas.FillRect(thumb, m_enabled ? m_thumbColor : 0xFF9AA0A6);
    if (!image->IsEmpty())
        canvas.DrawImage(thumb, *image, !m_enabled);
}

}  // namespace ui
