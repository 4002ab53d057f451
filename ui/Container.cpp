/*
 * Owns child controls in an ordered vector, deleting them when they are removed or when the
 * container dies, and passes its manager and visibility down to them. The base layout stacks every
 * child over the whole child area, while the vertical and horizontal layouts share StackChildren,
 * which measures the children, hands the leftover length to those without a size of their own, and
 * places them in order. The vertical layout can scroll: it measures first, sets the scroll range
 * from the content height, then places the children with the scroll offset. The tab layout keeps
 * one page visible and lays out only that page.
 */
#include "ui/Container.h"

#include <algorithm>

#include "ui/PaintManager.h"

namespace ui {

CContainerUI::~CContainerUI() {
    // Children go first so that none outlives the container it points to.
    for (CControlUI* c : m_items)
        delete c;
    // After the loop the vector still holds deleted pointers, so it is emptied.
    m_items.clear();
}

bool CContainerUI::Add(CControlUI* control) {
    return AddAt(control, GetCount());
}

bool CContainerUI::AddAt(CControlUI* control, int index) {
    // Valid positions are 0 through GetCount(), where GetCount() appends; a null control is
    // refused.
    if (!control || index < 0 || index > GetCount())
        return false;
    m_items.insert(m_items.begin() + index, control);
    // The new child takes this container's manager and parent link and inherits its visibility.
    control->SetManager(m_manager, this);
    control->SetInternVisible(IsVisible());
    NeedUpdate();
    return true;
}

bool CContainerUI::Remove(CControlUI* control) {
    CControlUI* released = Release(control);
    // Deleting the null returned for a control that is not a child does nothing, so Remove then
    // just returns false.
    delete released;
    return released != nullptr;
}

bool CContainerUI::RemoveAt(int index) {
    // An index out of range gives a null control, which Release never finds, because AddAt refuses
    // null.
    return Remove(GetItemAt(index));
}

void CContainerUI::RemoveAll() {
    std::vector<CControlUI*> items;
    // Swapping first leaves m_items empty while the children are deleted.
    items.swap(m_items);
    for (CControlUI* c : items)
        delete c;
    m_scrollPos = 0;
    NeedUpdate();
}

// Detaches a child without deleting it; the caller takes ownership of the returned pointer.
CControlUI* CContainerUI::Release(CControlUI* control) {
    auto it = std::find(m_items.begin(), m_items.end(), control);
    if (it == m_items.end())
        return nullptr;
    m_items.erase(it);
    // The manager is told before the child loses its manager pointer.
    if (m_manager)
        m_manager->ReapControl(control);
    control->SetManager(nullptr, nullptr);
    NeedUpdate();
    return control;
}

CControlUI* CContainerUI::GetItemAt(int index) const {
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_items[index];
}

int CContainerUI::GetItemIndex(CControlUI* control) const {
    auto it = std::find(m_items.begin(), m_items.end(), control);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

bool CContainerUI::SetItemIndex(CControlUI* control, int index) {
    int from = GetItemIndex(control);
    // The target must be an existing position. Moving the first of three items to 2 erases it and
    // then appends it, so it ends up last.
    if (from < 0 || index < 0 || index >= GetCount())
        return false;
    m_items.erase(m_items.begin() + from);
    m_items.insert(m_items.begin() + index, control);
    NeedUpdate();
    return true;
}

Rect CContainerUI::GetInset() const {
    return Scale(m_inset, CPaintManagerUI::GetScale());
}

void CContainerUI::SetInset(const Rect& inset) {
    m_inset = inset;
    NeedUpdate();
}

int CContainerUI::GetChildPadding() const {
    return ScaleValue(m_childPadding);
}

void CContainerUI::SetChildPadding(int padding) {
    m_childPadding = padding;
    NeedUpdate();
}

void CContainerUI::EnableVScroll(bool on) {
    m_vscroll = on;
    if (!on)
        m_scrollPos = 0;
    NeedUpdate();
}

void CContainerUI::SetScrollPos(int pos) {
    // With a range of 120, asking for 200 gives 120; an unchanged position does no relayout.
    pos = std::clamp(pos, 0, m_scrollRange);
    if (pos == m_scrollPos)
        return;
    m_scrollPos = pos;
    NeedUpdate();
}

void CContainerUI::EnsureVisible(CControlUI* control) {
    if (!m_vscroll || GetItemIndex(control) < 0)
        return;
    // Layout is brought up to date first, so the child's position is current.
    if (m_manager)
        m_manager->UpdateLayout();
    Rect area = ChildArea();
    const Rect& pos = control->GetPos();
    // Scrolls by exactly the overhang: with the area top at 100, the child top at 80 and the
    // scroll at 50, the scroll becomes 30.
    if (pos.top < area.top)
        SetScrollPos(m_scrollPos - (area.top - pos.top));
    else if (pos.bottom > area.bottom)
        SetScrollPos(m_scrollPos + (pos.bottom - area.bottom));
}

void CContainerUI::SetManager(CPaintManagerUI* manager, CControlUI* parent) {
    CControlUI::SetManager(manager, parent);
    // Every child, and through its own SetManager every descendant, follows the container to its
    // new manager.
    for (CControlUI* c : m_items)
        c->SetManager(manager, this);
}

void CContainerUI::SetVisible(bool visible) {
    CControlUI::SetVisible(visible);
    // Children get the container's effective visibility, not the value passed in.
    for (CControlUI* c : m_items)
        c->SetInternVisible(IsVisible());
}

void CContainerUI::SetInternVisible(bool visible) {
    CControlUI::SetInternVisible(visible);
    for (CControlUI* c : m_items)
        c->SetInternVisible(IsVisible());
}

void CContainerUI::SetEnabled(bool enabled) {
    CControlUI::SetEnabled(enabled);
    Invalidate();
}

void CContainerUI::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "inset")
        SetInset(ParseRect(value));
    else if (name == "childpadding")
        SetChildPadding(ParseInt(value));
    else if (name == "scrollthumbimage")
        m_scrollThumbImage = ParseImageDesc(value);
    else if (name == "vscrollbar")
        EnableVScroll(ParseBool(value));
    else if (name == "disabledcover")
        m_disabledCover = ParseColor(value);
    else
        CControlUI::SetAttribute(name, value);
}

Rect CContainerUI::ChildArea() const {
    Rect area = m_rcItem.Deflated(GetInset());
    // The scroll bar takes width only when there is something to scroll.
    if (m_vscroll && m_scrollRange > 0)
        area.right -= ScaleValue(kScrollBarWidth);
    return area;
}

void CContainerUI::SetFloatPos(CControlUI* child) {
    Rect fp = child->GetFloatPos();
    // A fixed size wins over the float rectangle's size. A float rect {10,5,60,25} with no fixed
    // size in a container at (100,200) gives {110,205,160,225}.
    int w = child->GetFixedWidth() ? child->GetFixedWidth() : fp.Width();
    int h = child->GetFixedHeight() ? child->GetFixedHeight() : fp.Height();
    Rect rc{m_rcItem.left + fp.left, m_rcItem.top + fp.top, 0, 0};
    rc.right = rc.left + w;
    rc.bottom = rc.top + h;
    child->SetPos(rc);
}

int CContainerUI::ApplyContentHeight(int contentHeight, int available) {
    if (!m_vscroll)
        return 0;
    // With content 500 high and 300 available, the range is 200 and the position is clamped into
    // 0..200; the return value is the offset to shift children by.
    m_scrollRange = std::max(0, contentHeight - available);
    m_scrollPos = std::clamp(m_scrollPos, 0, m_scrollRange);
    return -m_scrollPos;
}

void CContainerUI::SetPos(const Rect& rc) {
    CControlUI::SetPos(rc);
    Rect area = ChildArea();
    // The base container stacks children on top of each other: each fills the child area minus its
    // padding, shrunk to its estimated size where that is positive.
    for (CControlUI* c : m_items) {
        if (!c->IsOwnVisible())
            continue;
        if (c->IsFloat()) {
            SetFloatPos(c);
            continue;
        }
        Rect pad = c->GetPadding();
        Rect box = area.Deflated(pad);
        Size want = c->EstimateSize({box.Width(), box.Height()});
        if (want.cx > 0)
            box.right = box.left + std::min(want.cx, box.Width());
        if (want.cy > 0)
            box.bottom = box.top + std::min(want.cy, box.Height());
        c->SetPos(box);
    }
}

void CContainerUI::DoEvent(TEventUI& event) {
    if (event.Type == EventType::ScrollWheel && m_vscroll && m_scrollRange > 0) {
        // Each wheel step moves 30 scaled pixels, and a positive wParam scrolls up; a container
        // that cannot scroll passes the wheel on.
        SetScrollPos(m_scrollPos - static_cast<int>(event.wParam) * ScaleValue(30));
        return;
    }
    CControlUI::DoEvent(event);
}

void CContainerUI::DoPaint(IRenderCanvas& canvas, const Rect& dirty) {
    Rect visible = m_rcItem.Intersect(dirty);
    if (visible.IsEmpty())
        return;
    CControlUI::DoPaint(canvas, dirty);
    canvas.PushClip(visible);
    Rect area = ChildArea().Intersect(visible);
    for (CControlUI* c : m_items) {
        if (!c->IsVisible())
            continue;
        // Float children may paint anywhere in the container, while the others are clipped to the
        // child area.
        if (c->IsFloat()) {
            c->DoPaint(canvas, visible);
        } else if (!area.IsEmpty()) {
            canvas.PushClip(area);
            c->DoPaint(canvas, area);
            canvas.PopClip();
        }
    }
    // A disabled container greys out everything in it, so the user sees it takes no input.
    if (!IsEnabled() && m_disabledCover)
        canvas.FillRect(visible, m_disabledCover);
    if (m_vscroll && m_scrollRange > 0) {
        // A thin thumb on the right edge shows where the content is scrolled to.
        int barW = ScaleValue(kScrollBarWidth);
        Rect track{m_rcItem.right - GetInset().right - barW, ChildArea().top,
                   m_rcItem.right - GetInset().right, ChildArea().bottom};
        // With a 300 high track and a range of 200, total is 500 and the thumb is 180 high (at
        // least twice the bar width); at the end of the range its top sits 120 down, so it reaches
        // the track bottom.
        int total = track.Height() + m_scrollRange;
        int thumbH = std::max(barW * 2, track.Height() * track.Height() / std::max(1, total));
        int thumbTop = track.top + (track.Height() - thumbH) * m_scrollPos / std::max(1, m_scrollRange);
        Rect thumb{track.left + 2, thumbTop, track.right - 2, thumbTop + thumbH};
        if (m_scrollThumbImage.IsEmpty())
            canvas.FillRect(thumb, 0x80808A99);
        else
            canvas.DrawImage(thumb, m_scrollThumbImage, false);
    }
    canvas.PopClip();
}

CControlUI* CContainerUI::FindControlAt(Point pt) {
    if (!IsVisible() || !m_rcItem.Contains(pt))
        return nullptr;
    // A disabled container takes the pointer for everything inside it (and ignores it), so a
    // page disabled while its device is busy or gone refuses every click.
    if (!m_enabled)
        return m_mouseEnabled ? this : nullptr;
    // Later children are painted on top, so they are hit first.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        CControlUI* c = *it;
        // Non-float children are hit only inside the child area, so the inset and scroll bar never
        // reach them.
        if (!c->IsFloat() && !ChildArea().Contains(pt))
            continue;
        if (CControlUI* hit = c->FindControlAt(pt))
            return hit;
    }
    return m_mouseEnabled ? this : nullptr;
}

// Depth first, this container before its children, returning the first control the visitor
// accepts.
CControlUI* CContainerUI::FindControl(const std::function<bool(CControlUI*)>& visit) {
    if (visit(this))
        return this;
    for (CControlUI* c : m_items)
        if (CControlUI* found = c->FindControl(visit))
            return found;
    return nullptr;
}

// Shared stacking for the two linear layouts: `along` picks the axis.
namespace {

// Maps a rectangle or size onto the stacking axis (along) and the other axis (cross), so one
// routine serves both directions.
struct Axis {
    bool vertical;
    int Start(const Rect& r) const { return vertical ? r.top : r.left; }
    int Extent(const Rect& r) const { return vertical ? r.Height() : r.Width(); }
    int Cross(const Rect& r) const { return vertical ? r.Width() : r.Height(); }
    int Along(Size s) const { return vertical ? s.cy : s.cx; }
    int Across(Size s) const { return vertical ? s.cx : s.cy; }
    int PadBefore(const Rect& p) const { return vertical ? p.top : p.left; }
    int PadAfter(const Rect& p) const { return vertical ? p.bottom : p.right; }
    int CrossBefore(const Rect& p) const { return vertical ? p.left : p.top; }
    int CrossAfter(const Rect& p) const { return vertical ? p.right : p.bottom; }
    int MinAlong(CControlUI* c) const { return vertical ? c->GetMinHeight() : c->GetMinWidth(); }
    int MaxAlong(CControlUI* c) const { return vertical ? c->GetMaxHeight() : c->GetMaxWidth(); }
    Rect Make(int along0, int along1, int cross0, int cross1) const {
        return vertical ? Rect{cross0, along0, cross1, along1} : Rect{along0, cross0, along1, cross1};
    }
};

}  // namespace

// Returns the content length along the axis, from the start of the first child to the end of the
// last, including padding and gaps. With measureOnly it places nothing.
static int StackChildren(std::vector<CControlUI*>& items, const Rect& area, int childPadding,
                         int scrollOffset, Axis axis, bool measureOnly) {
    struct Slot {
        CControlUI* c;
        Size want;
        Rect pad;
    };
    std::vector<Slot> slots;
    int fixedTotal = 0;
    int stretchCount = 0;
    for (CControlUI* c : items) {
        // Hidden and float children take no room in the stack.
        if (!c->IsOwnVisible() || c->IsFloat())
            continue;
        Rect pad = c->GetPadding();
        Size avail{area.Width() - pad.left - pad.right, area.Height() - pad.top - pad.bottom};
        Size want = c->EstimateSize(avail);
        slots.push_back({c, want, pad});
        int along = axis.Along(want);
        // A child with no estimated length along the axis stretches to a share of the leftover
        // length.
        if (along > 0)
            fixedTotal += along;
        else
            ++stretchCount;
        fixedTotal += axis.PadBefore(pad) + axis.PadAfter(pad);
    }
    if (!slots.empty())
        fixedTotal += childPadding * static_cast<int>(slots.size() - 1);
    int remaining = std::max(0, axis.Extent(area) - fixedTotal);
    // With a 300 extent, two 50 long children, one stretching child and 10 between children, the
    // fixed total is 120 and the stretching child gets 180. Division remainders are left unused.
    int share = stretchCount ? remaining / stretchCount : 0;
    int pos = axis.Start(area) + scrollOffset;
    int crossStart = axis.vertical ? area.left : area.top;
    for (Slot& s : slots) {
        int along = axis.Along(s.want);
        if (along <= 0)
            along = std::max(share, 0);
        // The upper bound is never below the minimum, so a maximum smaller than the minimum yields
        // the minimum.
        along = std::clamp(along, axis.MinAlong(s.c), std::max(axis.MinAlong(s.c), axis.MaxAlong(s.c)));
        pos += axis.PadBefore(s.pad);
        int cross0 = crossStart + axis.CrossBefore(s.pad);
        int crossAvail = axis.Cross(area) - axis.CrossBefore(s.pad) - axis.CrossAfter(s.pad);
        // Across the axis a child keeps its estimate, capped to the room, or fills the room if it
        // gave none.
        int across = axis.Across(s.want) > 0 ? std::min(axis.Across(s.want), crossAvail) : crossAvail;
        if (!measureOnly)
            s.c->SetPos(axis.Make(pos, pos + along, cross0, cross0 + across));
        pos += along + axis.PadAfter(s.pad) + childPadding;
    }
    if (!slots.empty())
        pos -= childPadding;
    return pos - (axis.Start(area) + scrollOffset);
}

void CVerticalLayoutUI::SetPos(const Rect& rc) {
    CControlUI::SetPos(rc);
    Axis axis{true};
    if (m_vscroll) {
        // Measure without a scroll bar first; the bar appears only when content overflows.
        m_scrollRange = 0;
        int content = StackChildren(m_items, ChildArea(), GetChildPadding(), 0, axis, true);
        ApplyContentHeight(content, ChildArea().Height());
    }
    int offset = m_vscroll ? -m_scrollPos : 0;
    StackChildren(m_items, ChildArea(), GetChildPadding(), offset, axis, false);
    // Float children are placed after the stack, relative to the container's top-left.
    for (CControlUI* c : m_items)
        if (c->IsOwnVisible() && c->IsFloat())
            SetFloatPos(c);
}

void CHorizontalLayoutUI::SetPos(const Rect& rc) {
    CControlUI::SetPos(rc);
    StackChildren(m_items, ChildArea(), GetChildPadding(), 0, Axis{false}, false);
    for (CControlUI* c : m_items)
        if (c->IsOwnVisible() && c->IsFloat())
            SetFloatPos(c);
}

bool CTabLayoutUI::Add(CControlUI* control) {
    return AddAt(control, GetCount());
}

bool CTabLayoutUI::AddAt(CControlUI* control, int index) {
    if (!CContainerUI::AddAt(control, index))
        return false;
    // The first page added becomes the selected one; inserting at or before the selection shifts
    // it to keep the same page.
    if (m_curSel < 0)
        m_curSel = 0;
    else if (index <= m_curSel && GetCount() > 1)
        ++m_curSel;
    // A pending "selectedid" overrides the selection once that page exists.
    if (m_pendingSel >= 0 && m_pendingSel < GetCount()) {
        m_curSel = m_pendingSel;
        m_pendingSel = -1;
    }
    ShowOnly(m_curSel);
    return true;
}

bool CTabLayoutUI::Remove(CControlUI* control) {
    int index = GetItemIndex(control);
    if (!CContainerUI::Remove(control))
        return false;
    // Removing an earlier page, or the last page while it was selected, steps the selection back:
    // with m_curSel 2, removing page 0 gives 1. Removing a selected middle page keeps the index,
    // so the next page shows.
    if (GetCount() == 0)
        m_curSel = -1;
    else if (index < m_curSel || m_curSel >= GetCount())
        m_curSel = std::max(0, m_curSel - 1);
    ShowOnly(m_curSel);
    return true;
}

void CTabLayoutUI::RemoveAll() {
    CContainerUI::RemoveAll();
    m_curSel = -1;
}

bool CTabLayoutUI::SelectItem(int index) {
    if (index < 0 || index >= GetCount())
        return false;
    if (index == m_curSel)
        return true;
    int old = m_curSel;
    m_curSel = index;
    ShowOnly(index);
    NeedUpdate();
    // wParam is the new page, lParam the previous one, which may be -1.
    Notify("tabselect", static_cast<uintptr_t>(index), old);
    return true;
}

void CTabLayoutUI::ShowOnly(int index) {
    // Every page except the selected one is hidden; an index of -1 hides them all.
    for (int i = 0; i < GetCount(); ++i)
        m_items[i]->SetVisible(i == index);
}

void CTabLayoutUI::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "selectedid") {
        int index = ParseInt(value);
        // An index that does not exist yet is kept for AddAt to apply.
        if (!SelectItem(index))
            m_pendingSel = index;  // the pages come after the attributes
    } else
        CContainerUI::SetAttribute(name, value);
}

void CTabLayoutUI::SetPos(const Rect& rc) {
    CControlUI::SetPos(rc);
    CControlUI* shown = GetItemAt(m_curSel);
    if (!shown)
        return;
    // Only the shown page is laid out, filling the child area minus its padding.
    shown->SetPos(ChildArea().Deflated(shown->GetPadding()));
}

}  // namespace ui
