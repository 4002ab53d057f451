#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Accessibility.h"
#include "ui/Control.h"
#include "ui/Event.h"
#include "ui/Font.h"
#include "ui/Geometry.h"
#include "ui/Render.h"

namespace ui {

class CComboUI;
class COptionUI;

// What a window system provides to one window's paint manager.
class IPaintHost {
public:
    virtual ~IPaintHost() = default;
    virtual void Invalidate(const Rect& r) = 0;
    // A repeating timer; the host calls CPaintManagerUI::OnTimer(nativeId) on each tick.
    virtual void SetTimer(unsigned nativeId, unsigned elapseMs) = 0;
    virtual void KillTimer(unsigned nativeId) = 0;
    virtual void SetCapture(bool capture) = 0;
    // Async notifications were queued: arrange for PumpNotifications() to run soon.
    virtual void WakeForNotifications() = 0;
    // Opens the drop-down list of a combo box.
    virtual void ShowDropDown(CComboUI* combo) = 0;
    virtual std::string GetClipboardText() = 0;
    virtual ITextMetrics& Metrics() = 0;
    // Frame delays in milliseconds of an animated skin image; empty when it is not animated.
    virtual std::vector<unsigned> GetImageFrameDelays(const std::string& file) = 0;
    // Moves the system pointer to a point of this window's client area.
    virtual void MoveCursorTo(Point) {}
    // A change a screen reader follows (the Win32 host raises the system's event).
    virtual void OnAccessibleEvent(CControlUI*, AccessibleEvent) {}
};

// Per-window hub of the toolkit: the control tree and its name index, notification
// listeners and the async queue, fonts and default attribute lists from the skin,
// focus/hot/capture tracking, timers, and the routing of decoded input to controls.
class CPaintManagerUI {
public:
    CPaintManagerUI();
    ~CPaintManagerUI();
    CPaintManagerUI(const CPaintManagerUI&) = delete;
    CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

    // Process-wide settings: where skins are read from, and the scale of all windows.
    static void SetResourcePath(const std::filesystem::path& path);
    static const std::filesystem::path& GetResourcePath();
    // A skin-relative name ("XML\main_frame.xml") as a path under the resource path.
    static std::filesystem::path ResolveSkinPath(std::string_view relative);
    static void SetScale(int percent);
    static int GetScale();
    // The face of the chosen language: every window built from now on draws its fonts in it,
    // except the fonts in `keep` (those that draw the language names). An empty face keeps
    // the skin's faces.
    static void SetLanguageFace(std::string face, std::set<int> keep);
    static const std::string& GetLanguageFace() { return s_languageFace; }
    static const std::set<int>& GetLanguageFaceKeep() { return s_languageFaceKeep; }
    // A window whose skin lives elsewhere reads its images from its own folder.
    void SetSkinFolder(const std::filesystem::path& folder) { m_skinFolder = folder; }
    // Where an image named in this window's skin is read from.
    std::filesystem::path ResolveImagePath(std::string_view file) const;

    void SetHost(IPaintHost* host) { m_host = host; }
    IPaintHost* GetHost() const { return m_host; }

    // Control tree
    void AttachDialog(CControlUI* root);  // takes ownership
    CControlUI* GetRoot() const { return m_root; }
    // By name, without regard to case. The first control registered under a name wins.
    CControlUI* FindControl(std::string_view name) const;
    CControlUI* FindControl(Point pt) const;
    // By name, only among `parent` and its descendants.
    CControlUI* FindSubControlByName(CControlUI* parent, std::string_view name) const;
    void RegisterName(CControlUI* control);
    void UnregisterName(CControlUI* control);
    // Called by a control's destructor: forgets every reference to it.
    void ReapControl(CControlUI* control);

    // Notifications
    void AddNotifier(INotifyUI* notifier);
    void RemoveNotifier(INotifyUI* notifier);
    void SendNotify(TNotifyUI& msg, bool async = false);
    void SendNotify(CControlUI* sender, std::string_view type, uintptr_t wParam = 0, intptr_t lParam = 0,
                    bool async = false);
    // Delivers queued async notifications in order, including ones queued while
    // delivering; returns how many were delivered.
    size_t PumpNotifications();
    bool HasPendingNotifications() const;

    // Option groups
    void AddOptionGroup(std::string_view group, COptionUI* option);
    void RemoveOptionGroup(std::string_view group, COptionUI* option);
    std::vector<COptionUI*> GetOptionGroup(std::string_view group) const;

    // Skin resources
    FontTable& Fonts() { return m_fonts; }
    const FontTable& Fonts() const { return m_fonts; }
    void AddDefaultAttributeList(std::string_view name, std::string_view attributes);
    std::string GetDefaultAttributeList(std::string_view name) const;
    void SetInitSize(Size size) { m_initSize = size; }
    Size GetInitSize() const { return m_initSize; }  // design size
    void SetCaptionRect(const Rect& r) { m_caption = r; }
    Rect GetCaptionRect() const { return m_caption; }
    void SetMinInfo(Size s) { m_minInfo = s; }
    Size GetMinInfo() const { return m_minInfo; }
    void SetWindowAttribute(std::string_view name, std::string_view value);
    std::string GetWindowAttribute(std::string_view name) const;

    // Layout and painting
    void SetClientSize(Size size);
    Size GetClientSize() const { return m_clientSize; }
    void NeedUpdate() { m_layoutDirty = true; }
    bool IsUpdateNeeded() const { return m_layoutDirty; }
    void UpdateLayout();
    void Invalidate(const Rect& r);
    void Paint(IRenderCanvas& canvas, const Rect& dirty);
    ITextMetrics* Metrics() const;

    // Input, already decoded by the host. Each returns true when a control took it.
    void OnMouseMove(Point pt, uint32_t keyState = 0);
    void OnMouseLeaveWindow();
    void OnButtonDown(Point pt, uint32_t keyState = 0);
    void OnButtonUp(Point pt, uint32_t keyState = 0);
    void OnDoubleClick(Point pt, uint32_t keyState = 0);
    void OnRButtonDown(Point pt);
    void OnRButtonUp(Point pt);
    void OnWheel(Point pt, int notches);
    // Keys go to the focused control, except Tab and Shift+Tab, which move the focus, and
    // Escape, which the window's escape handler takes first (a dialog cancels). A control
    // that captures keys gets them all but Ctrl+Tab and Ctrl+Shift+Tab.
    void OnKeyDown(uint32_t vk, uint32_t keyState = 0);
    void OnChar(uint32_t codePoint);
    // The window lost the keyboard focus (focus moves away from any control).
    void OnWindowKillFocus();
    // The window has the keyboard focus again: the control that had it takes it back.
    void OnWindowSetFocus();

    // Focus, hot and capture
    CControlUI* GetFocus() const { return m_focus; }
    void SetFocus(CControlUI* control);
    // The Tab order: enabled, visible tab stops in layout order (a tab layout's shown page
    // only), one stop per option group (its selected option, else its first).
    std::vector<CControlUI*> GetTabOrder() const;
    // Moves the focus to the next (or previous) stop of the Tab order, wrapping around.
    bool MoveFocus(bool forward);
    // The focus ring shows while the user works with the keyboard: from the first
    // navigation key until the next mouse press.
    bool IsFocusVisible() const { return m_focusVisible && m_focus; }
    void ShowFocus(bool show);
    // The ring's colour: the skin's window attribute "accentcolor".
    Color GetFocusColor() const;
    // Runs when Escape reaches the window; returns true when it took the key.
    void SetEscapeHandler(std::function<bool()> handler) { m_escapeHandler = std::move(handler); }

    // Accessibility: a control's id for the screen reader (stable while it lives, never
    // reused), and back; events are passed to the host.
    long GetAccessibleId(CControlUI* control);
    CControlUI* FromAccessibleId(long id) const;
    void NotifyAccessible(CControlUI* control, AccessibleEvent event);
    CControlUI* GetHot() const { return m_hot; }
    CControlUI* GetCapture() const { return m_captured; }
    void SetCapture(CControlUI* control);
    void ReleaseCapture();

    // Timers owned by controls; ids are per control.
    bool SetTimer(CControlUI* control, unsigned id, unsigned elapseMs);
    bool KillTimer(CControlUI* control, unsigned id);
    bool HasTimer(CControlUI* control, unsigned id) const;
    void OnTimer(unsigned nativeId);

    std::string GetClipboardText() const;
    void ShowDropDown(CComboUI* combo);
    uint64_t Now() const { return m_eventClock++; }

private:
    struct Timer {
        CControlUI* control;
        unsigned id;
        unsigned nativeId;
    };
    void SetHot(CControlUI* control, Point pt);
    CControlUI* EventTarget(Point pt) const;

    static std::filesystem::path s_resourcePath;
    static int s_scale;
    static std::string s_languageFace;
    static std::set<int> s_languageFaceKeep;

    IPaintHost* m_host = nullptr;
    std::filesystem::path m_skinFolder;
    CControlUI* m_root = nullptr;
    std::multimap<std::string, CControlUI*> m_names;  // lower-case name -> control, first wins
    std::vector<INotifyUI*> m_notifiers;
    mutable std::mutex m_queueLock;
    std::deque<TNotifyUI> m_queue;
    std::map<std::string, std::vector<COptionUI*>> m_groups;
    FontTable m_fonts;
    std::map<std::string, std::string> m_defaultAttributes;  // lower-case name
    std::map<std::string, std::string> m_windowAttributes;
    Size m_initSize;
    Size m_minInfo;
    Rect m_caption;
    Size m_clientSize;
    bool m_layoutDirty = true;

    CControlUI* m_focus = nullptr;
    bool m_focusVisible = false;
    CControlUI* m_lastFocus = nullptr;  // focus before the window lost it
    std::function<bool()> m_escapeHandler;
    std::map<CControlUI*, long> m_accessibleIds;
    std::map<long, CControlUI*> m_accessibleControls;
    long m_nextAccessibleId = 1;
    CControlUI* m_hot = nullptr;
    CControlUI* m_captured = nullptr;
    std::vector<Timer> m_timers;
    unsigned m_nextTimerId = 1;
    mutable uint64_t m_eventClock = 1;
};

std::string ToLower(std::string_view s);

}  // namespace ui
