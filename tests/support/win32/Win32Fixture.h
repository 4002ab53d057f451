#pragma once
#include "ui/win32/WinApi.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Paths.h"
#include "tests/support/ToolkitFixture.h"
#include "ui/win32/Win32WindowSystem.h"

namespace testing_support {

using testing_support::Note;
using testing_support::TestWindow;

// Runs the thread's messages until `done` holds or `timeoutMs` passes; true when it held.
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 3000) {
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done && done())
            return true;
        if (GetTickCount() - start >= timeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Runs messages for `ms`, so input still in flight arrives before a test looks.
inline void Settle(DWORD ms = 150) {
    PumpUntil(nullptr, ms);
}

// Real input through the system's queue, at screen positions.
inline INPUT MouseInput(DWORD flags, POINT screen = {}) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    in.mi.dx = static_cast<LONG>((static_cast<long long>(screen.x) * 65536 + w - 1) / w);
    in.mi.dy = static_cast<LONG>((static_cast<long long>(screen.y) * 65536 + h - 1) / h);
    in.mi.dwFlags = flags | ((flags & MOUSEEVENTF_MOVE) ? MOUSEEVENTF_ABSOLUTE : 0);
    return in;
}

inline void SendAll(std::vector<INPUT> inputs) {
    ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
}

inline POINT ToScreen(HWND hwnd, ui::Point client) {
    POINT pt{client.x, client.y};
    ClientToScreen(hwnd, &pt);
    return pt;
}

inline void MoveMouse(POINT screen) {
    SendAll({MouseInput(MOUSEEVENTF_MOVE, screen)});
}

inline void ClickAt(POINT screen) {
    SendAll({MouseInput(MOUSEEVENTF_MOVE, screen), MouseInput(MOUSEEVENTF_LEFTDOWN),
             MouseInput(MOUSEEVENTF_LEFTUP)});
}

// Presses and releases keys by virtual key (scan codes arrive without one under Wine).
inline void TypeKeys(const std::vector<WORD>& keys) {
    std::vector<INPUT> inputs;
    for (WORD vk : keys) {
        INPUT down{};
        down.type = INPUT_KEYBOARD;
        down.ki.wVk = vk;
        INPUT up = down;
        up.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(down);
        inputs.push_back(up);
    }
    SendAll(inputs);
}

// A skin in a temporary folder and the Win32 window system for one test.
class Win32UiTest : public ::testing::Test {
protected:
    void SetUp() override { ui::CPaintManagerUI::SetScale(100); }
    void TearDown() override {
        windows.clear();
        ui::CPaintManagerUI::SetScale(100);
        Settle(50);
    }

    // A shown window over `body` (inside a root vertical layout) at `rc` on the screen.
    TestWindow& Open(const std::string& body, ui::Rect rc = {100, 100, 500, 400},
                     const std::string& className = "TalvoranTestWindow") {
        skin.Write("XML\\test.xml", testing_support::WindowXml(body));
        windows.push_back(std::make_unique<TestWindow>("XML\\test.xml", className));
        TestWindow& w = *windows.back();
        EXPECT_TRUE(w.Create(nullptr, "Test", ui::kStylePopup | ui::kStyleVisible, rc)) << w.GetBuildError();
        Settle(100);
        return w;
    }
    // Copies the shared skin images (installed beside the test programs) into the test skin.
    void UseSharedImages() {
        std::filesystem::path from = platform::programFolderPath() / "res" / "Skin" / "Image";
        ASSERT_TRUE(std::filesystem::exists(from / "btn_normal.png")) << "no skin images at " << from;
        std::filesystem::copy(
            from, skin.Dir() / "Image",
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    static HWND Hwnd(ui::WindowImplBase& w) { return static_cast<HWND>(w.GetHost()->NativeHandle()); }
    template <class T>
    T* Get(ui::WindowImplBase& w, std::string_view name) {
        auto* c = dynamic_cast<T*>(w.GetPaintManager().FindControl(name));
        EXPECT_NE(c, nullptr) << "control " << name << " of the expected kind is missing";
        return c;
    }
    // The screen position of the centre of control `name`.
    POINT CenterOf(ui::WindowImplBase& w, std::string_view name) {
        ui::CControlUI* c = w.GetPaintManager().FindControl(name);
        EXPECT_NE(c, nullptr) << name;
        return c ? ToScreen(Hwnd(w), c->GetPos().Center()) : POINT{};
    }
    void Click(ui::WindowImplBase& w, std::string_view name) { ClickAt(CenterOf(w, name)); }

    testing_support::TempSkin skin;
    ui::win32::Win32WindowSystem system;
    std::vector<std::unique_ptr<TestWindow>> windows;
};

}  // namespace testing_support
