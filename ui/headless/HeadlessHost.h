#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ui/PaintManager.h"
#include "ui/WindowHost.h"
#include "ui/WindowImplBase.h"

namespace ui::headless {

class HeadlessWindowSystem;

// Text measured as if every character were 60 % of the font size wide: enough for
// layout code to see that longer texts are wider.
class HeadlessMetrics final : public ITextMetrics {
public:
    Size MeasureText(std::string_view utf8, const FontDesc& font) override;
};

// One window without a screen. Input goes through the same paint manager calls the
// Win32 host makes, so controllers behave exactly as in the program.
class HeadlessWindow final : public IWindowHost, public IPaintHost {
public:
    HeadlessWindow(HeadlessWindowSystem& system, WindowImplBase& window);
    ~HeadlessWindow() override;

    // IWindowHost
    bool Create(WindowImplBase* owner, const std::string& title, unsigned style, const Rect& rc) override;
    bool IsAlive() const override { return m_alive; }
    void Show(bool show, bool activate) override;
    bool IsShown() const override { return m_shown; }
    void SetTitle(const std::string& title) override { m_title = title; }
    std::string GetTitle() const override { return m_title; }
    Rect GetWindowRect() const override { return m_rect; }
    void Move(const Rect& rc) override;
    void Center() override;
    void SetEnabled(bool enabled) override { m_enabled = enabled; }
    bool IsEnabled() const override { return m_enabled; }
    int ShowModal() override;
    void Close(int result) override;
    bool PostMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) override;
    intptr_t SendMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) override;
    void* NativeHandle() const override { return const_cast<HeadlessWindow*>(this); }

    // IPaintHost
    void Invalidate(const Rect&) override {}
    void SetTimer(unsigned nativeId, unsigned elapseMs) override;
    void KillTimer(unsigned nativeId) override;
    void SetCapture(bool) override {}
    void WakeForNotifications() override {}
    void ShowDropDown(CComboUI* combo) override;
    std::string GetClipboardText() override;
    ITextMetrics& Metrics() override { return m_metrics; }
    std::vector<unsigned> GetImageFrameDelays(const std::string& file) override;
    void MoveCursorTo(Point pt) override { m_cursorMoves.push_back(pt); }
    // Where code moved the system pointer, in order.
    const std::vector<Point>& CursorMoves() const { return m_cursorMoves; }

    WindowImplBase& Window() { return m_window; }
    CPaintManagerUI& Manager() { return m_window.GetPaintManager(); }
    WindowImplBase* Owner() const { return m_owner; }
    unsigned Style() const { return m_style; }
    int Result() const { return m_result; }
    bool IsClosing() const { return m_closing; }
    bool IsModal() const { return m_modal; }
    CComboUI* OpenDropDown() const { return m_dropDown; }

    // Test input, by control name (without regard to case) or by point. Each lays the
    // window out first and fails the calling test when the control is missing, hidden or
    // the window takes no input (disabled by a modal dialog).
    bool Click(std::string_view name);
    bool ClickAt(Point pt);
    bool RightClick(std::string_view name);
    bool DoubleClick(std::string_view name);
    bool Hover(std::string_view name);
    // Presses on the control, moves to `to` and releases there.
    bool Drag(std::string_view name, Point to);
    // Clicks into the edit and types `text` character by character.
    bool Type(std::string_view name, std::string_view text);
    // A key to the focused control (Tab and Escape as the window treats them); while a
    // combo's list is open, to the list.
    bool PressKey(uint32_t vk, uint32_t keyState = 0);
    // Opens the combo and picks item `index`, as a user would.
    bool PickComboItem(std::string_view name, int index);
    // Moves the keyboard focus away from any control (as clicking elsewhere would).
    void DropFocus();
    bool Wheel(std::string_view name, int notches);
    // The control, laid out; nullptr when missing.
    CControlUI* Find(std::string_view name);

    // Called by the system.
    bool TakesInput() const;
    void DeliverPosted();
    bool HasPosted() const;
    void FireTimersUntil(uint64_t now);
    void FinishClose();

private:
    struct Posted {
        unsigned msg;
        uintptr_t wParam;
        intptr_t lParam;
    };
    struct Timer {
        unsigned ms;
        uint64_t due;
    };
    void EnsureLaidOut();
    void DropDownKey(uint32_t vk);
    bool Reject(std::string_view what, std::string_view name);

    HeadlessWindowSystem& m_system;
    WindowImplBase& m_window;
    HeadlessMetrics m_metrics;
    WindowImplBase* m_owner = nullptr;
    std::string m_title;
    Rect m_rect;
    unsigned m_style = 0;
    bool m_alive = false;
    bool m_shown = false;
    bool m_enabled = true;
    bool m_modal = false;
    bool m_closing = false;
    int m_result = 0;
    CComboUI* m_dropDown = nullptr;
    int m_dropHot = -1;
    mutable std::mutex m_postLock;
    std::deque<Posted> m_posted;
    std::map<unsigned, Timer> m_timers;
    std::vector<Point> m_cursorMoves;
};

// The window system of native tests: every window lives in memory; posted messages,
// async notifications and timers are delivered only when the test pumps; modal dialogs
// are answered by scripts registered for their window class.
class HeadlessWindowSystem final : public IWindowSystem {
public:
    HeadlessWindowSystem();
    ~HeadlessWindowSystem() override;

    // Installs itself as the process's window system for its lifetime.
    std::unique_ptr<IWindowHost> CreateHost(WindowImplBase& window) override;
    int FullScreenClientWidth() const override { return m_screenWidth; }
    bool FindTopLevelWindow(const std::string& className) const override;
    Rect WorkAreaAt(Point) const override { return m_workArea; }
    void SetWorkArea(const Rect& area) { m_workArea = area; }

    void SetScreenWidth(int width) { m_screenWidth = width; }
    int DisplayDpi() const override { return m_dpi; }
    void SetDisplayDpi(int dpi) { m_dpi = dpi; }
    // The code of the last PostQuit (the end of the program's message loop); none yet: empty.
    void PostQuit(int code) override { m_quitCode = code; }
    std::optional<int> QuitCode() const { return m_quitCode; }
    void SetClipboardText(std::string text) { m_clipboard = std::move(text); }
    const std::string& ClipboardText() const { return m_clipboard; }

    // When a modal window of `className` opens, `answer` runs on it (typically clicking
    // a button that closes it). A modal with no script, or whose script leaves it open,
    // returns -1 and is recorded in Failures().
    void ScriptModal(std::string className, std::function<void(HeadlessWindow&)> answer);
    bool HasPendingScripts() const { return !m_scripts.empty(); }
    // Class names of the modal windows shown so far, in order.
    const std::vector<std::string>& ModalsShown() const { return m_modalsShown; }
    const std::vector<std::string>& Failures() const { return m_failures; }
    void Fail(std::string message) { m_failures.push_back(std::move(message)); }

    // Delivers posted messages and async notifications of every window until nothing is
    // left; returns how many were delivered. Stops (and records a failure) after
    // `limit` deliveries, which means something keeps re-posting itself.
    size_t PumpUntilIdle(size_t limit = 100000);
    // Moves the virtual clock on, firing due timers (and pumping after each).
    void AdvanceTime(uint64_t ms);
    uint64_t Now() const { return m_now; }

    // Live windows, oldest first.
    std::vector<HeadlessWindow*> Windows() const { return m_windows; }
    HeadlessWindow* Find(std::string_view className) const;

    // Called by windows.
    void Register(HeadlessWindow* w);
    void Unregister(HeadlessWindow* w);
    int RunModal(HeadlessWindow& w);

private:
    std::vector<HeadlessWindow*> m_windows;
    std::deque<std::pair<std::string, std::function<void(HeadlessWindow&)>>> m_scripts;
    std::vector<std::string> m_modalsShown;
    std::vector<std::string> m_failures;
    std::string m_clipboard;
    int m_screenWidth = 1920;
    Rect m_workArea{0, 0, 1920, 1040};
    int m_dpi = 96;
    uint64_t m_now = 0;
    std::optional<int> m_quitCode;
    IWindowSystem* m_previous = nullptr;
};

}  // namespace ui::headless
