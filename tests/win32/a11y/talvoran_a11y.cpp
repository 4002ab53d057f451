// talvoran_a11y: reads a window's accessibility tree from outside the process.
//
//   talvoran_a11y.exe --class Talvoran                        every control, indented by depth
//   talvoran_a11y.exe --class Talvoran --name device_combo    that control's line
//   ... --name X --rect     "left top width height" of X on the screen
//   ... --name X --center   "x y": where to click X
//   ... --name X --do       performs X's default action (press, check, select, expand, open)
//   ... --name X --tree     X and everything under it
//   --role R                only controls of role R ("radio button", "list item", ...)
//   --wait MS               wait up to MS for the window to appear (default 3000)
//
// X is a skin name (the control's help string) or, failing that, an accessible name:
// "--name Russian --role \"radio button\"" is the language option, not the combo's item.
// Exit codes: 0 done, 1 no such window, 2 no such control, 3 the action failed,
// 4 bad command line. Output is UTF-8.
#include <objbase.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/win32/a11y/A11yClient.h"

namespace {

void Print(const std::string& line) {
    std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
              nullptr);
}

std::string Utf8(const wchar_t* arg) {
    int n = WideCharToMultiByte(CP_UTF8, 0, arg, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, arg, -1, out.data(), n, nullptr, nullptr);
    return out;
}

void PrintAll(const std::vector<a11y::Element>& elements, int baseDepth) {
    for (const a11y::Element& e : elements)
        Print(std::string(static_cast<size_t>(2 * (e.depth - baseDepth)), ' ') + a11y::Describe(e));
}

int Usage() {
    Print(
        "usage: talvoran_a11y --class CLASS [--name NAME [--role ROLE] [--rect|--center|--do|--tree]] "
        "[--wait MS]");
    return 4;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::string className, name, mode, role;
    DWORD waitMs = 3000;
    for (int i = 1; i < argc; ++i) {
        std::string arg = Utf8(argv[i]);
        bool hasValue = i + 1 < argc;
        if (arg == "--class" && hasValue)
            className = Utf8(argv[++i]);
        else if (arg == "--name" && hasValue)
            name = Utf8(argv[++i]);
        else if (arg == "--role" && hasValue)
            role = Utf8(argv[++i]);
        else if (arg == "--wait" && hasValue)
            waitMs = static_cast<DWORD>(std::wcstoul(argv[++i], nullptr, 10));
        else if (arg == "--rect" || arg == "--center" || arg == "--do" || arg == "--tree")
            mode = arg;
        else
            return Usage();
    }
    if (className.empty() || (!mode.empty() && name.empty()))
        return Usage();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND hwnd = a11y::FindWindowOfClass(className, waitMs);
    if (!hwnd) {
        Print("no window of class " + className);
        return 1;
    }
    // Finding one control needs only names; the whole tree is read in full.
    bool all = name.empty() || mode == "--tree";
    std::vector<a11y::Element> elements = a11y::Walk(hwnd, all ? a11y::Detail::Full : a11y::Detail::Identity);
    if (name.empty()) {
        PrintAll(elements, 0);
        return 0;
    }
    auto* e = const_cast<a11y::Element*>(a11y::Find(elements, name, role));
    if (!e) {
        Print("no control " + name);
        return 2;
    }
    if (!all)
        a11y::Complete(*e);
    const RECT& r = e->rect;
    if (mode == "--rect")
        Print(std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) +
              " " + std::to_string(r.bottom - r.top));
    else if (mode == "--center")
        Print(std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2));
    else if (mode == "--do")
        return a11y::DoDefaultAction(*e) ? 0 : 3;
    else if (mode == "--tree")
        PrintAll(a11y::Subtree(elements, *e), e->depth);
    else
        Print(a11y::Describe(*e));
    return 0;
}
