/*
 * Answers the out-of-process probe message. AnswerProbe checks the request tag and the environment
 * switch, then acts on the request text: it lists the usable controls, counts GDI and USER
 * objects, or describes one named control. Every answer is text in space- and tab-separated
 * fields, sent straight back to the asking window as WM_COPYDATA; OneField keeps inner texts from
 * splitting fields. Object counts fall back to enumeration when the system reports zero.
 */
#include "ui/win32/TestProbe.h"

#include <string>
#include <vector>

#include "ui/Accessibility.h"
#include "ui/Container.h"
#include "ui/PaintManager.h"

namespace ui::win32 {

bool ProbeEnabled() {
    // Read once per process; changing the variable later has no effect.
    static const bool enabled = GetEnvironmentVariableW(kProbeVariable, nullptr, 0) > 0;
    return enabled;
}

namespace {

// Tabs and line ends inside texts would break the answer's fields.
std::string OneField(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

// "name" is the control of that skin name; "name#N" the N-th item (from 0) of that list,
// tree or other container, as rows of lists and trees have no names of their own.
CControlUI* FindProbed(CPaintManagerUI& manager, const std::string& name) {
    const size_t hash = name.rfind('#');
    // Only text ending in '#' plus one to six digits, with something before the '#', is an item
    // request. So "list#3" is item 3 of "list", while "#3", "list#" and "list#3a" are looked up
    // whole. At most six digits keeps stoi from overflowing.
    if (hash == std::string::npos || hash == 0 || hash + 1 == name.size() ||
        name.find_first_not_of("0123456789", hash + 1) != std::string::npos || name.size() - hash > 7)
        return manager.FindControl(name);
    auto* container = dynamic_cast<CContainerUI*>(manager.FindControl(name.substr(0, hash)));
    // A base name that finds no container gives no control.
    return container ? container->GetItemAt(std::stoi(name.substr(hash + 1))) : nullptr;
}

bool Interactive(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::PushButton:
        case AccessibleRole::RadioButton:
        case AccessibleRole::CheckBox:
        case AccessibleRole::Slider:
        case AccessibleRole::ComboBox:
        case AccessibleRole::List:
        case AccessibleRole::ListItem:
        case AccessibleRole::Outline:
        case AccessibleRole::OutlineItem:
        case AccessibleRole::Edit:
        case AccessibleRole::PageTabList:
            return true;
        default:
            return false;
    }
}

void CollectShown(CControlUI* parent, HWND window, const RECT& client, std::string& out) {
    for (CControlUI* control : AccessibleChildrenOf(parent)) {
        const AccessibleInfo info = DescribeAccessible(control);
        // An invisible control is skipped with its whole subtree; a disabled or clipped one still
        // has its children visited below.
        if (info.states & kAccInvisible)
            continue;
        const Rect& b = info.bounds;
        // Only a box with area lying wholly inside the client rectangle is recorded, so a partly
        // scrolled-out control is never offered as a click target.
        if (Interactive(info.role) && !(info.states & kAccUnavailable) && b.Width() > 0 && b.Height() > 0 &&
            b.left >= client.left && b.top >= client.top && b.right <= client.right &&
            b.bottom <= client.bottom) {
            POINT origin{b.left, b.top};
            ClientToScreen(window, &origin);
            if (!out.empty())
                out += '\t';
            // Bounds are client coordinates, so only the origin is converted to screen pixels. The
            // last field is the help text, or '-' when it is empty.
            out += std::to_string(static_cast<int>(info.role)) + " " + std::to_string(origin.x) + " " +
                   std::to_string(origin.y) + " " + std::to_string(b.Width()) + " " +
                   std::to_string(b.Height()) + " " + std::to_string(info.states) + " " +
                   (info.help.empty() ? "-" : OneField(info.help));
        }
        CollectShown(control, window, client, out);
    }
}

// "?controls": every shown, enabled control a user can work, one record per control
// ("role left top width height states skin-name", "-" for no name; records separated by
// tabs): the soak run picks its clicks among them.
std::string ShownControls(HWND window, CPaintManagerUI& manager) {
    std::string out;
    RECT client{};
    GetClientRect(window, &client);
    if (CControlUI* root = manager.GetRoot())
        CollectShown(root, window, client, out);
    return out;
}

BOOL CALLBACK CountWindow(HWND window, LPARAM context);

// This window and its descendants, when it belongs to this process.
void CountWindowTree(HWND window, DWORD& count) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // Windows of other processes, which EnumWindows also returns, are not counted, and neither are
    // their children.
    if (process != GetCurrentProcessId())
        return;
    ++count;
    EnumChildWindows(window, CountWindow, reinterpret_cast<LPARAM>(&count));
}

// Children are enumerated with all their descendants already: each counts once.
BOOL CALLBACK CountWindow(HWND, LPARAM context) {
    ++*reinterpret_cast<DWORD*>(context);
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM context) {
    CountWindowTree(window, *reinterpret_cast<DWORD*>(context));
    return TRUE;
}

DWORD CountUserObjects() {
    // A nonzero system count is returned as it is; zero falls through to the enumeration.
    if (DWORD n = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS))
        return n;
    DWORD count = 0;
    EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&count));
    // Message-only windows are not reached by EnumWindows, so they are walked separately.
    for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); window;
         window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr))
        CountWindowTree(window, count);
    return count;
}

DWORD CountGdiObjects() {
    if (DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS))
        return n;
    // Wine accepts a bare table index as a handle.
    DWORD n = 0;
    for (uintptr_t index = 1; index < 0x10000; ++index)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0)
            ++n;
    return n;
}

bool Reply(HWND window, HWND asker, const std::string& answer) {
    // cbData is the exact byte length, with no terminating null. SendMessageW returns only once
    // the asker has handled the copy, so the string outlives its use.
    COPYDATASTRUCT reply{kProbeAnswer, static_cast<DWORD>(answer.size()), const_cast<char*>(answer.data())};
    SendMessageW(asker, WM_COPYDATA, reinterpret_cast<WPARAM>(window), reinterpret_cast<LPARAM>(&reply));
    return true;
}

}  // namespace

bool AnswerProbe(HWND window, CPaintManagerUI& manager, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    const auto* request = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // False leaves the message to other handlers; from here on, every path returns true, even when
    // nothing is answered.
    if (!request || request->dwData != kProbeRequest || !ProbeEnabled())
        return false;
    // Stays 0 when the name matches no control or the asker is no longer a window.
    result = 0;
    const std::string name(static_cast<const char*>(request->lpData), request->cbData);
    const HWND asker = reinterpret_cast<HWND>(wParam);
    if (name == "?controls" && IsWindow(asker)) {
        Reply(window, asker, ShownControls(window, manager));
        result = 1;
        return true;
    }
    if (name == "#objects" && IsWindow(asker)) {
        Reply(window, asker,
              std::to_string(CountGdiObjects()) + " " + std::to_string(CountUserObjects()) +
                  " 0 0 0\tobjects\t");
        result = 1;
        return true;
    }
    CControlUI* control = name.empty() ? nullptr : FindProbed(manager, name);
    if (!control || !IsWindow(asker))
        return true;
    const AccessibleInfo info = DescribeAccessible(control);
    POINT origin{info.bounds.left, info.bounds.top};
    ClientToScreen(window, &origin);
    // Take a control at client (10, 20), 80 by 24, in a window whose client origin is at screen
    // (100, 200). It gives "110 220 80 24" and the states, then the name and value after tabs.
    std::string answer = std::to_string(origin.x) + " " + std::to_string(origin.y) + " " +
                         std::to_string(info.bounds.Width()) + " " + std::to_string(info.bounds.Height()) +
                         " " + std::to_string(info.states) + "\t" + OneField(info.name) + "\t" +
                         OneField(info.value);
    Reply(window, asker, answer);
    result = 1;
    return true;
}

}  // namespace ui::win32
