// Real key events only: the colour picker worked by Tab, arrow and Page keys (the focus
// ring shows in the accent colour, Enter on OK returns the colour), and the focus events a
// screen reader follows.
#include "ui/win32/WinApi.h"

#include <oleacc.h>

#include "platform/Paths.h"
#include "screens/colour/ColorPicker.h"
#include "tests/support/win32/Win32Fixture.h"
#include "ui/Slider.h"
#include "ui/win32/GdiHandle.h"
#include "ui/win32/Win32Window.h"

namespace {

using namespace testing_support;

// Presses keys by virtual key, each with Shift held when asked.
void PressKeys(const std::vector<std::pair<WORD, bool>>& keys) {
    std::vector<INPUT> inputs;
    auto key = [&](WORD vk, bool up) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(in);
    };
    for (auto [vk, shift] : keys) {
        if (shift)
            key(VK_SHIFT, false);
        key(vk, false);
        key(vk, true);
        if (shift)
            key(VK_SHIFT, true);
    }
    SendAll(inputs);
}

// What the picker showed while the keys worked it, read from inside its modal loop.
struct Seen {
    bool found = false;
    int lightnessBefore = -1, lightnessAfter = -1;
    std::string focusAfterTabs;
    bool ringPainted = false;
};

Seen* g_seen = nullptr;

// Client pixel as 0xRRGGBB, painted by the host into a DIB.
uint32_t PixelAt(HWND hwnd, int x, int y) {
    RECT rc{};
    GetClientRect(hwnd, &rc);
    ui::win32::DibSection dib;
    if (!dib.Create(rc.right, rc.bottom) || x < 0 || y < 0 || x >= rc.right || y >= rc.bottom)
        return 0xDEADBEEF;
    ui::win32::MemoryDC dc;
    ui::win32::SelectScope select(dc.get(), dib.get());
    SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
    GdiFlush();
    return dib.Bits()[static_cast<size_t>(y) * dib.Width() + x] & 0xFFFFFF;
}

void CALLBACK WorkThePicker(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    HWND hwnd = FindWindowW(L"ColorPicker", nullptr);
    auto* host = ui::win32::Win32Window::FromHandle(hwnd);
    if (!host)
        return;
    g_seen->found = true;
    ui::CPaintManagerUI& pm = host->PaintManager();
    auto* slider = dynamic_cast<ui::CSliderUI*>(pm.FindControl("color_lightness_slider"));
    g_seen->lightnessBefore = slider->GetValue();
    PressKeys({{VK_TAB, false}, {VK_TAB, false}});
    Settle(200);
    g_seen->focusAfterTabs = pm.GetFocus() ? pm.GetFocus()->GetName() : "(none)";
    ui::Rect r = slider->GetPos();
    g_seen->ringPainted = PixelAt(hwnd, r.left, r.top + r.Height() / 2) == 0xE8364A;
    PressKeys({{VK_NEXT, false}, {VK_NEXT, false}, {VK_DOWN, false}});
    Settle(200);
    g_seen->lightnessAfter = slider->GetValue();
    // From the slider back over the close button to OK (the Tab order wraps), then Enter.
    PressKeys({{VK_TAB, true}, {VK_TAB, true}, {VK_RETURN, false}});
}

class KeyboardTest : public Win32UiTest {};

TEST_F(KeyboardTest, ColourPickerByTabArrowAndPageKeysReturnsTheColourOnEnter) {
    TestWindow& owner = Open(R"(<Control bkcolor="#FF15171C"/>)");
    ui::CPaintManagerUI::SetResourcePath(platform::programFolderPath() / "res" / "Skin");
    Seen seen;
    g_seen = &seen;
    SetTimer(nullptr, 0, 300, &WorkThePicker);
    Argb colour = 0xFFFF0000;
    bool ok = ColorPicker::Pick(&owner, colour);
    g_seen = nullptr;
    ASSERT_TRUE(seen.found) << "the picker did not open";
    EXPECT_EQ(seen.focusAfterTabs, "color_lightness_slider");
    EXPECT_TRUE(seen.ringPainted) << "the focus ring shows on the slider in the accent colour";
    EXPECT_EQ(seen.lightnessBefore, 127);
    EXPECT_EQ(seen.lightnessAfter, 106) << "two Page Down of ten and one Down";
    EXPECT_TRUE(ok) << "Enter on OK confirms";
    uint32_t red = (colour >> 16) & 0xFF;
    EXPECT_EQ(colour & 0xFF00FFFFu, 0xFF000000u) << std::hex << colour << ": still a pure red";
    EXPECT_GT(red, 150u);
    EXPECT_LT(red, 255u) << "darker than the red it started from";
}

// What screen readers hear: the names of the objects the focus events point at.
std::vector<std::string>* g_focusNames = nullptr;

void CALLBACK OnFocusEvent(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    IAccessible* acc = nullptr;
    VARIANT self;
    VariantInit(&self);
    if (!g_focusNames || FAILED(AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(object),
                                                          static_cast<DWORD>(child), &acc, &self)))
        return;
    BSTR name = nullptr;
    if (SUCCEEDED(acc->get_accName(self, &name)) && name) {
        std::wstring wide(name);
        g_focusNames->push_back(std::string(wide.begin(), wide.end()));
    }
    SysFreeString(name);
    VariantClear(&self);
    acc->Release();
}

TEST_F(KeyboardTest, TabRaisesFocusEventsThatLeadScreenReadersToTheFocusedControl) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    TestWindow& w = Open(
        R"(<Button name="first" text="First" height="30"/><Button name="second" text="Second" height="30"/>)");
    SetForegroundWindow(Hwnd(w));
    SetFocus(Hwnd(w));
    MoveMouse(CenterOf(w, "first"));  // without a window manager, keys go to the window under the pointer
    Settle(100);
    std::vector<std::string> names;
    g_focusNames = &names;
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, &OnFocusEvent,
                                         GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    PressKeys({{VK_TAB, false}, {VK_TAB, false}});
    Settle(300);
    UnhookWinEvent(hook);
    g_focusNames = nullptr;
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Second"}));
    CoUninitialize();
}

}  // namespace
