/*
 * Implements a list. CListUI is a vertical layout of CListElementUI items. It tracks the selected
 * index m_curSel and keeps each element's index in step with insertions and removals, and it turns
 * navigation keys into selection moves through ListKeyTarget. Shared item looks and the item
 * height live in a ListInfo filled from "item…" attributes, which each element reads through its
 * owner when sizing and painting. Elements forward presses to the owner to select and click, and
 * hand right-button releases and keys to their parent.
 */
#include "ui/List.h"

#include "ui/PaintManager.h"

namespace ui {

// Returns true only when it consumed the attribute, so the caller passes every other name on to
// the layout.
bool ListInfo::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "itemfont")
        font = ParseInt(value, -1);
    else if (name == "itemtextcolor")
        textColor = ParseColor(value);
    else if (name == "itembkcolor")
        bkColor = ParseColor(value);
    else if (name == "itemhottextcolor")
        hotTextColor = ParseColor(value);
    else if (name == "itemhotbkcolor")
        hotBkColor = ParseColor(value);
    else if (name == "itemselectedtextcolor" || name == "selitemtextcolor")
        selectedTextColor = ParseColor(value);
    else if (name == "itemselectedbkcolor" || name == "selitembkcolor")
        selectedBkColor = ParseColor(value);
    else if (name == "itemdisabledtextcolor")
        disabledTextColor = ParseColor(value);
    else if (name == "itemtextpadding")
        textPadding = ParseRect(value);
    else if (name == "itemheight")
        itemHeight = ParseInt(value, 24);
    else if (name == "itemhotimage")
        hotImage = ParseImageDesc(value);
    else if (name == "itemselectedimage" || name == "selitemimage")
        selectedImage = ParseImageDesc(value);
    else if (name == "itemshowhtml")
        showHtml = ParseBool(value);
    else if (name == "itemalign") {
        // "itemalign" needs an exact value; "left" or any other text leaves both horizontal bits
        // clear.
        textStyle &= ~(kAlignCenter | kAlignRight);
        if (value == "center")
            textStyle |= kAlignCenter;
        if (value == "right")
            textStyle |= kAlignRight;
    } else {
        return false;
    }
    return true;
}

// Returns -2 for a key it does not handle, the selectable index reached, or the starting index
// when none is reached. Up and Down step over one selectable item, and PageUp and PageDown over
// kPageStep of them. Home and End start just outside the range and stop at the first selectable
// item from that end.
int ListKeyTarget(uint32_t key, int current, int count, const std::function<bool(int)>& selectable) {
    const int original = current;
    int direction = 0, steps = 0;
    switch (key) {
        case kKeyUp:
            direction = -1, steps = 1;
            break;
        case kKeyDown:
            direction = 1, steps = 1;
            break;
        case kKeyPageUp:
            direction = -1, steps = kPageStep;
            break;
        case kKeyPageDown:
            direction = 1, steps = kPageStep;
            break;
        case kKeyHome:
            direction = 1, steps = count, current = -1;
            break;
        case kKeyEnd:
            direction = -1, steps = count, current = count;
            break;
        default:
            return -2;
    }
    int found = -1;
    // Nothing selected yet: any key starts at the first item.
    if (current < 0 && direction < 0)
        direction = 1, steps = 1;
    // Only selectable items count toward steps. With count 5, current 3 and item 4 disabled, Down
    // checks 4, skips it, leaves the range and returns 3. PageDown near the end stops on the last
    // selectable item it found.
    for (int i = current + direction, moved = 0; i >= 0 && i < count && moved < steps; i += direction) {
        if (!selectable(i))
            continue;
        found = i;
        ++moved;
        if (key == kKeyHome || key == kKeyEnd)
            break;
    }
    // When nothing is found, the caller's index comes back unchanged, which is -1 if nothing was
    // selected.
    return found < 0 ? original : found;
}

CListUI::CListUI() {
    m_vscroll = true;
}

bool CListUI::AddAt(CControlUI* control, int index) {
    if (!CVerticalLayoutUI::AddAt(control, index))
        return false;
    if (auto* element = dynamic_cast<CListElementUI*>(control))
        element->SetOwner(this);
    // An insertion at or before the selection shifts it down one; selected 2 with an insert at 1
    // becomes 3.
    if (m_curSel >= index && GetCount() > 1)
        ++m_curSel;
    // Elements from the insertion point on get their new positions, which they hand back to
    // SelectItem when pressed.
    ReindexFrom(index);
    return true;
}

bool CListUI::Remove(CControlUI* control) {
    int index = GetItemIndex(control);
    if (index < 0)
        return false;
    // The index is read before removal, because afterwards the control is no longer in the list.
    CVerticalLayoutUI::Remove(control);
    // Removing the selected item leaves nothing selected; removing one above it moves the
    // selection up by one.
    if (m_curSel == index)
        m_curSel = -1;
    else if (m_curSel > index)
        --m_curSel;
    ReindexFrom(index);
    return true;
}

void CListUI::RemoveAll() {
    CVerticalLayoutUI::RemoveAll();
    m_curSel = -1;
}

void CListUI::ReindexFrom(int index) {
    // A negative index re-numbers from the first item.
    for (int i = std::max(0, index); i < GetCount(); ++i)
        if (auto* element = dynamic_cast<CListElementUI*>(m_items[i]))
            element->SetIndex(i);
}

bool CListUI::SelectItem(int index, bool takeFocus, bool notify) {
    // Selecting the current index again changes nothing and sends no notification.
    if (index == m_curSel)
        return true;
    auto* target = dynamic_cast<CListElementUI*>(GetItemAt(index));
    // A negative index clears the selection; a non-negative one must name an enabled list element,
    // or the selection stays.
    if (index >= 0 && (!target || !target->IsEnabled()))
        return false;
    int old = m_curSel;
    if (auto* previous = dynamic_cast<CListElementUI*>(GetItemAt(old)))
        previous->Select(false);
    m_curSel = index;
    if (target) {
        target->Select(true);
        EnsureVisible(target);
        if (takeFocus)
            target->SetFocus();
        if (m_manager)
            m_manager->NotifyAccessible(target, AccessibleEvent::Selection);
    }
    // "itemselect" carries the new index and the previous one, which is -1 when nothing was
    // selected.
    if (notify)
        Notify("itemselect", static_cast<uintptr_t>(index), old);
    return true;
}

void CListUI::OnItemClick(CListElementUI* item) {
    item->Notify("itemclick");
}

void CListUI::SetAttribute(std::string_view name, std::string_view value) {
    if (m_info.SetAttribute(name, value)) {
        Invalidate();
        return;
    }
    CVerticalLayoutUI::SetAttribute(name, value);
}

void CListUI::DoEvent(TEventUI& event) {
    if (event.Type == EventType::RButtonUp) {
        // A right-button release sends "menu" with the mouse point and is not passed on to the
        // layout.
        TNotifyUI msg{"menu", this, 0, event.ptMouse};
        if (m_manager)
            m_manager->SendNotify(msg);
        return;
    }
    if (event.Type == EventType::KeyDown && IsEnabled()) {
        // Only visible, enabled items can be landed on.
        int target = ListKeyTarget(event.chKey, m_curSel, GetCount(), [&](int i) {
            CControlUI* item = GetItemAt(i);
            return item && item->IsVisible() && item->IsEnabled();
        });
        // Any result other than -2 consumes the key, even when the selection stays where it is.
        if (target != -2) {
            if (target != m_curSel)
                SelectItem(target, true);
            return;
        }
        // The arrows select as a press does; Space or Enter completes the click.
        auto* item = dynamic_cast<CListElementUI*>(GetItemAt(m_curSel));
        // Space or Enter clicks only when an enabled element is selected; otherwise the key falls
        // through to the layout.
        if ((event.chKey == kKeySpace || event.chKey == kKeyReturn) && item && item->IsEnabled()) {
            OnItemClick(item);
            return;
        }
    }
    CVerticalLayoutUI::DoEvent(event);
}

void CListElementUI::Select(bool selected) {
    // Repeating the same value leaves the state flag untouched.
    if (m_selected == selected)
        return;
    m_selected = selected;
    SetStateFlag(kStateSelected, selected);
}

Size CListElementUI::EstimateSize(Size available) {
    Size size = CLabelUI::EstimateSize(available);
    // An element with no height of its own takes the list's itemheight, scaled; by default that is
    // 24 before scaling.
    if (size.cy == 0 && m_owner)
        size.cy = ScaleValue(m_owner->GetListInfo().itemHeight);
    return size;
}

void CListElementUI::DoEvent(TEventUI& event) {
    if (!IsEnabled()) {
        CLabelUI::DoEvent(event);
        return;
    }
    switch (event.Type) {
        case EventType::ButtonDown:
            if (m_owner)
                m_owner->SelectItem(m_index, true);
            return;
        case EventType::ButtonUp:
            // The release must land inside the item, so dragging off before letting go sends no
            // click.
            if (m_owner && m_rcItem.Contains(event.ptMouse))
                m_owner->OnItemClick(this);
            return;
        case EventType::DblClick:
            Notify("itemactivate");
            return;
        case EventType::RButtonDown:
            if (m_owner)
                m_owner->SelectItem(m_index, true);
            return;
        case EventType::RButtonUp:
        case EventType::KeyDown:
            // The owner list decides what a right click or a key means.
            if (m_parent)
                m_parent->DoEvent(event);
            return;
        default:
            CLabelUI::DoEvent(event);
    }
}

Color CListElementUI::CurrentTextColor() const {
    if (!m_owner)
        return CLabelUI::CurrentTextColor();
    const ListInfo& info = m_owner->GetListInfo();
    // A disabled element uses the list's disabled colour even if it is zero. Otherwise the order
    // is selected, then hot, then the element's own colour, then the list's.
    if (!m_enabled)
        return info.disabledTextColor;
    if (m_selected && info.selectedTextColor)
        return info.selectedTextColor;
    if ((m_state & kStateHot) && info.hotTextColor)
        return info.hotTextColor;
    return m_textColor ? m_textColor : info.textColor;
}

void CListElementUI::PaintBkColor(IRenderCanvas& canvas) {
    CLabelUI::PaintBkColor(canvas);
    if (!m_owner)
        return;
    const ListInfo& info = m_owner->GetListInfo();
    Color c = info.bkColor;
    // Selection wins over hover, hover colours apply only to enabled items, and a zero result
    // paints nothing over the base background.
    if (m_selected && info.selectedBkColor)
        c = info.selectedBkColor;
    else if ((m_state & kStateHot) && info.hotBkColor && m_enabled)
        c = info.hotBkColor;
    if (c)
        canvas.FillRect(m_rcItem, c);
}

void CListElementUI::PaintStatusImage(IRenderCanvas& canvas) {
    CLabelUI::PaintStatusImage(canvas);
    if (!m_owner)
        return;
    const ListInfo& info = m_owner->GetListInfo();
    // The selected image is drawn dimmed when disabled, and the hot image is drawn only for
    // enabled items.
    if (m_selected && !info.selectedImage.IsEmpty())
        canvas.DrawImage(m_rcItem, info.selectedImage, !m_enabled);
    else if ((m_state & kStateHot) && m_enabled && !info.hotImage.IsEmpty())
        canvas.DrawImage(m_rcItem, info.hotImage, false);
}

void CListElementUI::PaintText(IRenderCanvas& canvas) {
    if (!m_owner || !m_manager) {
        CLabelUI::PaintText(canvas);
        return;
    }
    const ListInfo& info = m_owner->GetListInfo();
    std::string text = GetText();
    if (text.empty())
        return;
    Rect rc =
        m_rcItem.Deflated(Scale(info.textPadding, CPaintManagerUI::GetScale())).Deflated(GetTextPadding());
    // The element's own font is used when set (0 or above), otherwise the list's.
    const FontDesc& font = m_manager->Fonts().Get(m_font >= 0 ? m_font : info.font);
    // Markup is used when either the list or the element enables it; plain text takes the list's
    // textStyle, not the element's.
    if (info.showHtml || m_showHtml)
        PaintMarkupLine(canvas, rc, text, CurrentTextColor(), font);
    else
        canvas.DrawText(rc, text, CurrentTextColor(), font, info.textStyle);
}

}  // namespace ui
