// Asks a running window of the program where named controls are and what they show, for
// the acceptance suite that clicks them with real X input (see ui/win32/TestProbe.h).
//
//   talvoran_probe.exe [--class C] [--wait MS] NAME...   one line per name
//   talvoran_probe.exe [--class C] [--wait MS] --serve   names from standard input, one per
//                                                        line, each answered at once; a line
//                                                        "NAME@CLASS" asks the visible window
//                                                        of that class (a dialog) instead;
//                                                        "?windows" lists the visible windows
//                                                        of the program's process, topmost
//                                                        first: "?windows<TAB>class left top
//                                                        width height<TAB>..."
//
// An answer line is "NAME<TAB>left top width height states<TAB>text<TAB>value", or
// "NAME<TAB>-" when the window has no such control, or "NAME<TAB>!" when there is no window.
// Exit codes: 0 done, 1 no window (single-shot), 4 bad command line.
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "ui/win32/TestProbe.h"

namespace {

std::string g_answer;
bool g_answered = false;

LRESULT CALLBACK ReplyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (data && data->dwData == ui::win32::kProbeAnswer) {
            g_answer.assign(static_cast<const char*>(data->lpData), data->cbData);
            g_answered = true;
            return 1;
        }
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

std::string Narrow(const std::wstring& text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring Wide(const std::string& text) {
    int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(static_cast<size_t>(n > 0 ? n - 1 : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), n);
    return out;
}

HWND FindVisible(const std::wstring& className, DWORD waitMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        HWND hwnd = FindWindowW(className.c_str(), nullptr);
        if (hwnd && IsWindowVisible(hwnd))
            return hwnd;
        if (GetTickCount() - start >= waitMs)
            return nullptr;
        Sleep(50);
    }
}

std::string Ask(HWND target, HWND reply, const std::string& name) {
    g_answered = false;
    COPYDATASTRUCT request{ui::win32::kProbeRequest, static_cast<DWORD>(name.size()),
                           const_cast<char*>(name.data())};
    DWORD_PTR result = 0;
    // A window busy for longer than this is itself a finding: the window must not wait.
    if (!SendMessageTimeoutW(target, WM_COPYDATA, reinterpret_cast<WPARAM>(reply),
                             reinterpret_cast<LPARAM>(&request), SMTO_NORMAL, 10000, &result))
        return name + "\t!";
    if (result != 1 || !g_answered)
        return name + "\t-";
    return name + "\t" + g_answer;
}

struct OwnWindows {
    DWORD process = 0;
    std::string list;
};

BOOL CALLBACK AddOwnWindow(HWND hwnd, LPARAM data) {
    auto* own = reinterpret_cast<OwnWindows*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    RECT r{};
    if (process != own->process || !IsWindowVisible(hwnd) || !GetWindowRect(hwnd, &r))
        return TRUE;
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    own->list += "\t" + Narrow(name) + " " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                 std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top);
    return TRUE;
}

// The visible top-level windows of the process that owns the window of `className`, in
// z-order (topmost first): a dialog or a system file dialog in front is the first.
std::string ListWindows(const std::wstring& className) {
    OwnWindows own;
    HWND main = FindWindowW(className.c_str(), nullptr);
    if (!main || !GetWindowThreadProcessId(main, &own.process))
        return "?windows\t!";
    EnumWindows(AddOwnWindow, reinterpret_cast<LPARAM>(&own));
    return "?windows" + own.list;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring className = L"Talvoran";
    DWORD waitMs = 3000;
    bool serve = false;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        std::wstring arg = argv[i];
        if (arg == L"--class" && i + 1 < argc)
            className = argv[++i];
        else if (arg == L"--wait" && i + 1 < argc)
            waitMs = static_cast<DWORD>(_wtoi(argv[++i]));
        else if (arg == L"--serve")
            serve = true;
        else if (!arg.starts_with(L"--"))
            names.push_back(Narrow(arg));
        else
            return 4;
    }
    if (!serve && names.empty())
        return 4;

    WNDCLASSW wc{};
    wc.lpfnWndProc = ReplyProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TalvoranProbeReply";
    RegisterClassW(&wc);
    HWND reply = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                                 nullptr);
    if (!reply)
        return 1;

    if (!serve) {
        HWND target = FindVisible(className, waitMs);
        if (!target)
            return 1;
        for (const std::string& name : names)
            std::printf("%s\n", Ask(target, reply, name).c_str());
        return 0;
    }
    // The window is looked up for every question: the program may have been restarted.
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == "?windows") {
            std::printf("%s\n", ListWindows(className).c_str());
            std::fflush(stdout);
            continue;
        }
        std::wstring lineClass = className;
        if (const size_t at = line.rfind('@'); at != std::string::npos) {
            lineClass = Wide(line.substr(at + 1));
            line.erase(at);
        }
        HWND target = FindVisible(lineClass, waitMs);
        std::printf("%s\n", target ? Ask(target, reply, line).c_str() : (line + "\t!").c_str());
        std::fflush(stdout);
    }
    return 0;
}
