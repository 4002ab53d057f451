// Starts the real Talvoran.exe beside this test, finds its main window, closes it and checks
// that the program ends cleanly.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/win32/UniqueOwner.h"

namespace {

// A started program; if the test leaves early, the program is ended rather than left behind.
class StartedProgram {
public:
    // Takes over both handles from CreateProcessW, so they close when this object is destroyed.
    // The thread handle is kept only so that it gets closed. The process id is stored because the
    // window searches compare it with the owner that GetWindowThreadProcessId reports.
    explicit StartedProgram(const PROCESS_INFORMATION& info)
        : m_process(info.hProcess), m_thread(info.hThread), m_id(info.dwProcessId) {}
    // A zero-timeout wait tells whether the process still runs. Only then is it ended with code 99
    // and waited on for up to five seconds. The UniqueHandle members are destroyed after this
    // body, so they close the handles of a process that has already ended.
    ~StartedProgram() {
        if (WaitForSingleObject(m_process.get(), 0) == WAIT_TIMEOUT) {
            TerminateProcess(m_process.get(), 99);
            WaitForSingleObject(m_process.get(), 5000);
        }
    }
    // Borrowed handle: the caller must not close it, because m_process still owns it.
    HANDLE process() const { return m_process.get(); }
    DWORD id() const { return m_id; }

private:
    platform::UniqueHandle m_process;
    platform::UniqueHandle m_thread;
    DWORD m_id;
};

// Builds the full path of Talvoran.exe in the folder of the running test executable. Returns an
// empty string when the module's file name cannot be read.
std::wstring programBesideThisTest() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // When the path does not fit, GetModuleFileNameW truncates it and returns the buffer size.
        // So a length equal to the size means the call is retried with a doubled buffer: 260, then
        // 520, and so on.
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        // A length strictly below the size means the whole path and its terminator fit.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    // Keeps everything up to and including the last slash or backslash, so "C:\t\app.exe" becomes
    // "C:\t\". If neither is found, npos + 1 wraps to 0 and the folder part becomes empty.
    path.resize(path.find_last_of(L"\\/") + 1);
    return path + L"Talvoran.exe";
}

// Carries the wanted process id into the EnumWindows callback and the match back out. found stays
// null when no window matches.
struct WindowSearch {
    DWORD processId;
    HWND found;
};

// EnumWindows callback: returning FALSE stops the enumeration at the first match, and TRUE
// continues it. A class name longer than 63 characters is truncated by GetClassNameW, so it can
// never equal "Talvoran".
BOOL CALLBACK matchTopLevelWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    // The class comparison ignores case. Hidden windows are skipped, so a window that exists but
    // is not yet shown does not count.
    if (owner == search->processId && lstrcmpiW(className, L"Talvoran") == 0 && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Waits for the program's visible top-level window of class "Talvoran", or gives up.
HWND waitForMainWindow(const StartedProgram& program, std::chrono::milliseconds limit) {
    // steady_clock is used so that a change of the wall clock cannot shorten or stretch the limit.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        // Each pass starts a new search, since the previous pass ended with found still null.
        WindowSearch search{program.id(), nullptr};
        EnumWindows(matchTopLevelWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            return search.found;
        }
        // The 50 ms wait on the process handle doubles as the poll delay. It returns early if the
        // process ends (or the wait fails), so a program that dies at start fails the test at once
        // instead of using up the whole limit.
        if (WaitForSingleObject(program.process(), 50) != WAIT_TIMEOUT) {
            return nullptr;  // the program ended before showing its window
        }
    }
    return nullptr;
}

// Reads at most 255 characters plus the terminator, so a longer title comes back truncated. A
// failed read leaves the zeroed buffer, which gives an empty string.
std::wstring windowTitle(HWND window) {
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    return title;
}

// Starts Talvoran.exe (or another program beside the test); null when it cannot.
std::unique_ptr<StartedProgram> startProgram(const std::wstring& name = L"Talvoran.exe") {
    // Swaps the trailing "Talvoran.exe" of the computed path for name. For example,
    // "C:\t\Talvoran.exe" with "crash_dump_probe.exe" gives "C:\t\crash_dump_probe.exe".
    std::wstring program = programBesideThisTest();
    program.replace(program.size() - std::wstring(L"Talvoran.exe").size(), std::wstring::npos, name);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    // CreateProcessW may write into the command-line buffer, so it gets a mutable std::wstring.
    // The quotes keep a path with spaces together as one argument.
    std::wstring commandLine = L"\"" + program + L"\"";
    // The full path is passed as the application name, so the program is not looked up through a
    // search. Handles are not inherited.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info))
        return nullptr;
    // The StartedProgram takes ownership of both handles in info from here on.
    return std::make_unique<StartedProgram>(info);
}

// Returns the exit code, or STILL_ACTIVE when the process has not ended in time or the wait
// failed. GetExitCodeProcess also reports STILL_ACTIVE for a running process, so callers compare
// against it to mean "still running".
DWORD waitForExit(const StartedProgram& program, DWORD milliseconds) {
    if (WaitForSingleObject(program.process(), milliseconds) != WAIT_OBJECT_0)
        return STILL_ACTIVE;
    DWORD exitCode = 0;
    GetExitCodeProcess(program.process(), &exitCode);
    return exitCode;
}

// The program's top-level windows of a class, visible or not.
bool hasWindowOfClass(DWORD processId, const wchar_t* className) {
    // This local struct carries the inputs and the result through the LPARAM. The lambda captures
    // nothing, so it converts to the plain function pointer that EnumWindows takes.
    struct Search {
        DWORD processId;
        const wchar_t* className;
        bool found;
    } search{processId, className, false};
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (owner == s->processId && lstrcmpiW(name, s->className) == 0)
                s->found = true;
            // Stops the enumeration at the first match. Visibility is not checked here, unlike in
            // matchTopLevelWindow.
            return !s->found;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// GetTempPathW ends the path with a backslash, so callers append file names directly. On failure
// the buffer stays zeroed and the result is empty.
std::wstring temporaryFolder() {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return folder;
}

TEST(ProgramStart, ShowsMainWindowAndExitsCleanlyWhenClosed) {
    std::wstring program = programBesideThisTest();
    // Checking that the file exists first separates a missing executable from a failed start.
    ASSERT_NE(GetFileAttributesW(program.c_str()), INVALID_FILE_ATTRIBUTES)
        << "Talvoran.exe is not beside the test";

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    std::wstring commandLine = L"\"" + program + L"\"";
    // This test starts the program itself rather than through startProgram, so that a failed start
    // can report GetLastError.
    ASSERT_TRUE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &info))
        << "could not start Talvoran.exe, error " << GetLastError();
    // From here on, any ASSERT that leaves early lets the destructor end the program.
    StartedProgram started(info);

    HWND window = waitForMainWindow(started, std::chrono::seconds(20));
    ASSERT_NE(window, nullptr) << "no visible top-level window of class \"Talvoran\" appeared";
    // Another process finds the main window by its class name alone, as a second start would.
    EXPECT_NE(FindWindowW(L"TALVORAN", nullptr), nullptr);
    EXPECT_EQ(windowTitle(window), L"Talvoran");

    RECT frame{};
    ASSERT_TRUE(GetWindowRect(window, &frame));
    // GetWindowRect gives the outer frame in screen pixels, borders and caption included.
    EXPECT_EQ(frame.right - frame.left, 1310);
    EXPECT_EQ(frame.bottom - frame.top, 749);

    // Posting rather than sending keeps the test from blocking inside the program's close
    // handling. The wait below bounds how long the shutdown may take.
    ASSERT_TRUE(PostMessageW(window, WM_CLOSE, 0, 0));
    ASSERT_EQ(WaitForSingleObject(started.process(), 20000), WAIT_OBJECT_0)
        << "the program did not end after WM_CLOSE";
    DWORD exitCode = 0;
    ASSERT_TRUE(GetExitCodeProcess(started.process(), &exitCode));
    // Code 0 rules out a crash code and the forced code 99.
    EXPECT_EQ(exitCode, 0u);
}

}  // namespace

namespace {

TEST(ProgramStart, CreatesTheMacroFolderAndClosesTheProgressWindowAfterReading) {
    auto program = startProgram();
    ASSERT_NE(program, nullptr);
    HWND window = waitForMainWindow(*program, std::chrono::seconds(20));
    ASSERT_NE(window, nullptr);
    // The macro folder: the temporary folder without its last five characters.
    std::wstring temp = temporaryFolder();
    // For example, "C:\T\Temp\" loses "Temp\" to give "C:\T\", so the folder checked is
    // "C:\T\Corvane_MacroBin".
    std::wstring macroFolder = temp.substr(0, temp.size() - 5) + L"Corvane_MacroBin";
    DWORD attributes = GetFileAttributesW(macroFolder.c_str());
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    // This check is needed together with the one above. INVALID_FILE_ATTRIBUTES has every bit set,
    // so the directory bit alone would also pass for a missing folder.
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    bool progressGone = false;
    // Up to 200 polls, 50 ms apart, wait about ten seconds for the progress window to go away.
    for (int i = 0; i < 200 && !progressGone; ++i) {
        // Hidden windows count too, so a progress window that was hidden but not destroyed still
        // fails the test.
        progressGone = !hasWindowOfClass(program->id(), L"ReadProgress");
        if (!progressGone)
            Sleep(50);
    }
    EXPECT_TRUE(progressGone) << "the progress window of the read at start never closed";
    PostMessageW(window, WM_CLOSE, 0, 0);
    // A timeout gives STILL_ACTIVE, which fails the comparison with 0.
    EXPECT_EQ(waitForExit(*program, 20000), 0u);
}

TEST(ProgramStart, SecondStartEndsAtOnceAndLeavesTheFirstWindow) {
    auto first = startProgram();
    ASSERT_NE(first, nullptr);
    HWND window = waitForMainWindow(*first, std::chrono::seconds(20));
    ASSERT_NE(window, nullptr);
    auto second = startProgram();
    ASSERT_NE(second, nullptr);
    // The second instance must end on its own. If it is still running after 20 s, the result is
    // STILL_ACTIVE and the check fails.
    EXPECT_EQ(waitForExit(*second, 20000), 0u) << "the second start must end quietly with code 0";
    EXPECT_TRUE(IsWindow(window));
    // With a zero timeout, STILL_ACTIVE means the first process is running right now.
    EXPECT_EQ(waitForExit(*first, 0), static_cast<DWORD>(STILL_ACTIVE)) << "the first program keeps running";
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(waitForExit(*first, 20000), 0u);
}

TEST(ProgramStart, CaptionDoubleClickDoesNotMaximise) {
    auto program = startProgram();
    ASSERT_NE(program, nullptr);
    HWND window = waitForMainWindow(*program, std::chrono::seconds(20));
    ASSERT_NE(window, nullptr);
    RECT before{};
    GetWindowRect(window, &before);
    // SendMessageW is synchronous, so the window has handled the double-click before IsZoomed is
    // asked. MAKELPARAM packs a screen point 300 pixels right of and 10 below the frame's top-left
    // corner, with HTCAPTION as the hit-test value.
    SendMessageW(window, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(before.left + 300, before.top + 10));
    EXPECT_FALSE(IsZoomed(window));
    RECT after{};
    GetWindowRect(window, &after);
    // Only the width is compared; a maximise would change it.
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(waitForExit(*program, 20000), 0u);
}

// A device call that never returns (the M72 simulator hangs its open) holds the start-up
// read; closing still ends the program within five seconds: the M72 session gets its drain
// limit, then its device thread is abandoned and the process ends without waiting for it.
TEST(ProgramStart, ADeviceCallThatNeverReturnsDoesNotKeepTheProgramFromEnding) {
    const std::wstring state = temporaryFolder() + L"talvoran-hung-call";
    CreateDirectoryW(state.c_str(), nullptr);
    const std::wstring control = state + L"\\Corvane_M72.control";
    const char text[] = "present=1\nlatency_ms=2\nhang_export=InitMCUDevice_M72\n";
    // CREATE_ALWAYS replaces a control file left over from an earlier run.
    HANDLE file = CreateFileW(control.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    // sizeof text - 1 leaves out the string's terminating zero, so the file holds only the three
    // text lines.
    WriteFile(file, text, sizeof text - 1, &written, nullptr);
    CloseHandle(file);
    // A child takes its environment when CreateProcessW runs. So the variable is set just before
    // the start and cleared right after, and later tests in this process do not see it.
    SetEnvironmentVariableW(L"TALVORAN_SIM_STATE", state.c_str());
    auto program = startProgram();
    SetEnvironmentVariableW(L"TALVORAN_SIM_STATE", nullptr);
    ASSERT_NE(program, nullptr);
    HWND window = waitForMainWindow(*program, std::chrono::seconds(20));
    ASSERT_NE(window, nullptr);
    Sleep(1000);  // the start-up read is inside the hung call by now
    // Confirms that the program is alive and held before the close is posted.
    EXPECT_EQ(waitForExit(*program, 0), static_cast<DWORD>(STILL_ACTIVE));
    // Timed from before the post, so the measured span includes delivery of the message as well as
    // the shutdown.
    const auto closing = std::chrono::steady_clock::now();
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_NE(waitForExit(*program, 5000), static_cast<DWORD>(STILL_ACTIVE))
        << "the program did not end within 5 s of closing";
    EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::seconds(5));
    DeleteFileW(control.c_str());
    RemoveDirectoryW(state.c_str());
}

TEST(CrashDump, AnUnhandledCrashWritesTheDumpIntoTheTemporaryFolder) {
    std::wstring dump = temporaryFolder() + L"Corvane_M41.dmp";
    // Removes any dump from an earlier run, so a file found later can only come from this probe.
    DeleteFileW(dump.c_str());
    auto probe = startProgram(L"crash_dump_probe.exe");
    ASSERT_NE(probe, nullptr) << "crash_dump_probe.exe is not beside the test";
    // The 60-second limit leaves room for the dump to be written before the process ends.
    DWORD code = waitForExit(*probe, 60000);
    EXPECT_NE(code, static_cast<DWORD>(STILL_ACTIVE)) << "the crashing program did not end";
    // The probe crashes on purpose, so an exit code of 0 would mean it ended normally instead.
    EXPECT_NE(code, 0u);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(dump.c_str(), GetFileExInfoStandard, &data)) << "no Corvane_M41.dmp";
    // Only the low 32 bits of the file size are checked.
    EXPECT_GT(data.nFileSizeLow, 0u);
    // A minidump starts with the signature "MDMP".
    HANDLE file =
        CreateFileW(dump.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char signature[4] = {};
    DWORD read = 0;
    // The byte count read is not checked. A file shorter than four bytes leaves zeros in
    // signature, and the comparison then fails.
    ReadFile(file, signature, 4, &read, nullptr);
    CloseHandle(file);
    EXPECT_EQ(std::string(signature, 4), "MDMP");
    DeleteFileW(dump.c_str());
}

}  // namespace
