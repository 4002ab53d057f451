// The real program seen through its accessibility tree from another process: the language
// options, a language switch by default action, and the command-line client.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "tests/win32/a11y/A11yClient.h"

namespace {

// Builds the path of a file in the directory of the running test executable by cutting the module
// path after its last slash or backslash.
std::wstring BesideThisTest(const wchar_t* file) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path);
    return dir.substr(0, dir.find_last_of(L"\\/") + 1) + file;
}

// A started process, ended if the test leaves it running.
class Process {
public:
    // Starts exe with a command line that quotes exe. When out is given, it becomes stdout and
    // stderr, and handle inheritance is turned on so the child can use it.
    Process(const std::wstring& exe, const std::wstring& args, HANDLE out = nullptr) {
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        if (out) {
            startup.dwFlags = STARTF_USESTDHANDLES;
            startup.hStdOutput = out;
            startup.hStdError = out;
        }
        std::wstring line = L"\"" + exe + L"\" " + args;
        m_started = CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, out != nullptr, 0, nullptr,
                                   nullptr, &startup, &m_info) != FALSE;
    }
    // A process still running at destruction is terminated with exit code 99 and waited for up to
    // 5 seconds before its handles are closed.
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
    // Returns the exit code when the process ends within ms, else STILL_ACTIVE, which callers
    // treat as "not ended".
    DWORD Wait(DWORD ms) {
        DWORD code = STILL_ACTIVE;
        if (WaitForSingleObject(m_info.hProcess, ms) == WAIT_OBJECT_0)
            GetExitCodeProcess(m_info.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION m_info{};
    bool m_started = false;
};

// Runs the command-line client; returns its exit code and what it printed.
std::pair<DWORD, std::string> RunClient(const std::wstring& args) {
    // inherit makes both pipe ends inheritable. The read end is then made non-inheritable, so only
    // the write end passes to the client.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &inherit, 0))
        return {~0u, {}};
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    Process client(BesideThisTest(L"talvoran_a11y.exe"), args, write);
    // The parent's copy of the write end is closed right after the start, so ReadFile reports the
    // end of output once the client exits and its own copy closes.
    CloseHandle(write);
    std::string output;
    char buffer[4096];
    DWORD got = 0;
    // Reading to the end of the pipe before waiting keeps the client from blocking on a full pipe.
    while (ReadFile(read, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        output.append(buffer, got);
    CloseHandle(read);
    return {client.Wait(10000), output};
}

class A11yTest : public ::testing::Test {
protected:
    void SetUp() override {
        // MSAA calls from this thread need COM to be initialized, and TearDown uninitializes it.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        program = std::make_unique<Process>(BesideThisTest(L"Talvoran.exe"), L"");
        ASSERT_TRUE(program->started());
        // The main window gets up to 15 seconds to appear and become visible.
        hwnd = a11y::FindWindowOfClass("Talvoran", 15000);
        ASSERT_NE(hwnd, nullptr) << "the main window did not appear";
    }
    void TearDown() override {
        if (hwnd && IsWindow(hwnd))
            PostMessageW(hwnd, WM_CLOSE, 0, 0);
        if (program) {
            EXPECT_NE(program->Wait(10000), STILL_ACTIVE) << "the program did not end";
        }
        CoUninitialize();
    }
    // Walks the tree until `done` holds for it (a switch runs after the call returns).
    std::vector<a11y::Element> WalkUntil(const std::function<bool(const std::vector<a11y::Element>&)>& done) {
        std::vector<a11y::Element> elements;
        // Makes up to 100 walks 50 ms apart, about 5 seconds in all. On timeout the last walk is
        // returned, and the caller's expectations report the failure.
        for (int i = 0; i < 100; ++i) {
            elements = a11y::Walk(hwnd);
            if (done(elements))
                break;
            MSG msg;
            // Pending messages of this thread are dispatched between walks.
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
            Sleep(50);
        }
        return elements;
    }
    // True when the element found by this key exists and reports the checked state.
    static bool Checked(const std::vector<a11y::Element>& elements, const char* name) {
        const a11y::Element* e = a11y::Find(elements, name);
        return e && (e->states & STATE_SYSTEM_CHECKED);
    }

    std::unique_ptr<Process> program;
    HWND hwnd = nullptr;
};

TEST_F(A11yTest, LanguageOptionsAreRadioButtonsAndRussianByDefaultActionSwitchesTheNames) {
    // Waiting until English is checked means the window has built its options before they are
    // counted.
    auto english = WalkUntil([](const auto& e) { return Checked(e, "language_1"); });
    std::vector<const a11y::Element*> options;
    for (const a11y::Element& e : english)
        if (e.help.rfind("language_", 0) == 0 && e.help != "language_combo")
            options.push_back(&e);
    ASSERT_EQ(options.size(), 15u) << "one option per language";
    int checked = 0;
    for (const a11y::Element* e : options) {
        EXPECT_EQ(e->roleText, "radio button") << e->help;
        EXPECT_NE(e->states & STATE_SYSTEM_FOCUSABLE, 0) << e->help;
        EXPECT_GT(e->rect.right - e->rect.left, 0) << e->help << " has a place on the screen";
        checked += (e->states & STATE_SYSTEM_CHECKED) != 0;
    }
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(Checked(english, "language_1")) << "the program starts in English";
    EXPECT_EQ(a11y::Find(english, "language_10")->name, "Russian");
    EXPECT_EQ(a11y::Find(english, "language_11")->name, "简体中文");
    EXPECT_EQ(a11y::Find(english, "closebtn")->name, "Close")
        << "a button without text is named by its tooltip";
    EXPECT_EQ(a11y::Find(english, "device_combo")->roleText, "combo box");
    EXPECT_EQ(a11y::Find(english, "device_combo")->name, "Device") << "named by the label before it";

    // "Russian" is no help string, so Find falls to its name pass and returns the first element
    // with that name in walk order, the combo's list item. The role argument on the next line
    // narrows it to the radio button.
    EXPECT_EQ(a11y::Find(english, "Russian")->roleText, "list item")
        << "the language combo's item comes first";
    const a11y::Element* russian = a11y::Find(english, "Russian", "radio button");  // by accessible name
    ASSERT_NE(russian, nullptr);
    EXPECT_EQ(russian->defaultAction, "Check");
    ASSERT_TRUE(a11y::DoDefaultAction(*russian));
    // The switch happens after the default action returns, so the test walks again until
    // language_10 is checked.
    auto switched = WalkUntil([](const auto& e) { return Checked(e, "language_10"); });
    EXPECT_TRUE(Checked(switched, "language_10"));
    EXPECT_FALSE(Checked(switched, "language_1"));
    EXPECT_EQ(a11y::Find(switched, "closebtn")->name, "Закрыть");
    EXPECT_EQ(a11y::Find(switched, "device_combo")->name, "Устройство");

    // Back to English, so the next start is as this one was.
    ASSERT_TRUE(a11y::DoDefaultAction(*a11y::Find(switched, "language_1")));
    auto back = WalkUntil([](const auto& e) { return Checked(e, "language_1"); });
    EXPECT_EQ(a11y::Find(back, "closebtn")->name, "Close");
}

TEST_F(A11yTest, CommandLineClientPrintsAControlItsRectangleAndReportsWhatIsMissing) {
    // Covers the describe line, --rect and --tree output, and the exit codes: 2 for an unknown
    // control, 1 for an absent window class and 4 for a missing --class.
    auto [code, line] = RunClient(L"--class Talvoran --name language_10");
    EXPECT_EQ(code, 0u);
    EXPECT_NE(line.find("role=\"radio button\" name=\"Russian\""), std::string::npos) << line;
    EXPECT_NE(line.find("help=\"language_10\""), std::string::npos) << line;

    auto [rectCode, rect] = RunClient(L"--class Talvoran --name language_10 --rect");
    EXPECT_EQ(rectCode, 0u);
    long left = 0, top = 0, width = 0, height = 0;
    // --rect prints "left top width height", and the rectangle must lie within GetWindowRect of
    // the main window.
    ASSERT_EQ(sscanf(rect.c_str(), "%ld %ld %ld %ld", &left, &top, &width, &height), 4) << rect;
    RECT window{};
    GetWindowRect(hwnd, &window);
    EXPECT_TRUE(left >= window.left && top >= window.top && left + width <= window.right &&
                top + height <= window.bottom)
        << rect << " lies inside the window on the screen";
    EXPECT_GT(width, 0);

    auto [treeCode, tree] = RunClient(L"--class Talvoran --name device_combo --tree");
    EXPECT_EQ(treeCode, 0u);
    // The output has one line per element: the combo plus six items gives seven newlines, with the
    // items indented two spaces deeper.
    EXPECT_EQ(std::count(tree.begin(), tree.end(), '\n'), 7) << "the combo and its six items:\n" << tree;
    EXPECT_NE(tree.find("  role=\"list item\" name=\"M72\""), std::string::npos) << tree;
    EXPECT_EQ(RunClient(L"--class Talvoran --name no_such_control").first, 2u);
    // --wait 100 keeps the failed window search short instead of the default 3000 ms.
    EXPECT_EQ(RunClient(L"--class NoSuchWindowClass --wait 100").first, 1u);
    EXPECT_EQ(RunClient(L"--rect").first, 4u);
    // The role argument picks the radio button over the earlier list item with the same name.
    auto [roleCode, option] = RunClient(L"--class Talvoran --name Russian --role \"radio button\"");
    EXPECT_EQ(roleCode, 0u);
    EXPECT_NE(option.find("help=\"language_10\""), std::string::npos) << option;
}

}  // namespace
