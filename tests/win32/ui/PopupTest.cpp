// Window placement, the layered pop-up, animated pictures and async notifications.
#include "platform/win32/UniqueOwner.h"
#include "tests/support/win32/Win32Fixture.h"
#include "ui/DisplayScale.h"
#include "ui/GifAnim.h"
#include "ui/win32/GdiHandle.h"
#include "ui/win32/LayeredWindow.h"

namespace {

using namespace testing_support;

class PopupTest : public Win32UiTest {};

TEST_F(PopupTest, WindowTakesItsSkinSizeAtTheScaleAndCentresOnItsOwner) {
    // The owner's rectangle {200,150,800,650} has its centre at (500,400), where every child is
    // expected to be centred.
    TestWindow& owner = Open(R"(<Control/>)", {200, 150, 800, 650});
    for (int scale : {100, 150}) {
        SCOPED_TRACE(scale);
        ui::CPaintManagerUI::SetScale(scale);
        // The child skin is rewritten for each scale with the same 200×100 size, so the window
        // should be 200×100 at 100 % and 300×150 at 150 %.
        skin.Write("XML\\child.xml", testing_support::WindowXml("<Control/>", R"(size="200,100")"));
        // child lives for one iteration only, so its window is gone before the next scale and
        // after the loop.
        TestWindow child("XML\\child.xml", "TalvoranTestChild");
        ASSERT_TRUE(child.Create(&owner, "Child \xC3\xA4\xE4\xB8\xAD", ui::kStylePopup, {}));
        child.CenterWindow();
        ui::Rect rc = child.GetHost()->GetWindowRect();
        EXPECT_EQ(rc.Width(), 200 * scale / 100);
        EXPECT_EQ(rc.Height(), 100 * scale / 100);
        EXPECT_EQ(rc.Center(), (ui::Point{500, 400})) << "centred over the owner";
        EXPECT_EQ(child.GetTitle(), "Child \xC3\xA4\xE4\xB8\xAD") << "titles keep every character";
        // The class is looked up in lower case while it was registered with capitals.
        EXPECT_TRUE(system.FindTopLevelWindow("talvorantestchild")) << "found without regard to case";
    }
    EXPECT_FALSE(system.FindTopLevelWindow("TalvoranTestChild")) << "gone with its window";
}

TEST_F(PopupTest, DisplayScaleIsOneHundredFiftyOnlyBeyond2560Pixels) {
    EXPECT_EQ(ui::ScaleForScreenWidth(1920), 100);
    // 2560 is the last width that stays at 100; one pixel more gives 150.
    EXPECT_EQ(ui::ScaleForScreenWidth(2560), 100);
    EXPECT_EQ(ui::ScaleForScreenWidth(2561), 150);
    // The scale applied from the real display must equal ScaleForDisplay computed from the same
    // DPI and full-screen width.
    system.ApplyDisplayScale();
    EXPECT_EQ(ui::CPaintManagerUI::GetScale(),
              ui::ScaleForDisplay(system.DisplayDpi(), GetSystemMetrics(SM_CXFULLSCREEN)));
}

TEST_F(PopupTest, PostQuitEndsTheMessageLoopWithItsCode) {
    // The quit is posted before the loop starts, so the loop ends on it and returns its code.
    system.PostQuit(7);
    EXPECT_EQ(ui::win32::RunMessageLoop(), 7);
}

TEST_F(PopupTest, AsyncNotificationsFromAnotherThreadArriveOnTheWindowThread) {
    TestWindow& w = Open(R"(<Control name="page"/>)");
    DWORD uiThread = GetCurrentThreadId();
    DWORD seenOn = 0;
    w.onNotify = [&](ui::TNotifyUI& msg) {
        if (msg.sType == "WRITE_M72DATA")
            seenOn = GetCurrentThreadId();
    };
    ui::CControlUI* page = w.GetPaintManager().FindControl("page");
    // The capture-less lambda serves as the thread function and calls Notify on page from the
    // worker thread, with its last argument true.
    platform::UniqueHandle worker(CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            static_cast<ui::CControlUI*>(p)->Notify("WRITE_M72DATA", 2, 0, true);
            return 0;
        },
        page, 0, nullptr));
    ASSERT_NE(worker.get(), nullptr);
    // The test waits at most 5 s for the worker, then closes its handle with reset.
    WaitForSingleObject(worker.get(), 5000);
    worker.reset();
    // seenOn is set only when the notification is dispatched to the handler, so pumping the test
    // thread's messages is what delivers it.
    ASSERT_TRUE(PumpUntil([&] { return seenOn != 0; })) << "the queued notification was never delivered";
    EXPECT_EQ(seenOn, uiThread);
    EXPECT_EQ(w.Only({"WRITE_M72DATA"}), (std::vector<Note>{{"WRITE_M72DATA", "page", 2, 0}}));
}

TEST_F(PopupTest, LayeredWindowShowsItsOwnPixels) {
    ui::win32::LayeredWindow layer(system);
    ASSERT_TRUE(layer.Create(nullptr));
    // 40×30 pixels, each with alpha 0xFF.
    std::vector<uint32_t> red(40 * 30, 0xFFE8364A);
    ASSERT_TRUE(layer.Update(red, 40, 30, {300, 300}));
    Settle();
    EXPECT_TRUE(IsWindowVisible(layer.Handle()));
    RECT rc{};
    GetWindowRect(layer.Handle(), &rc);
    EXPECT_EQ(rc.left, 300);
    EXPECT_EQ(rc.right - rc.left, 40);
    EXPECT_EQ(rc.bottom - rc.top, 30);
    ui::win32::WindowDC screen(nullptr);
    // (320,315) is the centre of the 40×30 window placed at (300,300).
    EXPECT_EQ(GetPixel(screen.get(), 320, 315), RGB(0xE8, 0x36, 0x4A)) << "opaque pixels show as they are";

    std::vector<uint32_t> shadow = ui::win32::MakeShadowPixels(40, 30, 8, 0x80);
    // Row 15, column 20 is the middle of the 40×30 buffer, index 0 is its top-left corner, and
    // column 3 of row 15 lies inside the 8-pixel fading margin.
    EXPECT_EQ(shadow[15 * 40 + 20] >> 24, 0x80u) << "full strength under the box";
    EXPECT_EQ(shadow[0] >> 24, 0u) << "nothing at the outer corner";
    EXPECT_LT(shadow[15 * 40 + 3] >> 24, 0x80u) << "fading towards the edge";
    EXPECT_TRUE(layer.Update(shadow, 40, 30, {300, 300}));
}

TEST_F(PopupTest, AnimatedPictureCyclesItsFramesAndStops) {
    UseSharedImages();
    TestWindow& w = Open(R"(<GifAnim name="busy" width="24" height="24" file="Image\busy.gif"/>)");
    auto* gif = Get<ui::CGifAnimUI>(w, "busy");
    ASSERT_NE(gif, nullptr);
    std::vector<unsigned> delays = w.GetPaintManager().GetHost()->GetImageFrameDelays("Image\\busy.gif");
    EXPECT_EQ(delays, std::vector<unsigned>(8, 80)) << "eight frames of 80 ms";
    gif->PlayGif();
    std::vector<int> seen;
    // Records each change of frame; four distinct consecutive values show that the timer advances.
    ASSERT_TRUE(PumpUntil([&] {
        if (seen.empty() || seen.back() != gif->GetFrame())
            seen.push_back(gif->GetFrame());
        return seen.size() >= 4;
    })) << "the frames did not move on";
    gif->StopGif();
    EXPECT_EQ(gif->GetFrame(), 0);
    // 300 ms covers more than three 80 ms frame delays, so a timer still running would have moved
    // the frame on.
    Settle(300);
    EXPECT_EQ(gif->GetFrame(), 0) << "a stopped picture stays on its first frame";
}

// A menu in the shape the program's context menus take: a transient pop-up window.
class MenuWindow : public TestWindow {
public:
    using TestWindow::TestWindow;
    // Marking the window as a transient pop-up is its only difference from TestWindow; the test
    // below checks the closing behaviour this brings.
    bool IsTransientPopup() const override { return true; }
};

TEST_F(PopupTest, MenuWindowClosesOnAnOutsideClickOrEscapeButNotOnItsOwnItems) {
    // Parks the pointer at (5,5), away from the menu's rectangle at 700,120–860,180.
    MoveMouse({5, 5});
    TestWindow& owner = Open(R"(<Button name="ownerbtn" height="40" width="120" bkcolor="#FF2A2E36"/>)");
    skin.Write("XML\\menu.xml",
               testing_support::WindowXml(R"(<Button name="menu_Name_New" height="30" bkcolor="#FF232730"/>)",
                                          R"(size="160,60")"));
    for (const char* how : {"outside click", "Escape"}) {
        SCOPED_TRACE(how);
        MenuWindow menu("XML\\menu.xml", "TalvoranTestMenu");
        // The menu's 160×60 rectangle matches the size in its skin.
        ASSERT_TRUE(menu.Create(&owner, "", ui::kStylePopup | ui::kStyleToolWindow | ui::kStyleTopMost,
                                {700, 120, 860, 180}));
        menu.ShowWindow(true, true);
        Settle();
        Click(menu, "menu_Name_New");
        ASSERT_TRUE(PumpUntil([&] { return !menu.Only({"click"}).empty(); }))
            << "the menu item took no click";
        EXPECT_TRUE(menu.GetHost()->IsAlive()) << "clicking an item inside does not close the menu by itself";
        if (std::string(how) == "Escape")
            TypeKeys({VK_ESCAPE});
        else
            ClickAt(CenterOf(owner, "ownerbtn"));
        EXPECT_TRUE(PumpUntil([&] { return !menu.GetHost()->IsAlive(); })) << "the menu stayed open";
        // The counter must be exactly 1, so each menu is finalised once, whichever way it was
        // closed.
        EXPECT_EQ(menu.finalMessages, 1);
    }
}

TEST_F(PopupTest, MovingThePointerPlacesTheSystemCursor) {
    TestWindow& w = Open(R"(<Control name="color_rainbow_control"/>)");
    w.GetPaintManager().GetHost()->MoveCursorTo({37, 21});
    POINT pt{};
    GetCursorPos(&pt);
    // The client point (37,21), converted to screen coordinates for this window, is where the
    // system cursor must end up.
    POINT expected = ToScreen(Hwnd(w), {37, 21});
    EXPECT_EQ(pt.x, expected.x);
    EXPECT_EQ(pt.y, expected.y);
}

}  // namespace
