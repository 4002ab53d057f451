// The foreground watcher: a thread of its own with a message loop that receives the
// system's foreground and restore events (out of context, so no DLL is injected anywhere
// and no administrator right is needed) and polls slowly for what the events miss.
#include <windows.h>
// The shell after windows.h.
#include <shellapi.h>

#include <array>
#include <future>
#include <thread>

#include "platform/ForegroundSource.h"
#include "platform/HeldInput.h"
#include "platform/win32/LateLibrary.h"
#include "platform/win32/UniqueOwner.h"
#include "platform/win32/WideText.h"

namespace platform {

namespace {

// Poll period in milliseconds for changes the events do not report.
constexpr UINT kPollMs = 1000;

// Shell windows that come to the front on their own during Alt+Tab, a taskbar click or
// the lock screen; switching on them would flip profiles.
constexpr std::array<const wchar_t*, 8> kShellClasses = {
    L"Shell_TrayWnd",           L"Shell_SecondaryTrayWnd",   L"MultitaskingViewFrame",
    L"TaskSwitcherWnd",         L"ForegroundStaging",        L"XamlExplorerHostIslandWindow",
    L"LockScreenBackstopFrame", L"NotifyIconOverflowWindow",
};

// Full executable path of a process, or empty when it cannot be opened or queried, for example
// once it has exited.
std::string exePathOf(DWORD processId) {
    UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process)
        return {};
    std::wstring path(32768, L'\0');
    DWORD size = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process.get(), 0, path.data(), &size))
        return {};
    path.resize(size);
    return win32::narrow(path);
}

// True while the shell reports the user as busy, running a Direct3D full-screen program or
// presenting; false when the query is missing or fails. The function is looked up once and kept.
bool systemReportsFullScreen() {
    using Query = HRESULT(WINAPI*)(QUERY_USER_NOTIFICATION_STATE*);
    static const Query query = win32::lateEntry<Query>(L"shell32.dll", "SHQueryUserNotificationState");
    QUERY_USER_NOTIFICATION_STATE state{};
    if (!query || FAILED(query(&state)))
        return false;
    return state == QUNS_BUSY || state == QUNS_RUNNING_D3D_FULL_SCREEN || state == QUNS_PRESENTATION_MODE;
}

// Builds the description handed to the handler: process, executable, title, class and full-screen
// state, plus whether the window should be ignored. No foreground window at all is reported as
// ignored with everything else empty.
ForegroundWindow describe(HWND window) {
    ForegroundWindow info;
    if (!window) {
        info.ignored = true;
        return info;
    }
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    info.processId = processId;
    info.exePath = exePathOf(processId);
    std::wstring text(512, L'\0');
    // Titles longer than 511 characters are cut; a failed read leaves an empty title.
    text.resize(static_cast<size_t>(std::max(0, GetWindowTextW(window, text.data(), 512))));
    info.title = win32::narrow(text);
    std::wstring className(256, L'\0');
    className.resize(static_cast<size_t>(std::max(0, GetClassNameW(window, className.data(), 256))));
    info.windowClass = win32::narrow(className);
    info.fullScreen = systemReportsFullScreen();
    bool shell = false;
    for (const wchar_t* name : kShellClasses)
        shell = shell || lstrcmpiW(className.c_str(), name) == 0;
    const std::string_view exe = info.exePath;
    // Compares the last 11 characters, the length of "LockApp.exe", without case, so any folder
    // path ending in that name matches.
    const bool lockScreen =
        exe.size() >= 11 && lstrcmpiA(exe.substr(exe.size() - 11).data(), "LockApp.exe") == 0;
    // This program's own windows, the shell's windows and the lock screen are still reported, but
    // flagged as ignored.
    info.ignored = processId == GetCurrentProcessId() || shell || lockScreen;
    return info;
}

// Owns a thread that reports each foreground change to the handler; creating it blocks until the
// thread is ready, and destroying it stops and joins the thread. The handler is called only on
// that thread.
class ForegroundThread final : public ForegroundSource::Watch {
public:
    explicit ForegroundThread(ForegroundSource::ForegroundHandler handler) : m_handler(std::move(handler)) {
        std::promise<DWORD> started;
        std::future<DWORD> threadId = started.get_future();
        m_thread = std::thread([this, &started] { run(started); });
        // Waits until the thread has its queue and hooks, so the thread id is valid before the
        // destructor can post to it; started stays alive until then because get blocks.
        m_threadId = threadId.get();
    }
    ~ForegroundThread() override {
        // WM_QUIT makes GetMessageW return 0 and ends the loop.
        PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
        m_thread.join();
    }

private:
    // Out-of-context events arrive through this thread's message loop, so s_current, which is
    // thread-local, finds the watcher; events about child objects rather than the window itself
    // are skipped.
    static void CALLBACK onEvent(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG, DWORD, DWORD) {
        if (s_current && object == OBJID_WINDOW)
            s_current->report(window);
    }

    void run(std::promise<DWORD>& started) {
        MSG msg;
        PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // the thread's queue exists now
        s_current = this;
        const DWORD flags = WINEVENT_OUTOFCONTEXT;
        HWINEVENTHOOK foreground =
            SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, onEvent, 0, 0, flags);
        HWINEVENTHOOK restored = SetWinEventHook(EVENT_SYSTEM_MINIMIZEEND, EVENT_SYSTEM_MINIMIZEEND, nullptr,
                                                 onEvent, 0, 0, flags);
        // A thread timer with no window: WM_TIMER arrives in this queue every second and drives
        // poll.
        const UINT_PTR timer = SetTimer(nullptr, 0, kPollMs, nullptr);
        started.set_value(GetCurrentThreadId());
        // The window in front at start is reported once, before any event.
        report(GetForegroundWindow());
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            if (msg.message == WM_TIMER)
                poll();
            DispatchMessageW(&msg);
        }
        KillTimer(nullptr, timer);
        if (foreground)
            UnhookWinEvent(foreground);
        if (restored)
            UnhookWinEvent(restored);
        s_current = nullptr;
    }

    // Remembers the window and full-screen state that poll compares against.
    void report(HWND window) {
        m_lastWindow = window;
        m_lastFullScreen = systemReportsFullScreen();
        m_handler(describe(window));
    }

    // What the events miss: a change of window, or the game in front going full screen.
    void poll() {
        HWND window = GetForegroundWindow();
        if (window != m_lastWindow || systemReportsFullScreen() != m_lastFullScreen)
            report(window);
    }

    static thread_local ForegroundThread* s_current;
    ForegroundSource::ForegroundHandler m_handler;
    std::thread m_thread;
    DWORD m_threadId = 0;
    HWND m_lastWindow = nullptr;
    bool m_lastFullScreen = false;
};

thread_local ForegroundThread* ForegroundThread::s_current = nullptr;

// A one-shot wait on the process handle in the system's thread pool.
class ProcessExitWatch final : public ForegroundSource::Watch {
public:
    // The exit callback runs on a thread-pool thread when the process ends, or at once inside the
    // constructor if the process cannot be opened or the wait cannot be registered.
    ProcessExitWatch(DWORD processId, std::function<void()> onExit) : m_onExit(std::move(onExit)) {
        m_process.reset(OpenProcess(SYNCHRONIZE, FALSE, processId));
        if (!m_process || !RegisterWaitForSingleObject(&m_wait, m_process.get(), onSignal, this, INFINITE,
                                                       WT_EXECUTEONLYONCE)) {
            m_wait = nullptr;
            m_onExit();  // gone already, or never to be seen: treat it as ended
        }
    }
    ~ProcessExitWatch() override {
        if (m_wait)
            UnregisterWaitEx(m_wait, INVALID_HANDLE_VALUE);  // waits for a running callback
    }

private:
    static void CALLBACK onSignal(void* context, BOOLEAN) {
        static_cast<ProcessExitWatch*>(context)->m_onExit();
    }

    std::function<void()> m_onExit;
    UniqueHandle m_process;
    HANDLE m_wait = nullptr;
};

class Win32ForegroundSource final : public ForegroundSource {
public:
    std::unique_ptr<Watch> watchForeground(ForegroundHandler handler) override {
        return std::make_unique<ForegroundThread>(std::move(handler));
    }
    std::unique_ptr<Watch> watchProcessExit(uint32_t processId, std::function<void()> onExit) override {
        return std::make_unique<ProcessExitWatch>(processId, std::move(onExit));
    }
    bool inputHeld() override {
        for (int vk = 1; vk < 0xFF; ++vk)
            if (namesHeldInput(vk) && (GetAsyncKeyState(vk) & 0x8000))
                return true;
        return false;
    }
};

}  // namespace

ForegroundSource& systemForegroundSource() {
    static Win32ForegroundSource source;
    return source;
}

}  // namespace platform
