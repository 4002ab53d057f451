// Starts the real Talvoran.exe beside this test, finds its main window, closes it and checks
// that the program ends cleanly.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// Owns a kernel handle; closes it when it goes out of scope.
class KernelHandle {
public:
    explicit KernelHandle(HANDLE handle = nullptr) : m_handle(handle) {}
    ~KernelHandle() {
        if (m_handle) {
            CloseHandle(m_handle);
        }
    }
    KernelHandle(const KernelHandle&) = delete;
    KernelHandle& operator=(const KernelHandle&) = delete;
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

// A started program; if the test leaves early, the program is ended rather than left behind.
class StartedProgram {
public:
    explicit StartedProgram(const PROCESS_INFORMATION& info)
        : m_process(info.hProcess), m_thread(info.hThread), m_id(info.dwProcessId) {}
    ~StartedProgram() {
        if (WaitForSingleObject(m_process.get(), 0) == WAIT_TIMEOUT) {
            TerminateProcess(m_process.get(), 99);
            WaitForSingleObject(m_process.get(), 5000);
        }
    }
    HANDLE process() const { return m_process.get(); }
    DWORD id() const { return m_id; }

private:
    KernelHandle m_process;
    KernelHandle m_thread;
    DWORD m_id;
};

std::wstring programBesideThisTest() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    path.resize(path.find_last_of(L"\\/") + 1);
    return path + L"Talvoran.exe";
}

struct WindowSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK matchTopLevelWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (owner == search->processId && lstrcmpiW(className, L"Talvoran") == 0 && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Waits for the program's visible top-level window of class "Talvoran", or gives up.
HWND waitForMainWindow(const StartedProgram& program, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        WindowSearch search{program.id(), nullptr};
        EnumWindows(matchTopLevelWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            return search.found;
        }
        if (WaitForSingleObject(program.process(), 50) != WAIT_TIMEOUT) {
            return nullptr;  // the program ended before showing its window
        }
    }
    return nullptr;
}

std::wstring windowTitle(HWND window) {
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    return title;
}

TEST(ProgramStart, ShowsMainWindowAndExitsCleanlyWhenClosed) {
    std::wstring program = programBesideThisTest();
    ASSERT_NE(GetFileAttributesW(program.c_str()), INVALID_FILE_ATTRIBUTES)
        << "Talvoran.exe is not beside the test";

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    std::wstring commandLine = L"\"" + program + L"\"";
    ASSERT_TRUE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &info))
        << "could not start Talvoran.exe, error " << GetLastError();
    StartedProgram started(info);

    HWND window = waitForMainWindow(started, std::chrono::seconds(20));
    ASSERT_NE(window, nullptr) << "no visible top-level window of class \"Talvoran\" appeared";
    // Another process finds the main window by its class name alone, as a second start would.
    EXPECT_NE(FindWindowW(L"TALVORAN", nullptr), nullptr);
    EXPECT_EQ(windowTitle(window), L"Talvoran");

    RECT frame{};
    ASSERT_TRUE(GetWindowRect(window, &frame));
    EXPECT_EQ(frame.right - frame.left, 1310);
    EXPECT_EQ(frame.bottom - frame.top, 749);

    ASSERT_TRUE(PostMessageW(window, WM_CLOSE, 0, 0));
    ASSERT_EQ(WaitForSingleObject(started.process(), 20000), WAIT_OBJECT_0)
        << "the program did not end after WM_CLOSE";
    DWORD exitCode = 0;
    ASSERT_TRUE(GetExitCodeProcess(started.process(), &exitCode));
    EXPECT_EQ(exitCode, 0u);
}

}  // namespace
