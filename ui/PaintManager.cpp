/*
 * Carries one window's state between the host and its control tree: process-wide skin and scale
 * settings in statics, a case-insensitive name index, listeners with a locked queue for async
 * notifications, option groups and attribute maps, and the focus, hot, capture and timer records
 * that route decoded input to controls. Mouse handlers mostly run UpdateLayout before hit testing
 * so they target current positions, and a press captures the control that later gets the release.
 * ReapControl must run as a control dies, because the pointer members, timers and queued
 * notifications would otherwise keep naming it.
 */
#include "ui/PaintManager.h"

#include <algorithm>

#include "ui/Button.h"
#include "ui/Combo.h"
#include "ui/Container.h"

namespace ui {

std::filesystem::path CPaintManagerUI::s_resourcePath;
int CPaintManagerUI::s_scale = 100;
std::string CPaintManagerUI::s_languageFace;
std::set<int> CPaintManagerUI::s_languageFaceKeep;

// Lowers ASCII letters only; other bytes, UTF-8 sequences included, pass through unchanged. Every
// name and attribute key in this file goes through it, so lookups ignore ASCII case.
std::string ToLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

CPaintManagerUI::CPaintManagerUI() = default;

CPaintManagerUI::~CPaintManagerUI() {
    // The root pointer is cleared before the delete so that code running while the tree is torn
    // down finds no root here.
    CControlUI* root = m_root;
    m_root = nullptr;
    delete root;
}

void CPaintManagerUI::SetResourcePath(const std::filesystem::path& path) {
    s_resourcePath = path;
}
const std::filesystem::path& CPaintManagerUI::GetResourcePath() {
    return s_resourcePath;
}

// Example: "\XML\main.xml" becomes "XML/main.xml" under the resource path. Leading slashes are
// stripped because joining an absolute path with operator/ would replace the resource path
// entirely.
std::filesystem::path CPaintManagerUI::ResolveSkinPath(std::string_view relative) {
    std::string generic(relative);
    std::replace(generic.begin(), generic.end(), '\\', '/');
    while (!generic.empty() && generic.front() == '/')
        generic.erase(generic.begin());
    return s_resourcePath / std::filesystem::path(generic);
}

std::filesystem::path CPaintManagerUI::ResolveImagePath(std::string_view file) const {
    // Without a window-specific folder, images resolve like any skin file.
    if (m_skinFolder.empty())
        return ResolveSkinPath(file);
    std::string generic(file);
    std::replace(generic.begin(), generic.end(), '\\', '/');
    return m_skinFolder / std::filesystem::path(generic);
}

void CPaintManagerUI::SetScale(int percent) {
    // Example: SetScale(30) stores 50 and SetScale(500) stores 400.
    s_scale = std::clamp(percent, 50, 400);
}
int CPaintManagerUI::GetScale() {
    return s_scale;
}

void CPaintManagerUI::SetLanguageFace(std::string face, std::set<int> keep) {
    s_languageFace = std::move(face);
    s_languageFaceKeep = std::move(keep);
}

// Re-attaching the same root does not delete it. The new root gets this manager and no parent, and
// the dirty flag makes the next UpdateLayout position it.
void CPaintManagerUI::AttachDialog(CControlUI* root) {
    if (m_root && m_root != root)
        delete m_root;
    m_root = root;
    if (m_root)
        m_root->SetManager(this, nullptr);
    m_layoutDirty = true;
}

CControlUI* CPaintManagerUI::FindControl(std::string_view name) const {
    auto it = m_names.find(ToLower(name));
    return it == m_names.end() ? nullptr : it->second;
}

CControlUI* CPaintManagerUI::FindControl(Point pt) const {
    return m_root ? m_root->FindControlAt(pt) : nullptr;
}

CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* parent, std::string_view name) const {
    if (!parent)
        return nullptr;
    // Both sides are lowered on each comparison. When several descendants share the name, the walk
    // order of CControlUI::FindControl decides which one is returned.
    return parent->FindControl([&](CControlUI* c) { return ToLower(c->GetName()) == ToLower(name); });
}

// Unnamed controls are not indexed. Equal names are all kept in the multimap, and each entry
// points at its own control.
void CPaintManagerUI::RegisterName(CControlUI* control) {
    if (control->GetName().empty())
        return;
    m_names.emplace(ToLower(control->GetName()), control);
}

void CPaintManagerUI::UnregisterName(CControlUI* control) {
    if (control->GetName().empty())
        return;
    // Looks up the control's current name, so it must still be the name it was registered under.
    // Only this control's entry is erased; other controls with the same name stay indexed.
    auto range = m_names.equal_range(ToLower(control->GetName()));
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == control) {
            m_names.erase(it);
            return;
        }
    }
}

void CPaintManagerUI::ReapControl(CControlUI* control) {
    UnregisterName(control);
    if (auto id = m_accessibleIds.find(control); id != m_accessibleIds.end()) {
        m_accessibleControls.erase(id->second);
        m_accessibleIds.erase(id);
    }
    if (m_focus == control)
        m_focus = nullptr;
    if (m_lastFocus == control)
        m_lastFocus = nullptr;
    if (m_hot == control)
        m_hot = nullptr;
    // The host's capture is released too, so the window does not keep the pointer for a control
    // that no longer exists.
    if (m_captured == control) {
        m_captured = nullptr;
        if (m_host)
            m_host->SetCapture(false);
    }
    // erase returns the next iterator; it is advanced only when nothing was erased, so every timer
    // of this control is removed.
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->control == control) {
            if (m_host)
                m_host->KillTimer(it->nativeId);
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
    // A queued notification must never reach a listener with a dangling sender.
    std::lock_guard lock(m_queueLock);
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(),
                                 [&](const TNotifyUI& n) { return n.pSender == control; }),
                  m_queue.end());
}

void CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
    // A listener added twice is stored once, so it is notified once per message.
    if (std::find(m_notifiers.begin(), m_notifiers.end(), notifier) == m_notifiers.end())
        m_notifiers.push_back(notifier);
}

void CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
    m_notifiers.erase(std::remove(m_notifiers.begin(), m_notifiers.end(), notifier), m_notifiers.end());
}

void CPaintManagerUI::SendNotify(TNotifyUI& msg, bool async) {
    // A timestamp of 0 means unset; it is filled from the manager's event counter.
    if (msg.dwTimestamp == 0)
        msg.dwTimestamp = Now();
    // The async path copies the message into the queue and returns without delivering it; the host
    // is asked to call PumpNotifications later.
    if (async) {
        {
            std::lock_guard lock(m_queueLock);
            m_queue.push_back(msg);
        }
        if (m_host)
            m_host->WakeForNotifications();
        return;
    }
    // Listeners may add or remove listeners while handling; deliver to a snapshot.
    std::vector<INotifyUI*> listeners = m_notifiers;
    // Each listener in the snapshot is checked against the live list first. One removed by an
    // earlier listener is skipped, and one added during delivery first hears the next message.
    for (INotifyUI* n : listeners)
        if (std::find(m_notifiers.begin(), m_notifiers.end(), n) != m_notifiers.end())
            n->Notify(msg);
}

void CPaintManagerUI::SendNotify(CControlUI* sender, std::string_view type, uintptr_t wParam, intptr_t lParam,
                                 bool async) {
    TNotifyUI msg;
    msg.sType = std::string(type);
    msg.pSender = sender;
    msg.wParam = wParam;
    msg.lParam = lParam;
    SendNotify(msg, async);
}

size_t CPaintManagerUI::PumpNotifications() {
    size_t delivered = 0;
    // The lock is released before each delivery, so a listener can queue more messages without
    // deadlocking. This loop also delivers those, and an empty queue returns 0.
    while (true) {
        TNotifyUI msg;
        {
            std::lock_guard lock(m_queueLock);
            if (m_queue.empty())
                break;
            msg = std::move(m_queue.front());
            m_queue.pop_front();
        }
        SendNotify(msg, false);
        ++delivered;
    }
    return delivered;
}

bool CPaintManagerUI::HasPendingNotifications() const {
    std::lock_guard lock(m_queueLock);
    return !m_queue.empty();
}

void CPaintManagerUI::AddOptionGroup(std::string_view group, COptionUI* option) {
    // The first add creates the group's entry, and a repeated add is ignored.
    auto& members = m_groups[std::string(group)];
    if (std::find(members.begin(), members.end(), option) == members.end())
        members.push_back(option);
}

void CPaintManagerUI::RemoveOptionGroup(std::string_view group, COptionUI* option) {
    auto it = m_groups.find(std::string(group));
    if (it == m_groups.end())
        return;
    auto& members = it->second;
    members.erase(std::remove(members.begin(), members.end(), option), members.end());
    // An emptied group is erased, so m_groups holds only groups with members.
    if (members.empty())
        m_groups.erase(it);
}

std::vector<COptionUI*> CPaintManagerUI::GetOptionGroup(std::string_view group) const {
    auto it = m_groups.find(std::string(group));
    // Returns a copy, so callers can iterate while options join or leave the group.
    return it == m_groups.end() ? std::vector<COptionUI*>{} : it->second;
}

void CPaintManagerUI::AddDefaultAttributeList(std::string_view name, std::string_view attributes) {
    // A later list for the same name replaces the earlier one.
    m_defaultAttributes[ToLower(name)] = std::string(attributes);
}

std::string CPaintManagerUI::GetDefaultAttributeList(std::string_view name) const {
    auto it = m_defaultAttributes.find(ToLower(name));
    return it == m_defaultAttributes.end() ? std::string() : it->second;
}

void CPaintManagerUI::SetWindowAttribute(std::string_view name, std::string_view value) {
    m_windowAttributes[ToLower(name)] = std::string(value);
}

std::string CPaintManagerUI::GetWindowAttribute(std::string_view name) const {
    // An attribute that was never set reads as an empty string.
    auto it = m_windowAttributes.find(ToLower(name));
    return it == m_windowAttributes.end() ? std::string() : it->second;
}

void CPaintManagerUI::SetClientSize(Size size) {
    // Resizing to the same size leaves the dirty flag alone, so no relayout follows.
    if (size == m_clientSize)
        return;
    m_clientSize = size;
    m_layoutDirty = true;
}

void CPaintManagerUI::UpdateLayout() {
    if (!m_layoutDirty || !m_root)
        return;
    // The flag is cleared before SetPos so that a control calling NeedUpdate during the pass sets
    // it again. The second pass runs at most once, and the flag is cleared after it, so layout can
    // never loop.
    m_layoutDirty = false;
    m_root->SetPos({0, 0, m_clientSize.cx, m_clientSize.cy});
    // A layout pass may reveal more work (a scroll range appearing); settle once more.
    if (m_layoutDirty) {
        m_layoutDirty = false;
        m_root->SetPos({0, 0, m_clientSize.cx, m_clientSize.cy});
        m_layoutDirty = false;
    }
    if (m_host)
        m_host->Invalidate({0, 0, m_clientSize.cx, m_clientSize.cy});
}

void CPaintManagerUI::Invalidate(const Rect& r) {
    if (m_host && !r.IsEmpty())
        m_host->Invalidate(r);
}

void CPaintManagerUI::Paint(IRenderCanvas& canvas, const Rect& dirty) {
    // Lays out first so painting uses current positions. The ring is drawn after the whole tree,
    // so it sits above every control, and only when it overlaps the dirty area.
    UpdateLayout();
    if (m_root && m_root->IsVisible())
        m_root->DoPaint(canvas, dirty);
    if (IsFocusVisible() && m_focus->IsVisible()) {
        Rect ring = m_focus->GetPos();
        if (!ring.Intersect(dirty).IsEmpty()) {
            // A light inner line keeps the ring visible on controls filled with the accent
            // colour themselves (a selected option).
            int width = std::max(2, Scale(2, s_scale));
            canvas.DrawBorder(ring, GetFocusColor(), width, 0);
            canvas.DrawBorder(ring.Deflated({width, width, width, width}), 0xFFFFFFFF, 1, 0);
        }
    }
}

Color CPaintManagerUI::GetFocusColor() const {
    std::string accent = GetWindowAttribute("accentcolor");
    // Falls back to a built-in colour when the skin sets no "accentcolor".
    return accent.empty() ? 0xFF3D8BFD : ParseColor(accent);
}

void CPaintManagerUI::ShowFocus(bool show) {
    // The focused control is repainted only on a real change, so repeated calls cost nothing.
    if (m_focusVisible == show)
        return;
    m_focusVisible = show;
    if (m_focus)
        m_focus->Invalidate();
}

ITextMetrics* CPaintManagerUI::Metrics() const {
    return m_host ? &m_host->Metrics() : nullptr;
}

CControlUI* CPaintManagerUI::EventTarget(Point pt) const {
    CControlUI* c = FindControl(pt);
    return c;
}

void CPaintManagerUI::SetHot(CControlUI* control, Point pt) {
    if (control == m_hot)
        return;
    if (m_hot) {
        TEventUI leave{EventType::MouseLeave, m_hot, Now(), pt};
        CControlUI* old = m_hot;
        // m_hot is cleared before MouseLeave is delivered, so the leaving control's handler sees
        // no hot control. A disabled control still becomes hot but gets no MouseEnter.
        m_hot = nullptr;
        old->Event(leave);
    }
    m_hot = control;
    if (m_hot && m_hot->IsEnabled()) {
        TEventUI enter{EventType::MouseEnter, m_hot, Now(), pt};
        m_hot->Event(enter);
    }
}

void CPaintManagerUI::OnMouseMove(Point pt, uint32_t keyState) {
    UpdateLayout();
    // Between a press and its release, moves go only to the captured control and the hot control
    // stays put, so a drag keeps its target after the pointer leaves it.
    if (m_captured) {
        TEventUI move{EventType::MouseMove, m_captured, Now(), pt, 0, keyState};
        m_captured->Event(move);
        return;
    }
    CControlUI* target = EventTarget(pt);
    SetHot(target, pt);
    if (target && target->IsEnabled()) {
        TEventUI move{EventType::MouseMove, target, Now(), pt, 0, keyState};
        target->Event(move);
    }
}

void CPaintManagerUI::OnMouseLeaveWindow() {
    if (!m_captured)
        SetHot(nullptr, {});
}

void CPaintManagerUI::OnButtonDown(Point pt, uint32_t keyState) {
    UpdateLayout();
    CControlUI* target = EventTarget(pt);
    // A press on empty space takes focus from every control. A press on a disabled control only
    // makes it hot.
    if (!target) {
        SetFocus(nullptr);
        return;
    }
    SetHot(target, pt);
    if (!target->IsEnabled())
        return;
    // Any press hides the ring. Focus is given only to keyboard-enabled controls, but any enabled
    // target is captured so that the release returns to it wherever it happens.
    ShowFocus(false);
    if (target->IsKeyboardEnabled())
        SetFocus(target);
    SetCapture(target);
    TEventUI down{EventType::ButtonDown, target, Now(), pt, 0, keyState};
    target->Event(down);
}

void CPaintManagerUI::OnButtonUp(Point pt, uint32_t keyState) {
    CControlUI* target = m_captured;
    // Capture is released before ButtonUp is delivered, so the handler may capture again. In that
    // case the hot update below is skipped.
    ReleaseCapture();
    if (!target)
        return;
    TEventUI up{EventType::ButtonUp, target, Now(), pt, 0, keyState};
    target->Event(up);
    // The pointer may now rest on another control.
    if (!m_captured)
        SetHot(EventTarget(pt), pt);
}

void CPaintManagerUI::OnDoubleClick(Point pt, uint32_t keyState) {
    CControlUI* target = EventTarget(pt);
    if (!target || !target->IsEnabled())
        return;
    // Capturing here sends the release that follows the double click to the same control.
    SetCapture(target);
    TEventUI dbl{EventType::DblClick, target, Now(), pt, 0, keyState};
    target->Event(dbl);
}

void CPaintManagerUI::OnRButtonDown(Point pt) {
    UpdateLayout();
    CControlUI* target = EventTarget(pt);
    // Right-button events neither capture nor move the focus.
    if (!target || !target->IsEnabled())
        return;
    TEventUI down{EventType::RButtonDown, target, Now(), pt};
    target->Event(down);
}

void CPaintManagerUI::OnRButtonUp(Point pt) {
    CControlUI* target = EventTarget(pt);
    if (!target || !target->IsEnabled())
        return;
    TEventUI up{EventType::RButtonUp, target, Now(), pt};
    target->Event(up);
}

void CPaintManagerUI::OnWheel(Point pt, int notches) {
    UpdateLayout();
    CControlUI* target = EventTarget(pt);
    // Unlike the other mouse handlers, the wheel event also reaches disabled controls. The notch
    // count travels in wParam.
    if (!target)
        return;
    TEventUI wheel{EventType::ScrollWheel, target, Now(), pt};
    wheel.wParam = notches;
    target->Event(wheel);
}

void CPaintManagerUI::OnKeyDown(uint32_t vk, uint32_t keyState) {
    bool control = (keyState & kStateControl) != 0;
    bool capturing = m_focus && m_focus->CapturesKeys();
    // Example: in a control that captures keys, Tab goes to the control but Ctrl+Tab still moves
    // the focus. Without Shift the move is forward.
    if (vk == kKeyTab && (!capturing || control)) {
        MoveFocus((keyState & kStateShift) == 0);
        return;
    }
    // Escape goes to the handler only when the focus does not capture keys. If the handler returns
    // false, Escape falls through to the focused control.
    if (vk == kKeyEscape && !capturing && m_escapeHandler && m_escapeHandler())
        return;
    if (!m_focus || !m_focus->IsEnabled())
        return;
    bool navigation = vk == kKeyLeft || vk == kKeyRight || vk == kKeyUp || vk == kKeyDown ||
                      vk == kKeyPageUp || vk == kKeyPageDown || vk == kKeyHome || vk == kKeyEnd;
    if (navigation && !capturing)
        ShowFocus(true);
    TEventUI key{EventType::KeyDown, m_focus, Now(), {}, vk, keyState};
    m_focus->Event(key);
}

namespace {

void CollectTabStops(CControlUI* c, std::vector<CControlUI*>& out) {
    // A hidden or disabled control drops its whole subtree. The children of a tab stop are not
    // searched, so, for example, a list's items are not stops of their own.
    if (!c->IsVisible() || !c->IsEnabled())
        return;
    if (c->IsTabStop()) {
        out.push_back(c);
        return;
    }
    if (auto* container = dynamic_cast<CContainerUI*>(c))
        for (int i = 0; i < container->GetCount(); ++i)
            CollectTabStops(container->GetItemAt(i), out);
}

}  // namespace

std::vector<CControlUI*> CPaintManagerUI::GetTabOrder() const {
    std::vector<CControlUI*> all;
    if (m_root)
        CollectTabStops(m_root, all);
    // A group is one stop: the focused member, else the selected one, else the first.
    auto representative = [&](const std::string& group) -> CControlUI* {
        COptionUI* first = nullptr;
        COptionUI* selected = nullptr;
        for (CControlUI* c : all) {
            auto* option = dynamic_cast<COptionUI*>(c);
            if (!option || option->GetGroup() != group)
                continue;
            if (option == m_focus)
                return option;
            if (!first)
                first = option;
            if (option->IsSelected() && !selected)
                selected = option;
        }
        return selected ? selected : first;
    };
    std::vector<CControlUI*> order;
    for (CControlUI* c : all) {
        auto* option = dynamic_cast<COptionUI*>(c);
        if (!option || option->GetGroup().empty() || representative(option->GetGroup()) == c)
            order.push_back(c);
    }
    return order;
}

bool CPaintManagerUI::MoveFocus(bool forward) {
    UpdateLayout();
    std::vector<CControlUI*> order = GetTabOrder();
    // The ring is shown even when there is no stop to move to.
    ShowFocus(true);
    if (order.empty())
        return false;
    // The stop holding the focus: the control itself or its list (focus on a list item).
    auto current = order.end();
    // Walking up through the parents makes focus on a list item count as focus on its list.
    for (CControlUI* c = m_focus; c && current == order.end(); c = c->GetParent())
        current = std::find(order.begin(), order.end(), c);
    size_t next;
    if (current != order.end()) {
        size_t at = static_cast<size_t>(current - order.begin());
        // Example with 3 stops: moving forward from index 2 gives 0, and moving back from 0 gives
        // 2.
        next = forward ? (at + 1) % order.size() : (at + order.size() - 1) % order.size();
    } else if (m_focus && m_root) {
        // Focus on a control that is no stop (a key capture area): the stops around it
        // in layout order.
        std::vector<CControlUI*> layout;
        // Collects every control in the order CControlUI::FindControl visits them, because the
        // predicate never matches.
        m_root->FindControl([&](CControlUI* c) {
            layout.push_back(c);
            return false;
        });
        auto position = [&](CControlUI* c) {
            return std::find(layout.begin(), layout.end(), c) - layout.begin();
        };
        auto focusAt = position(m_focus);
        size_t after = 0;
        // Example: with stops at layout positions 3, 7 and 12 and the focus at 9, after is 2.
        // Forward picks the stop at 12 and backward the stop at 7. With the focus past every stop,
        // after is 3 and forward wraps to 0.
        while (after < order.size() && position(order[after]) < focusAt)
            ++after;
        next = forward ? after % order.size() : (after + order.size() - 1) % order.size();
    } else {
        // With no focus, Tab starts at the first stop and Shift+Tab at the last.
        next = forward ? 0 : order.size() - 1;
    }
    SetFocus(order[next]);
    if (m_focus)
        m_focus->Invalidate();
    // False when SetFocus refused the stop or a SetFocus handler moved the focus elsewhere.
    return m_focus == order[next];
}

long CPaintManagerUI::GetAccessibleId(CControlUI* control) {
    if (!control)
        return 0;
    // Ids start at 1 and the counter only grows, so 0 never names a control and serves as the
    // answer for null. ReapControl removes both directions of the mapping.
    auto [it, added] = m_accessibleIds.emplace(control, m_nextAccessibleId);
    if (added)
        m_accessibleControls.emplace(m_nextAccessibleId++, control);
    return it->second;
}

CControlUI* CPaintManagerUI::FromAccessibleId(long id) const {
    auto it = m_accessibleControls.find(id);
    return it == m_accessibleControls.end() ? nullptr : it->second;
}

void CPaintManagerUI::NotifyAccessible(CControlUI* control, AccessibleEvent event) {
    if (m_host && control)
        m_host->OnAccessibleEvent(control, event);
}

void CPaintManagerUI::OnChar(uint32_t codePoint) {
    // Characters reach only an enabled focused control.
    if (!m_focus || !m_focus->IsEnabled())
        return;
    TEventUI ch{EventType::Char, m_focus, Now(), {}, codePoint};
    m_focus->Event(ch);
}

void CPaintManagerUI::OnWindowKillFocus() {
    CControlUI* focus = m_focus;
    // SetFocus(nullptr) delivers KillFocus; the control is then remembered so that
    // OnWindowSetFocus can restore it.
    SetFocus(nullptr);
    m_lastFocus = focus;
}

void CPaintManagerUI::OnWindowSetFocus() {
    CControlUI* last = m_lastFocus;
    // The remembered control is forgotten either way. It takes the focus back only if nothing took
    // it meanwhile and it is still visible and enabled in its tree.
    m_lastFocus = nullptr;
    if (last && !m_focus && last->IsVisible() && last->IsEnabledInTree())
        SetFocus(last);
}

void CPaintManagerUI::SetFocus(CControlUI* control) {
    if (control == m_focus)
        return;
    CControlUI* old = m_focus;
    // m_focus is cleared before KillFocus is delivered, so the old control's handler sees it no
    // longer has focus. A hidden or disabled control does not get the focus, and the focus then
    // ends empty.
    m_focus = nullptr;
    if (old) {
        TEventUI kill{EventType::KillFocus, old, Now(), {}};
        old->Event(kill);
    }
    if (control && control->IsVisible() && control->IsEnabled()) {
        m_focus = control;
        TEventUI set{EventType::SetFocus, control, Now(), {}};
        control->Event(set);
        // The accessible event is raised only if the SetFocus handler left the focus on this
        // control.
        if (m_focus == control)
            NotifyAccessible(control, AccessibleEvent::Focus);
    }
}

void CPaintManagerUI::SetCapture(CControlUI* control) {
    m_captured = control;
    if (m_host)
        m_host->SetCapture(control != nullptr);
}

void CPaintManagerUI::ReleaseCapture() {
    if (!m_captured)
        return;
    m_captured = nullptr;
    if (m_host)
        m_host->SetCapture(false);
}

bool CPaintManagerUI::SetTimer(CControlUI* control, unsigned id, unsigned elapseMs) {
    // Setting a timer that already exists restarts it under a fresh native id. Without a host
    // nothing is recorded and the call returns false.
    KillTimer(control, id);
    if (!m_host)
        return false;
    // Native ids count up from 1 across all controls, so each one names one timer of this manager.
    Timer t{control, id, m_nextTimerId++};
    m_timers.push_back(t);
    m_host->SetTimer(t.nativeId, elapseMs);
    return true;
}

bool CPaintManagerUI::KillTimer(CControlUI* control, unsigned id) {
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (it->control == control && it->id == id) {
            if (m_host)
                m_host->KillTimer(it->nativeId);
            m_timers.erase(it);
            return true;
        }
    }
    return false;
}

bool CPaintManagerUI::HasTimer(CControlUI* control, unsigned id) const {
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const Timer& t) { return t.control == control && t.id == id; });
}

void CPaintManagerUI::OnTimer(unsigned nativeId) {
    // Returns right after delivery, so a handler that kills or adds timers never disturbs the
    // loop. Unknown native ids are ignored.
    for (const Timer& t : m_timers) {
        if (t.nativeId != nativeId)
            continue;
        TEventUI tick{EventType::Timer, t.control, Now(), {}};
        tick.wParam = t.id;
        t.control->Event(tick);
        return;
    }
}

std::string CPaintManagerUI::GetClipboardText() const {
    // Without a host the clipboard reads as empty.
    return m_host ? m_host->GetClipboardText() : std::string();
}

void CPaintManagerUI::ShowDropDown(CComboUI* combo) {
    // Without a host the drop-down is not opened.
    if (m_host)
        m_host->ShowDropDown(combo);
}

}  // namespace ui
