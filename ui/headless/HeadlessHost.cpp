/*
 * A window system for tests with no native windows. HeadlessWindowSystem installs itself as the
 * process window system for its lifetime and makes a HeadlessWindow for each WindowImplBase. A
 * HeadlessWindow keeps its title, rectangle and state in fields, queues posted messages, runs
 * timers on the system's virtual clock and drives the paint manager directly with synthetic mouse
 * and key input. Closing takes two steps: Close only marks the window, and FinishClose (at the end
 * of ShowModal or from PumpUntilIdle) unregisters it and calls OnHostDestroyed, which may delete
 * both window and host. Modal windows are answered by scripts queued with ScriptModal and matched
 * by class name.
 */
#include "ui/headless/HeadlessHost.h"

#include <algorithm>

#include "ui/Combo.h"
#include "ui/Container.h"
#include "ui/Edit.h"

namespace ui::headless {

Size HeadlessMetrics::MeasureText(std::string_view utf8, const FontDesc& font) {
    int size = Scale(font.size, CPaintManagerUI::GetScale());
    // Each character counts as 6/10 of the scaled font size wide, and the height is 4 more than
    // that size: 5 characters at a scaled size of 20 give 60 by 24.
    return {Utf8Length(utf8) * size * 6 / 10, size + 4};
}

// ---- HeadlessWindow: life ----

HeadlessWindow::HeadlessWindow(HeadlessWindowSystem& system, WindowImplBase& window)
    : m_system(system), m_window(window) {}

HeadlessWindow::~HeadlessWindow() {
    // Only a live window is still registered; FinishClose has already unregistered a closed one.
    if (m_alive)
        m_system.Unregister(this);
    Manager().SetHost(nullptr);
}

// The host is registered and attached to the paint manager before the skin is built, and a failed
// build undoes all three steps.
bool HeadlessWindow::Create(WindowImplBase* owner, const std::string& title, unsigned style, const Rect& rc) {
    m_owner = owner;
    m_title = title;
    m_style = style;
    m_rect = rc;
    m_alive = true;
    m_system.Register(this);
    Manager().SetHost(this);
    if (!m_window.OnHostCreated()) {
        m_alive = false;
        m_system.Unregister(this);
        Manager().SetHost(nullptr);
        return false;
    }
    // A visible window is laid out at once; any other is laid out when shown or when one of its
    // controls is looked up.
    if (style & kStyleVisible)
        Show(true, true);
    return true;
}

void HeadlessWindow::Show(bool show, bool) {
    m_shown = show;
    if (show)
        EnsureLaidOut();
}

void HeadlessWindow::Move(const Rect& rc) {
    m_rect = rc;
    Manager().SetClientSize({rc.Width(), rc.Height()});
}

void HeadlessWindow::Center() {
    // With no owner host, the window is centred in an area as wide as the full-screen client width
    // and 9/16 of it tall. For example, a width of 1920 gives 1920 by 1080, and a 400 by 300
    // window then lands at (760, 390).
    Rect area{0, 0, m_system.FullScreenClientWidth(), m_system.FullScreenClientWidth() * 9 / 16};
    if (m_owner && m_owner->GetHost())
        area = m_owner->GetHost()->GetWindowRect();
    int w = m_rect.Width(), h = m_rect.Height();
    int left = area.left + (area.Width() - w) / 2, top = area.top + (area.Height() - h) / 2;
    m_rect = {left, top, left + w, top + h};
}

int HeadlessWindow::ShowModal() {
    if (!m_alive)
        return -1;
    m_modal = true;
    // As on Windows: a modal shown inside another one's loop leaves the owner disabled.
    IWindowHost* owner = m_owner ? m_owner->GetHost() : nullptr;
    const bool ownerWasEnabled = owner && owner->IsEnabled();
    if (ownerWasEnabled)
        owner->SetEnabled(false);
    Show(true, true);
    // RunModal runs the script and pumps; at that point the window is only marked closing, and
    // FinishClose below completes it.
    int result = m_system.RunModal(*this);
    if (ownerWasEnabled)
        owner->SetEnabled(true);
    m_modal = false;
    if (m_alive)
        FinishClose();  // may delete this window and its host
    // The result was read before FinishClose, so returning it touches no member.
    return result;
}

void HeadlessWindow::Close(int result) {
    // A second Close is ignored, so the first result is kept.
    if (!m_alive || m_closing)
        return;
    m_closing = true;
    m_result = result;
}

void HeadlessWindow::FinishClose() {
    if (!m_alive)
        return;
    {
        // Posts from other threads check this under the same lock.
        std::lock_guard lock(m_postLock);
        m_alive = false;
    }
    m_shown = false;
    m_system.Unregister(this);
    // The window may delete itself (and so this host) here: touch nothing afterwards.
    m_window.OnHostDestroyed();
}

bool HeadlessWindow::PostMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) {
    std::lock_guard lock(m_postLock);
    // Posts after FinishClose are refused, so nothing is queued for a host about to be deleted.
    if (!m_alive)
        return false;
    m_posted.push_back({msg, wParam, lParam});
    return true;
}

intptr_t HeadlessWindow::SendMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) {
    if (!m_alive)
        return 0;
    bool handled = false;
    intptr_t r = m_window.OnHostMessage(msg, wParam, lParam, handled);
    // An unhandled close message closes the window with wParam as the result, or with 2 when
    // wParam is 0.
    if (!handled && msg == kMsgClose)
        Close(static_cast<int>(wParam ? wParam : 2));
    return r;
}

bool HeadlessWindow::HasPosted() const {
    std::lock_guard lock(m_postLock);
    return !m_posted.empty();
}

void HeadlessWindow::DeliverPosted() {
    // Each message is taken out under the lock and delivered outside it, so a handler may post
    // again; the loop checks m_alive before each message.
    while (m_alive) {
        Posted p;
        {
            std::lock_guard lock(m_postLock);
            if (m_posted.empty())
                return;
            p = m_posted.front();
            m_posted.pop_front();
        }
        SendMessage(p.msg, p.wParam, p.lParam);
    }
}

// ---- HeadlessWindow: paint host ----

void HeadlessWindow::SetTimer(unsigned nativeId, unsigned elapseMs) {
    // A zero interval becomes 1 ms, so a timer always moves forward when it fires; due times are
    // absolute on the system's clock.
    unsigned ms = std::max(1u, elapseMs);
    m_timers[nativeId] = {ms, m_system.Now() + ms};
}

void HeadlessWindow::KillTimer(unsigned nativeId) {
    m_timers.erase(nativeId);
}

void HeadlessWindow::FireTimersUntil(uint64_t now) {
    // The scan restarts after each firing because OnTimer may add or erase timers. An overdue
    // timer fires once per missed interval: a 100 ms timer due at 100, run up to 350, fires at
    // 100, 200 and 300.
    for (bool fired = true; fired && m_alive;) {
        fired = false;
        for (auto& [id, timer] : m_timers) {
            if (timer.due > now)
                continue;
            timer.due += timer.ms;
            unsigned nativeId = id;
            Manager().OnTimer(nativeId);  // may add or remove timers
            fired = true;
            break;
        }
    }
}

void HeadlessWindow::ShowDropDown(CComboUI* combo) {
    m_dropDown = combo;
    // The combo's current selection is the hot item that the drop-down keys start from.
    m_dropHot = combo->GetCurSel();
    combo->SetDropped(true);
}

std::string HeadlessWindow::GetClipboardText() {
    return m_system.ClipboardText();
}

std::vector<unsigned> HeadlessWindow::GetImageFrameDelays(const std::string&) {
    return {};
}

// ---- HeadlessWindow: test input ----

void HeadlessWindow::EnsureLaidOut() {
    // Runs before every lookup and input so that positions match the current layout;
    // OnHostFirstLayout ignores every call but the first.
    Manager().SetClientSize({m_rect.Width(), m_rect.Height()});
    Manager().UpdateLayout();
    m_window.OnHostFirstLayout();
}

bool HeadlessWindow::TakesInput() const {
    // A window marked closing is still alive until FinishClose but already takes no input.
    return m_alive && m_enabled && !m_closing;
}

bool HeadlessWindow::Reject(std::string_view what, std::string_view name) {
    // Passes a message such as `no control "ok" in MainWnd` to Fail and returns false, so callers
    // can return the result directly.
    m_system.Fail(std::string(what) + " \"" + std::string(name) + "\" in " + m_window.GetWindowClassName());
    return false;
}

CControlUI* HeadlessWindow::Find(std::string_view name) {
    if (!m_alive)
        return nullptr;
    EnsureLaidOut();
    CControlUI* c = Manager().FindControl(name);
    if (!c)
        return nullptr;
    // A control scrolled out of its list is scrolled into view, as a user would.
    if (auto* parent = dynamic_cast<CContainerUI*>(c->GetParent()); parent && parent->IsVScrollEnabled()) {
        parent->EnsureVisible(c);
        Manager().UpdateLayout();
    }
    return c;
}

bool HeadlessWindow::ClickAt(Point pt) {
    if (!TakesInput())
        return false;
    EnsureLaidOut();
    // The move comes before the press and release, so the control under the point is hovered
    // before it is clicked.
    Manager().OnMouseMove(pt);
    Manager().OnButtonDown(pt);
    Manager().OnButtonUp(pt);
    return true;
}

bool HeadlessWindow::Click(std::string_view name) {
    CControlUI* c = Find(name);
    if (!c)
        return Reject("no control", name);
    if (!c->IsVisible())
        return Reject("hidden control", name);
    if (!TakesInput())
        return Reject("window takes no input at", name);
    return ClickAt(c->GetPos().Center());
}

bool HeadlessWindow::RightClick(std::string_view name) {
    CControlUI* c = Find(name);
    if (!c || !c->IsVisible() || !TakesInput())
        return Reject("cannot right-click", name);
    Point pt = c->GetPos().Center();
    Manager().OnMouseMove(pt);
    Manager().OnRButtonDown(pt);
    Manager().OnRButtonUp(pt);
    return true;
}

bool HeadlessWindow::DoubleClick(std::string_view name) {
    CControlUI* c = Find(name);
    if (!c || !c->IsVisible() || !TakesInput())
        return Reject("cannot double-click", name);
    Point pt = c->GetPos().Center();
    // Follows the Windows order for a double-click: down, up, double-click, up.
    Manager().OnButtonDown(pt);
    Manager().OnButtonUp(pt);
    Manager().OnDoubleClick(pt);
    Manager().OnButtonUp(pt);
    return true;
}

bool HeadlessWindow::Hover(std::string_view name) {
    CControlUI* c = Find(name);
    if (!c || !c->IsVisible() || !TakesInput())
        return Reject("cannot hover", name);
    Manager().OnMouseMove(c->GetPos().Center());
    return true;
}

bool HeadlessWindow::Drag(std::string_view name, Point to) {
    CControlUI* c = Find(name);
    if (!c || !c->IsVisible() || !TakesInput())
        return Reject("cannot drag", name);
    Point from = c->GetPos().Center();
    Manager().OnMouseMove(from);
    Manager().OnButtonDown(from);
    // Four equal steps between press and release: from (0,0) to (100,40) the pointer passes
    // (25,10), (50,20), (75,30) and (100,40).
    for (int step = 1; step <= 4; ++step) {
        Point p{from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4};
        Manager().OnMouseMove(p);
    }
    Manager().OnButtonUp(to);
    return true;
}

bool HeadlessWindow::Type(std::string_view name, std::string_view text) {
    // Clicking first focuses the control, and it fails just as Click does for a missing, hidden or
    // input-less target.
    if (!Click(name))
        return false;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t cp = c;
        size_t len = 1;
        // The lead byte sets the length: 0xF0 and above starts four bytes, 0xE0 three, 0xC0 two,
        // anything else one. For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        if (c >= 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else if (c >= 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if (c >= 0xC0) {
            cp = c & 0x1F;
            len = 2;
        }
        // A sequence cut short by the end of the text uses only the bytes present.
        for (size_t k = 1; k < len && i + k < text.size(); ++k)
            cp = (cp << 6) | (text[i + k] & 0x3F);
        i += len;
        Manager().OnChar(cp);
    }
    return true;
}

bool HeadlessWindow::PressKey(uint32_t vk, uint32_t keyState) {
    if (!TakesInput())
        return false;
    if (m_dropDown) {
        DropDownKey(vk);  // an open list has the keys, as in the Win32 host
        return true;
    }
    Manager().OnKeyDown(vk, keyState);
    return true;
}

// The open list: the list keys move its hot item, Enter picks it, Escape closes without a pick.
void HeadlessWindow::DropDownKey(uint32_t vk) {
    CComboUI* combo = m_dropDown;
    if (vk == kKeyEscape || vk == kKeyReturn) {
        m_dropDown = nullptr;
        combo->SetDropped(false);
        // Enter with no hot item (-1) only closes the list.
        if (vk == kKeyReturn && m_dropHot >= 0)
            combo->SelectItem(m_dropHot, false, true);
    } else if (int target = combo->KeyTarget(vk, m_dropHot); target >= 0) {
        m_dropHot = target;
    }
}

bool HeadlessWindow::PickComboItem(std::string_view name, int index) {
    auto* combo = dynamic_cast<CComboUI*>(Find(name));
    if (!combo)
        return Reject("no combo", name);
    // The list is opened by a real click, so a combo that does not drop down fails; it is then
    // closed and the item selected directly rather than by keys.
    if (!Click(name) || m_dropDown != combo)
        return Reject("combo did not open", name);
    m_dropDown = nullptr;
    combo->SetDropped(false);
    if (index < 0 || index >= combo->GetCount())
        return Reject("no such item in combo", name);
    combo->SelectItem(index, false, true);
    return true;
}

void HeadlessWindow::DropFocus() {
    Manager().SetFocus(nullptr);
}

bool HeadlessWindow::Wheel(std::string_view name, int notches) {
    CControlUI* c = Find(name);
    if (!c || !TakesInput())
        return Reject("cannot scroll", name);
    Manager().OnWheel(c->GetPos().Center(), notches);
    return true;
}

// ---- HeadlessWindowSystem ----

HeadlessWindowSystem::HeadlessWindowSystem() : m_previous(GetWindowSystem()) {
    SetWindowSystem(this);
}

HeadlessWindowSystem::~HeadlessWindowSystem() {
    SetWindowSystem(m_previous);
}

std::unique_ptr<IWindowHost> HeadlessWindowSystem::CreateHost(WindowImplBase& window) {
    return std::make_unique<HeadlessWindow>(*this, window);
}

bool HeadlessWindowSystem::FindTopLevelWindow(const std::string& className) const {
    return Find(className) != nullptr;
}

HeadlessWindow* HeadlessWindowSystem::Find(std::string_view className) const {
    // Compares class names without regard to case; when several windows share a class, the first
    // registered one is returned.
    for (HeadlessWindow* w : m_windows)
        if (ToLower(w->Window().GetWindowClassName()) == ToLower(className))
            return w;
    return nullptr;
}

void HeadlessWindowSystem::Register(HeadlessWindow* w) {
    m_windows.push_back(w);
}

void HeadlessWindowSystem::Unregister(HeadlessWindow* w) {
    m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), w), m_windows.end());
}

void HeadlessWindowSystem::ScriptModal(std::string className, std::function<void(HeadlessWindow&)> answer) {
    m_scripts.emplace_back(std::move(className), std::move(answer));
}

// Each modal records its class in m_modalsShown and uses up the first queued script for that
// class, so two scripts for one class answer two modals in turn.
int HeadlessWindowSystem::RunModal(HeadlessWindow& w) {
    std::string cls = w.Window().GetWindowClassName();
    m_modalsShown.push_back(cls);
    auto it = std::find_if(m_scripts.begin(), m_scripts.end(),
                           [&](const auto& s) { return ToLower(s.first) == ToLower(cls); });
    if (it == m_scripts.end()) {
        // With no script the window is closed with -1 and the test fails, so the test does not
        // wait on an unanswered modal.
        Fail("modal window " + cls + " opened with no script to answer it");
        w.Close(-1);
        return -1;
    }
    // The answer is moved out and erased before it runs, so a script may queue new scripts or open
    // another modal.
    auto answer = std::move(it->second);
    m_scripts.erase(it);
    answer(w);
    // Delivers what the script's actions posted, so their effects, including a close they cause,
    // happen before the result is read.
    PumpUntilIdle();
    if (!w.IsClosing()) {
        Fail("modal window " + cls + " was left open by its script");
        w.Close(-1);
    }
    return w.Result();
}

size_t HeadlessWindowSystem::PumpUntilIdle(size_t limit) {
    size_t delivered = 0;
    for (bool busy = true; busy;) {
        busy = false;
        for (HeadlessWindow* w : Windows()) {
            // After each step that may run handlers, the window is looked up again in m_windows,
            // because a handler may have finished and deleted it; a window that is no longer
            // registered is skipped.
            if (std::find(m_windows.begin(), m_windows.end(), w) == m_windows.end())
                continue;
            if (w->HasPosted()) {
                w->DeliverPosted();
                busy = true;
                ++delivered;
            }
            if (std::find(m_windows.begin(), m_windows.end(), w) == m_windows.end())
                continue;
            if (size_t n = w->Manager().PumpNotifications()) {
                delivered += n;
                busy = true;
            }
            if (std::find(m_windows.begin(), m_windows.end(), w) == m_windows.end())
                continue;
            // Modal windows are left for ShowModal to finish; any other window marked closing is
            // finished here.
            if (!w->IsModal() && w->IsClosing() && w->IsAlive()) {
                w->FinishClose();
                busy = true;
            }
        }
        // `limit` bounds the total number of deliveries, so handlers that keep posting end the
        // pump with a failure instead of looping forever.
        if (delivered > limit) {
            Fail("the message pump did not become idle");
            break;
        }
    }
    return delivered;
}

void HeadlessWindowSystem::AdvanceTime(uint64_t ms) {
    // The clock jumps straight to the target, and each window fires every timer due by then before
    // pumping. With a 100 ms timer set at time 0, a 250 ms advance fires it twice.
    uint64_t target = m_now + ms;
    m_now = target;
    for (HeadlessWindow* w : Windows()) {
        if (std::find(m_windows.begin(), m_windows.end(), w) == m_windows.end())
            continue;
        w->FireTimersUntil(target);
        PumpUntilIdle();
    }
}

}  // namespace ui::headless
