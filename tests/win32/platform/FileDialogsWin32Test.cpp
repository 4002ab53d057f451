// The open and save dialogs of the file dialog service, shown for real: a helper thread finds
// the dialog window, reads its title and answers it as a user would.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/FileDialogs.h"
#include "platform/Paths.h"

namespace {

using platform::FileDialogRequest;

HWND waitForDialog() {
    for (int i = 0; i < 200; ++i) {
        HWND dialog = FindWindowW(L"#32770", nullptr);
        if (dialog && IsWindowVisible(dialog))
            return dialog;
        Sleep(25);
    }
    return nullptr;
}

std::wstring titleOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// Answers the next dialog: types `fileName` into its name field (when given) and presses OK,
// or presses Cancel. Records the dialog's title.
struct DialogAnswerer {
    std::wstring fileName;
    std::wstring seenTitle;
    std::atomic<bool> found{false};
    std::thread thread;

    void start() {
        thread = std::thread([this] {
            HWND dialog = waitForDialog();
            if (!dialog)
                return;
            found = true;
            seenTitle = titleOf(dialog);
            if (fileName.empty()) {
                PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            // The name field is a combo box (Explorer style, cmb13) or an edit (edt1).
            SetDlgItemTextW(dialog, 0x47c, fileName.c_str());
            SetDlgItemTextW(dialog, 0x480, fileName.c_str());
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
    }
    void join() { thread.join(); }
};

// The dialogs change the process's current folder to the chosen one (as they always have):
// tests go back so that the folders they made can be removed.
struct KeepCurrentFolder {
    std::filesystem::path saved = std::filesystem::current_path();
    ~KeepCurrentFolder() { std::filesystem::current_path(saved); }
};

TEST(FileDialogsWin32, CancelGivesAnEmptyPathAndTheDialogCarriesItsTitle) {
    KeepCurrentFolder keep;
    for (auto kind : {FileDialogRequest::Kind::Open, FileDialogRequest::Kind::Save}) {
        DialogAnswerer answerer;
        answerer.start();
        const auto path = platform::systemFileDialogs().ask(platform::macroFileDialog(kind));
        answerer.join();
        ASSERT_TRUE(answerer.found) << "no dialog window appeared";
        EXPECT_TRUE(path.empty()) << "a cancelled dialog must choose nothing";
        EXPECT_EQ(answerer.seenTitle, L"Please Seleted File");
    }
}

// The system adds the selected filter's extension to a bare name ("choice" -> "choice.hex");
// the default extension only serves filters without one.
TEST(FileDialogsWin32, SaveDialogAddsTheFilterExtensionToABareName) {
    KeepCurrentFolder keep;
    const auto folder = platform::temporaryFolderPath() / L"talvoran-dialog-save";
    // The dialog may start in this folder (it remembers the last one): empty it, keep it.
    std::error_code ignored;
    std::filesystem::remove(folder / L"choice.hex", ignored);
    std::filesystem::create_directories(folder);
    DialogAnswerer answerer;
    answerer.fileName = (folder / L"choice").wstring();
    answerer.start();
    const auto path =
        platform::systemFileDialogs().ask(platform::macroFileDialog(FileDialogRequest::Kind::Save));
    answerer.join();
    ASSERT_TRUE(answerer.found);
    EXPECT_EQ(path.filename().wstring(), L"choice.hex");
    EXPECT_TRUE(std::filesystem::equivalent(path.parent_path(), folder)) << path.string();
}

TEST(FileDialogsWin32, OpenDialogReturnsAnExistingFile) {
    KeepCurrentFolder keep;
    const auto folder = platform::temporaryFolderPath() / L"talvoran-dialog-open";
    std::filesystem::create_directories(folder);
    const auto file = folder / L"group.hex";
    {
        FILE* f = _wfopen(file.c_str(), L"wb");
        ASSERT_TRUE(f);
        fputc(0, f);
        fclose(f);
    }
    DialogAnswerer answerer;
    answerer.fileName = file.wstring();
    answerer.start();
    const auto path =
        platform::systemFileDialogs().ask(platform::configurationFileDialog(FileDialogRequest::Kind::Open));
    answerer.join();
    ASSERT_TRUE(answerer.found);
    EXPECT_TRUE(std::filesystem::equivalent(path, file)) << path.string();
}

// The process's dialog windows (file dialogs), shown or not.
std::vector<HWND> openDialogs() {
    std::vector<HWND> found;
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            wchar_t className[16] = {};
            GetClassNameW(window, className, 16);
            if (process == GetCurrentProcessId() && std::wstring_view(className) == L"#32770")
                reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

constexpr UINT kAskAgain = WM_APP + 1;
std::atomic<bool> g_nestedAnswered{false};
std::filesystem::path g_nestedPath;

// The owner window: a message it is sent while a dialog is open asks for another dialog, as a
// queued click on an import button does.
LRESULT CALLBACK ownerProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kAskAgain) {
        g_nestedPath = platform::systemFileDialogs().ask(
            platform::configurationFileDialog(FileDialogRequest::Kind::Open, window));
        g_nestedAnswered = true;
        return 0;
    }
    return DefWindowProcW(window, msg, wParam, lParam);
}

// The soak run (seed 2026) left file dialogs alive and hidden, one more each time an import
// button was clicked twice as a dialog opened: the second click, dispatched by the first
// dialog's loop, opened a dialog inside it. One dialog at a time: the second request is a
// cancel and the open dialog stays the only one.
TEST(FileDialogsWin32, ARequestFromTheOwnerWhileADialogIsOpenOpensNoSecondDialog) {
    KeepCurrentFolder keep;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ownerProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TalvoranDialogOwnerTest";
    RegisterClassW(&windowClass);
    HWND owner = CreateWindowExW(0, windowClass.lpszClassName, L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                                 nullptr, nullptr, windowClass.hInstance, nullptr);
    ASSERT_TRUE(owner);
    ShowWindow(owner, SW_SHOW);
    g_nestedAnswered = false;

    std::atomic<bool> outerReturned{false};
    std::atomic<size_t> mostDialogs{0};
    std::atomic<bool> sawDialog{false};
    std::thread helper([&] {
        if (!waitForDialog())
            return;
        sawDialog = true;
        PostMessageW(owner, kAskAgain, 0, 0);
        // Watch for a second dialog for a while, then cancel whatever is open (the newest
        // first, so that nested loops unwind) until the first request returns.
        for (int i = 0; i < 120 && !g_nestedAnswered; ++i) {
            mostDialogs = std::max<size_t>(mostDialogs, openDialogs().size());
            Sleep(25);
        }
        for (int i = 0; i < 40; ++i)
            mostDialogs = std::max<size_t>(mostDialogs, openDialogs().size()), Sleep(25);
        for (int i = 0; i < 200 && !outerReturned; ++i) {
            const std::vector<HWND> open = openDialogs();
            if (!open.empty())
                PostMessageW(open.front(), WM_COMMAND, IDCANCEL, 0);
            Sleep(100);
        }
    });
    const auto path = platform::systemFileDialogs().ask(
        platform::configurationFileDialog(FileDialogRequest::Kind::Open, owner));
    outerReturned = true;
    helper.join();
    DestroyWindow(owner);

    ASSERT_TRUE(sawDialog) << "no dialog window appeared";
    EXPECT_TRUE(path.empty());
    EXPECT_TRUE(g_nestedAnswered) << "the request from the owner was not dispatched";
    EXPECT_TRUE(g_nestedPath.empty());
    EXPECT_EQ(mostDialogs.load(), 1u) << "a second file dialog was opened inside the first";
}

}  // namespace
