// The real program under Wine with the simulators: the tray menu opens through the icon's
// callback message. (Switching after the application in front, and what survives a restart,
// are journeys in tests/e2e/journeys_restart.py.)
#include <windows.h>
// The shell after windows.h.
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/win32/a11y/A11yClient.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kMsgTrayIcon = 3001;   // the main window's tray callback message
constexpr int kM72KeyModeOffset = 8;  // in the simulator's M72 image

fs::path besideThisTest(const wchar_t* file) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return fs::path(path).parent_path() / file;
}

// A started process, ended if the test leaves it running.
class Process {
public:
    Process(const fs::path& exe, const std::wstring& args) {
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        std::wstring line = L"\"" + exe.wstring() + L"\" " + args;
        m_started = CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &m_info) != FALSE;
    }
    ~Process() {
        if (!m_started)
            return;
        if (WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(m_info.hProcess, 99);
            WaitForSingleObject(m_info.hProcess, 5000);
        }
        CloseHandle(m_info.hThread);
        CloseHandle(m_info.hProcess);
    }
    bool started() const { return m_started; }
    DWORD id() const { return m_info.dwProcessId; }
    bool ended(DWORD ms) { return WaitForSingleObject(m_info.hProcess, ms) == WAIT_OBJECT_0; }

private:
    PROCESS_INFORMATION m_info{};
    bool m_started = false;
};

bool waitUntil(const std::function<bool()>& done, DWORD ms) {
    for (DWORD waited = 0; waited < ms; waited += 50) {
        if (done())
            return true;
        Sleep(50);
    }
    return done();
}

// The pop-up menu window the process shows now; Wine keeps hidden menu windows around in
// other processes, so the class alone is not enough.
HWND visibleMenuOf(DWORD processId) {
    struct Search {
        DWORD processId;
        HWND found;
    } search{processId, nullptr};
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(context);
            wchar_t className[16] = {};
            GetClassNameW(window, className, 16);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s.processId && IsWindowVisible(window) && lstrcmpW(className, L"#32768") == 0) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

fs::path preferencesFile() {
    PWSTR roaming = nullptr;
    fs::path path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming)))
        path = fs::path(roaming) / L"Talvoran" / L"Talvoran.ini";
    CoTaskMemFree(roaming);
    return path;
}

class ProfileSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        m_state = fs::path(temp) / (L"talvoran-switch-" + std::to_wstring(GetCurrentProcessId()));
        fs::create_directories(m_state);
        // The program and its simulators inherit this: a private simulated device set.
        SetEnvironmentVariableW(L"TALVORAN_SIM_STATE", m_state.c_str());
        m_preferences = preferencesFile();
        ASSERT_FALSE(m_preferences.empty());
        fs::create_directories(m_preferences.parent_path());
        for (const wchar_t* suffix : {L"", L".bak"}) {
            fs::path file = m_preferences;
            file += suffix;
            std::error_code error;
            if (fs::exists(file, error))
                fs::rename(file, fs::path(file) += L".test-saved", error);
        }
    }
    void TearDown() override {
        stopProgram();
        for (const wchar_t* suffix : {L"", L".bak"}) {
            fs::path file = m_preferences;
            file += suffix;
            std::error_code error;
            fs::remove(file, error);
            fs::path saved = file;
            saved += L".test-saved";
            if (fs::exists(saved, error))
                fs::rename(saved, file, error);
        }
        std::error_code error;
        fs::remove_all(m_state, error);
        SetEnvironmentVariableW(L"TALVORAN_SIM_STATE", nullptr);
        CoUninitialize();
    }

    void startProgram() {
        m_program = std::make_unique<Process>(besideThisTest(L"Talvoran.exe"), L"");
        ASSERT_TRUE(m_program->started());
        m_window = a11y::FindWindowOfClass("Talvoran", 15000);
        ASSERT_NE(m_window, nullptr) << "the main window did not appear";
        // The read-all has run once the simulated M72 keeps its image.
        ASSERT_TRUE(waitUntil([&] { return m72KeyMode() >= 0; }, 15000)) << "the M72 was never read";
        Sleep(1000);
    }
    void stopProgram() {
        if (m_window && IsWindow(m_window))
            PostMessageW(m_window, WM_CLOSE, 0, 0);
        if (m_program) {
            EXPECT_TRUE(m_program->ended(10000)) << "the program did not end";
        }
        m_program.reset();
        m_window = nullptr;
    }

    int m72KeyMode() const {
        std::ifstream in(m_state / L"Corvane_M72.image", std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        return bytes.size() > kM72KeyModeOffset ? static_cast<unsigned char>(bytes[kM72KeyModeOffset]) : -1;
    }

    fs::path m_state;
    fs::path m_preferences;
    std::unique_ptr<Process> m_program;
    HWND m_window = nullptr;
};

TEST_F(ProfileSwitchTest, TheTrayMenuOpensThroughTheIconsCallback) {
    startProgram();
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof(icon);
    icon.hWnd = m_window;
    icon.uID = 1;
    EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &icon)) << "the program has no icon in the notification area";

    PostMessageW(m_window, kMsgTrayIcon, 0, WM_RBUTTONUP);
    HWND menuWindow = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menuWindow = visibleMenuOf(m_program->id())) != nullptr; }, 5000))
        << "the icon's right click opened no menu";
    // Another process cannot read a menu's items under Wine (its menu handles are local to
    // the process that made them): the items are checked natively, and seen on screenshots.
    EXPECT_TRUE(IsWindowVisible(menuWindow));
    RECT shown{};
    GetWindowRect(menuWindow, &shown);
    EXPECT_GT(shown.bottom - shown.top, 100) << "the menu is too small to hold the devices and its commands";
    if (const char* wait = getenv("TALVORAN_KEEP_MENU_MS"))  // time for a screenshot by hand
        Sleep(static_cast<DWORD>(atoi(wait)));
    PostMessageW(menuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(m_window, WM_CANCELMODE, 0, 0);
    EXPECT_TRUE(waitUntil([&] { return visibleMenuOf(m_program->id()) == nullptr; }, 3000))
        << "the menu stayed open";
}

}  // namespace
