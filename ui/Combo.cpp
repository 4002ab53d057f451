/*
 * Keeps a combo's selection index in step with its list elements as they are added, removed and
 * chosen, and reports each change to the window's manager for accessibility and, when asked, as an
 * "itemselect" notification. A "selectedid" given before its items exist waits in m_pendingSel
 * until AddAt has enough items. Layout, hit testing and painting deliberately skip the container's
 * own handling, since the items live in the drop-down window and the box paints only the selected
 * item's text.
 */
#include "ui/Combo.h"

#include "ui/PaintManager.h"

namespace ui {

bool CComboUI::AddAt(CControlUI* control, int index) {
    auto* element = dynamic_cast<CListElementUI*>(control);
    if (!element)
        return false;  // a combo holds only list elements
    if (!CContainerUI::AddAt(control, index))
        return false;
    element->SetOwner(this);
    // Inserting at or before the selection shifts it so the same element stays selected: with
    // m_curSel 2, inserting at 1 makes it 3. The first item added never shifts it.
    if (m_curSel >= index && GetCount() > 1)
        ++m_curSel;
    Reindex();
    // A pending selection is applied as soon as enough items exist, without notifying, as a layout
    // value should not look like a user's choice.
    if (m_pendingSel >= 0 && m_pendingSel < GetCount()) {
        int pending = m_pendingSel;
        m_pendingSel = -1;
        SelectItem(pending, false, false);
    }
    return true;
}

bool CComboUI::Remove(CControlUI* control) {
    // The index must be read before the removal, after which the control is no longer found.
    int index = GetItemIndex(control);
    if (!CContainerUI::Remove(control))
        return false;
    // Removing the selected item leaves nothing selected, with no notification; removing an
    // earlier one moves the index down by one.
    if (m_curSel == index)
        m_curSel = -1;
    else if (m_curSel > index)
        --m_curSel;
    Reindex();
    return true;
}

void CComboUI::RemoveAll() {
    CContainerUI::RemoveAll();
    // Only the selection is reset; a still pending "selectedid" stays pending.
    m_curSel = -1;
}

// Each list element learns its position, which changes after every insertion or removal.
void CComboUI::Reindex() {
    for (int i = 0; i < GetCount(); ++i)
        if (auto* e = dynamic_cast<CListElementUI*>(m_items[i]))
            e->SetIndex(i);
}

bool CComboUI::SelectItem(int index, bool, bool notify) {
    // Choosing the current index again succeeds without notifying.
    if (index == m_curSel)
        return true;
    auto* target = dynamic_cast<CListElementUI*>(GetItemAt(index));
    // An index past the end fails and changes nothing; -1 is accepted and clears the selection.
    if (index >= 0 && !target)
        return false;
    int old = m_curSel;
    if (auto* previous = dynamic_cast<CListElementUI*>(GetItemAt(old)))
        previous->Select(false);
    m_curSel = index;
    if (target)
        target->Select(true);
    Invalidate();
    if (m_manager) {
        if (target)
            m_manager->NotifyAccessible(target, AccessibleEvent::Selection);
        m_manager->NotifyAccessible(this, AccessibleEvent::ValueChange);
    }
    if (notify)
        Notify("itemselect", static_cast<uintptr_t>(index), old);
    return true;
}

void CComboUI::OnItemClick(CListElementUI*) {}

std::string CComboUI::GetText() const {
    // With nothing selected, the combo's own text is shown.
    if (CControlUI* item = GetItemAt(m_curSel))
        return item->GetText();
    return CContainerUI::GetText();
}

Size CComboUI::GetDropBoxSize() const {
    return {ScaleValue(m_dropBox.cx), ScaleValue(m_dropBox.cy)};
}

void CComboUI::SetDropped(bool dropped) {
    bool changed = m_dropped != dropped;
    m_dropped = dropped;
    // Opening or closing the list always clears the pushed look, but only an actual change is
    // reported as a state change.
    SetStateFlag(kStatePushed, false);
    Invalidate();
    if (changed && m_manager)
        m_manager->NotifyAccessible(this, AccessibleEvent::StateChange);
}

void CComboUI::SetAttribute(std::string_view name, std::string_view value) {
    if (m_info.SetAttribute(name, value))
        return;
    if (name == "font")
        m_font = ParseInt(value, -1);
    else if (name == "textcolor")
        m_textColor = ParseColor(value);
    else if (name == "disabledtextcolor")
        m_disabledTextColor = ParseColor(value);
    else if (name == "textpadding")
        m_textPadding = ParseRect(value);
    else if (name == "dropboxsize")
        m_dropBox = ParseSize(value, m_dropBox);
    else if (name == "normalimage")
        m_normalImage = ParseImageDesc(value);
    else if (name == "hotimage")
        m_hotImage = ParseImageDesc(value);
    else if (name == "pushedimage")
        m_pushedImage = ParseImageDesc(value);
    else if (name == "disabledimage")
        m_disabledImage = ParseImageDesc(value);
    else if (name == "selectedid") {
        int index = ParseInt(value, -1);
        if (index < GetCount())
            SelectItem(index, false, false);
        else
            m_pendingSel = index;  // the items come after the attributes in a layout
    } else
        CContainerUI::SetAttribute(name, value);
}

void CComboUI::SetPos(const Rect& rc) {
    // The items are shown by the drop-down window, not inside the box.
    CControlUI::SetPos(rc);
    if (m_curSel >= 0)
        if (auto* e = dynamic_cast<CListElementUI*>(GetItemAt(m_curSel)); e && !e->IsSelected())
            e->Select(true);
}

void CComboUI::DoEvent(TEventUI& event) {
    if (!IsEnabled()) {
        CContainerUI::DoEvent(event);
        return;
    }
    switch (event.Type) {
        case EventType::ButtonDown:
        case EventType::DblClick:  // the second press of a quick double click opens it too
            SetStateFlag(kStatePushed, true);
            return;
        case EventType::ButtonUp: {
            // A click activates only if the press began on the combo and the release lands inside
            // it.
            bool wasPushed = (m_state & kStatePushed) != 0;
            SetStateFlag(kStatePushed, false);
            if (wasPushed && m_rcItem.Contains(event.ptMouse))
                Activate();
            return;
        }
        case EventType::KeyDown: {
            // Enter, Space, F4 or Alt+Down open the list; the other list keys choose in
            // the closed box, each choice notified as a pick from the list is.
            uint32_t key = event.chKey;
            if (key == kKeyReturn || key == kKeySpace || key == kKeyF4 ||
                (key == kKeyDown && (event.wKeyState & kStateAlt))) {
                Activate();
                return;
            }
            // In the closed box Left and Right act as Up and Down.
            if (key == kKeyLeft || key == kKeyRight)
                key = key == kKeyLeft ? kKeyUp : kKeyDown;
            int target = KeyTarget(key, m_curSel);
            // KeyTarget gives -2 for a key that is not a list key, and a target equal to the
            // selection needs no change, so both are skipped.
            if (target >= 0 && target != m_curSel)
                SelectItem(target);
            return;
        }
        case EventType::ScrollWheel:
            // The wheel scrolls the page; it never changes a setting by accident.
            if (m_parent)
                m_parent->DoEvent(event);
            return;
        default:
            CControlUI::DoEvent(event);
    }
}

int CComboUI::KeyTarget(uint32_t key, int from) const {
    // The predicate makes missing and disabled items unreachable by keys.
    return ListKeyTarget(key, from, GetCount(), [&](int i) {
        CControlUI* item = GetItemAt(i);
        return item && item->IsEnabled();
    });
}

bool CComboUI::Activate() {
    // If the container refuses activation, no drop-down is requested.
    if (!CContainerUI::Activate())
        return false;
    if (m_manager)
        m_manager->ShowDropDown(this);
    return true;
}

void CComboUI::DoPaint(IRenderCanvas& canvas, const Rect& dirty) {
    if (m_rcItem.Intersect(dirty).IsEmpty())
        return;
    PaintBkColor(canvas);
    PaintBkImage(canvas);
    // Image priority: disabled, then pushed or dropped, then hot, then normal, each taken only if
    // it is set.
    const ImageDesc* image = &m_normalImage;
    if (!m_enabled && !m_disabledImage.IsEmpty())
        image = &m_disabledImage;
    else if (m_enabled && ((m_state & kStatePushed) || m_dropped) && !m_pushedImage.IsEmpty())
        image = &m_pushedImage;
    else if (m_enabled && (m_state & kStateHot) && !m_hotImage.IsEmpty())
        image = &m_hotImage;
    if (!image->IsEmpty())
        canvas.DrawImage(m_rcItem, *image, !m_enabled && image == &m_normalImage);
    std::string text = GetText();
    if (!text.empty() && m_manager) {
        Rect rc = m_rcItem.Deflated(GetTextPadding());
        canvas.DrawText(rc, text, m_enabled ? m_textColor : m_disabledTextColor,
                        m_manager->Fonts().Get(GetShownFont()),
                        kAlignLeft | kAlignVCenter | kSingleLine | kEndEllipsis);
    }
    PaintBorder(canvas);
}

int CComboUI::GetShownFont(int index) const {
    // -2 stands for the current selection. An item whose font is 3 shows in font 3; an item with
    // font -1, or no item, shows in the combo's font.
    if (index == -2)
        index = m_curSel;
    auto* item = dynamic_cast<CLabelUI*>(GetItemAt(index));
    return item && item->GetFont() >= 0 ? item->GetFont() : m_font;
}

Rect CComboUI::GetTextPadding() const {
    return Scale(m_textPadding, CPaintManagerUI::GetScale());
}

CControlUI* CComboUI::FindControlAt(Point pt) {
    // The items are not laid out in the box, so only the combo itself can be hit.
    return CControlUI::FindControlAt(pt);
}

}  // namespace ui
