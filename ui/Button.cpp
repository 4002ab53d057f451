/*
 * Implements the button's press-and-click handling and the option built on it, which adds a
 * selected state and groups of mutually exclusive options. CButtonUI tracks the pushed flag in
 * m_state across ButtonDown, MouseMove and ButtonUp, and sends "click" only from Activate.
 * COptionUI registers itself under its group name with the paint manager, in SetGroup or
 * SetManager, whichever runs with a manager present. That registry is how selecting one member
 * deselects the others and how the arrow keys move within a group. Colour and image choices follow
 * the state flags, with a fixed precedence and a fallback to the normal look.
 */
#include "ui/Button.h"

#include <algorithm>

#include "ui/PaintManager.h"

namespace ui {

// Button press states:
//   ButtonDown inside           -> pushed (+ capture by the manager)
//   MouseMove while pushed      -> pushed look only while the pointer is inside
//   ButtonUp inside while pushed -> "click"; outside -> nothing
void CButtonUI::DoEvent(TEventUI& event) {
    // A disabled button passes every event to the label, so it can never become pushed or click.
    if (!IsEnabled()) {
        CLabelUI::DoEvent(event);
        return;
    }
    switch (event.Type) {
        case EventType::ButtonDown:
        case EventType::DblClick:
            // Button down and double-click only set the pushed flag, and they return without
            // reaching the label.
            SetStateFlag(kStatePushed, true);
            return;
        case EventType::MouseMove:
            // The pushed look follows the pointer only while the manager's capture is on this
            // button, so dragging out and back in turns the look off and on again.
            if (m_manager && m_manager->GetCapture() == this)
                SetStateFlag(kStatePushed, m_rcItem.Contains(event.ptMouse));
            return;
        case EventType::ButtonUp: {
            // The flag is read before it is cleared, so a release that was not preceded by a press
            // inside this button never clicks.
            bool wasPushed = (m_state & kStatePushed) != 0;
            SetStateFlag(kStatePushed, false);
            if (wasPushed && m_rcItem.Contains(event.ptMouse))
                Activate();
            return;
        }
        case EventType::KeyDown:
            // Space and Return activate the button, and every other key goes to the label.
            if (event.chKey == kKeySpace || event.chKey == kKeyReturn) {
                Activate();
                return;
            }
            break;
        default:
            break;
    }
    CLabelUI::DoEvent(event);
}

bool CButtonUI::Activate() {
    // "click" is sent only when the label's activation succeeds, and the result is returned so
    // that COptionUI::Activate can stop as well.
    if (!CLabelUI::Activate())
        return false;
    Notify("click");
    return true;
}

void CButtonUI::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "normalimage")
        SetNormalImage(value);
    else if (name == "hotimage")
        SetHotImage(value);
    else if (name == "pushedimage")
        SetPushedImage(value);
    else if (name == "focusedimage")
        m_focusedImage = ParseImageDesc(value);
    else if (name == "disabledimage")
        SetDisabledImage(value);
    else if (name == "foreimage")
        m_foreImage = ParseImageDesc(value);
    else if (name == "hottextcolor")
        SetHotTextColor(ParseColor(value));
    else if (name == "pushedtextcolor")
        SetPushedTextColor(ParseColor(value));
    else if (name == "focusedtextcolor")
        m_focusedTextColor = ParseColor(value);
    else if (name == "hotbkcolor")
        m_hotBkColor = ParseColor(value);
    else if (name == "pushedbkcolor")
        m_pushedBkColor = ParseColor(value);
    else if (name == "disabledbkcolor")
        m_disabledBkColor = ParseColor(value);
    else
        CLabelUI::SetAttribute(name, value);
}

// Precedence is pushed, then hot, then focused. A colour value of 0 counts as unset and falls
// through to the next state, ending at the label's colour; a disabled button always uses the
// label's colour.
Color CButtonUI::CurrentTextColor() const {
    if (!m_enabled)
        return CLabelUI::CurrentTextColor();
    if ((m_state & kStatePushed) && m_pushedTextColor)
        return m_pushedTextColor;
    if ((m_state & kStateHot) && m_hotTextColor)
        return m_hotTextColor;
    if ((m_state & kStateFocused) && m_focusedTextColor)
        return m_focusedTextColor;
    return CLabelUI::CurrentTextColor();
}

void CButtonUI::PaintBkColor(IRenderCanvas& canvas) {
    // The same zero-means-unset rule applies, but there is no focused background, and a disabled
    // button with no disabled colour falls back to the label's background.
    Color c = 0;
    if (!m_enabled)
        c = m_disabledBkColor;
    else if (m_state & kStatePushed)
        c = m_pushedBkColor;
    else if (m_state & kStateHot)
        c = m_hotBkColor;
    if (c)
        canvas.FillRect(m_rcItem, c);
    else
        CLabelUI::PaintBkColor(canvas);
}

void CButtonUI::PaintStatusImage(IRenderCanvas& canvas) {
    const ImageDesc* image = &m_normalImage;
    // Each state image is used only when it is set; otherwise the normal image stands in. Disabled
    // comes first, then pushed, hot and focused.
    if (!m_enabled && !m_disabledImage.IsEmpty())
        image = &m_disabledImage;
    else if (m_enabled && (m_state & kStatePushed) && !m_pushedImage.IsEmpty())
        image = &m_pushedImage;
    else if (m_enabled && (m_state & kStateHot) && !m_hotImage.IsEmpty())
        image = &m_hotImage;
    else if (m_enabled && (m_state & kStateFocused) && !m_focusedImage.IsEmpty())
        image = &m_focusedImage;
    if (!image->IsEmpty())
        canvas.DrawImage(m_rcItem, *image, !m_enabled && image == &m_normalImage);
    if (!m_foreImage.IsEmpty())
        canvas.DrawImage(m_rcItem, m_foreImage, !m_enabled);
}

COptionUI::~COptionUI() {
    // Leaving the group when destroyed keeps the manager's group list free of this option.
    if (m_manager && !m_group.empty())
        m_manager->RemoveOptionGroup(m_group, this);
}

void COptionUI::SetGroup(std::string_view group) {
    // Setting the same group again is a no-op, which skips the remove-and-add and the deselection
    // of others.
    if (m_group == group)
        return;
    if (m_manager && !m_group.empty())
        m_manager->RemoveOptionGroup(m_group, this);
    m_group = std::string(group);
    if (m_manager && !m_group.empty())
        m_manager->AddOptionGroup(m_group, this);
    // A selected option joining a group takes the selection from the others quietly.
    if (m_selected && m_manager && !m_group.empty()) {
        for (COptionUI* other : m_manager->GetOptionGroup(m_group))
            if (other != this && other->IsSelected())
                other->Selected(false, false);
    }
}

void COptionUI::SetManager(CPaintManagerUI* manager, CControlUI* parent) {
    // The option leaves its old manager's group only when the manager actually changes.
    if (m_manager && m_manager != manager && !m_group.empty())
        m_manager->RemoveOptionGroup(m_group, this);
    // This is computed before the base call, while m_manager still holds the previous manager. It
    // is false when the manager stays the same, becomes null, or the option has no group.
    bool joined = manager && manager != m_manager && !m_group.empty();
    CButtonUI::SetManager(manager, parent);
    if (!joined)
        return;
    m_manager->AddOptionGroup(m_group, this);
    // Options selected in a layout before joining the window: the last one keeps it.
    if (m_selected)
        for (COptionUI* other : m_manager->GetOptionGroup(m_group))
            if (other != this && other->IsSelected())
                other->Selected(false, false);
}

void COptionUI::Selected(bool selected, bool notify) {
    // An unchanged state returns at once, with no accessibility events and no notification.
    if (m_selected == selected)
        return;
    if (selected && m_manager && !m_group.empty()) {
        // Others are deselected with the same notify flag, so when notifying, each receives its
        // own selectchanged with 0 before this option's 1.
        for (COptionUI* other : m_manager->GetOptionGroup(m_group))
            if (other != this && other->IsSelected())
                other->Selected(false, notify);
    }
    m_selected = selected;
    SetStateFlag(kStateSelected, selected);
    if (m_manager) {
        m_manager->NotifyAccessible(this, AccessibleEvent::StateChange);
        if (selected && !m_group.empty())
            m_manager->NotifyAccessible(this, AccessibleEvent::Selection);
    }
    if (notify)
        Notify("selectchanged", selected ? 1 : 0);
}

void COptionUI::DoEvent(TEventUI& event) {
    bool back = event.chKey == kKeyLeft || event.chKey == kKeyUp;
    bool ahead = event.chKey == kKeyRight || event.chKey == kKeyDown;
    // Anything other than an arrow key pressed on an enabled option that is in a group and has a
    // manager goes to the button's handling.
    if (event.Type != EventType::KeyDown || !(back || ahead) || m_group.empty() || !m_manager ||
        !IsEnabled()) {
        CButtonUI::DoEvent(event);
        return;
    }
    std::vector<COptionUI*> members = m_manager->GetOptionGroup(m_group);
    auto self = std::find(members.begin(), members.end(), this);
    // If the option is missing from its group's list, the key is swallowed.
    if (self == members.end())
        return;
    size_t n = members.size(), at = static_cast<size_t>(self - members.begin());
    for (size_t step = 1; step < n; ++step) {
        // Wraps around the group. For example, with n = 4 and at = 0, Left or Up tries index 3,
        // then 2, then 1. Hidden or disabled members are skipped, and when none qualifies nothing
        // happens.
        COptionUI* next = members[back ? (at + n - step) % n : (at + step) % n];
        if (!next->IsVisible() || !next->IsEnabledInTree())
            continue;
        // Focus moves first, then Activate selects the new member and sends its click.
        next->SetFocus();
        next->Activate();
        return;
    }
}

bool COptionUI::Activate() {
    // The button's "click" is sent before the selection changes.
    if (!CButtonUI::Activate())
        return false;
    // In a group, activating the option that is already selected changes nothing; an option
    // without a group toggles.
    if (!m_group.empty())
        Selected(true);
    else
        Selected(!m_selected);
    return true;
}

void COptionUI::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "group")
        SetGroup(value);
    else if (name == "selected")
        Selected(ParseBool(value), false);
    else if (name == "selectedimage")
        m_selectedImage = ParseImageDesc(value);
    else if (name == "selectedhotimage")
        m_selectedHotImage = ParseImageDesc(value);
    else if (name == "selecteddisabledimage")
        m_selectedDisabledImage = ParseImageDesc(value);
    else if (name == "selectedtextcolor")
        m_selectedTextColor = ParseColor(value);
    else if (name == "selectedbkcolor")
        m_selectedBkColor = ParseColor(value);
    else
        CButtonUI::SetAttribute(name, value);
}

Color COptionUI::CurrentTextColor() const {
    // The selected text colour applies only while the option is enabled, and a value of 0 means
    // unset.
    if (m_selected && m_enabled && m_selectedTextColor)
        return m_selectedTextColor;
    return CButtonUI::CurrentTextColor();
}

void COptionUI::PaintBkColor(IRenderCanvas& canvas) {
    // Unlike the text colour, the selected background is used even when the option is disabled.
    if (m_selected && m_selectedBkColor)
        canvas.FillRect(m_rcItem, m_selectedBkColor);
    else
        CButtonUI::PaintBkColor(canvas);
}

void COptionUI::PaintStatusImage(IRenderCanvas& canvas) {
    if (m_selected) {
        const ImageDesc* image = &m_selectedImage;
        if (!m_enabled && !m_selectedDisabledImage.IsEmpty())
            image = &m_selectedDisabledImage;
        else if (m_enabled && (m_state & kStateHot) && !m_selectedHotImage.IsEmpty())
            image = &m_selectedHotImage;
        // A selected option with no image for its state falls back to the button's painting, which
        // brings the normal or state images back.
        if (!image->IsEmpty()) {
            canvas.DrawImage(m_rcItem, *image, !m_enabled && image == &m_selectedImage);
            if (!m_foreImage.IsEmpty())
                canvas.DrawImage(m_rcItem, m_foreImage, !m_enabled);
            return;
        }
    }
    CButtonUI::PaintStatusImage(canvas);
}

}  // namespace ui
