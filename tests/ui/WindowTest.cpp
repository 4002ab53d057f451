/*
 * Tests windows under the headless system. Modal dialogs return the code passed to Close, keep
 * their owner from taking input while they run, and return -1 when no script drives them. Closing
 * completes on the pump, the top-level lookup ignores case, and timers fire on the virtual clock.
 * A modal's input comes from a script that system.ScriptModal registers for its window class
 * before ShowModal starts its loop.
 */
#include <gtest/gtest.h>

#include "tests/support/ToolkitFixture.h"
#include "ui/GifAnim.h"

namespace {

using namespace testing_support;

// A small OK/cancel dialog like the program's message box.
class Dialog : public TestWindow {
public:
    // Loads the skin file that WindowTest::SetUp writes and uses the window class "MessageBox",
    // the name that ScriptModal scripts and failures refer to.
    Dialog() : TestWindow("XML\\dialog.xml", "MessageBox") {}
    void Notify(ui::TNotifyUI& msg) override {
        // The base call runs first, so every notification is recorded even when the dialog then
        // closes.
        TestWindow::Notify(msg);
        if (msg.sType != "click" || !msg.pSender)
            return;
        if (msg.pSender->GetName() == "btn_ok")
            Close(1);
        // btn_cancel and btn_colse both end the dialog with 2, so either button reads as cancel to
        // the caller.
        if (msg.pSender->GetName() == "btn_cancel" || msg.pSender->GetName() == "btn_colse")
            Close(2);
    }
};

class WindowTest : public ToolkitTest {
protected:
    void SetUp() override {
        // Each test writes the dialog's skin: a 300 by 120 window with three 60-wide buttons in a
        // row 30 high.
        skin.Write("XML\\dialog.xml", WindowXml(R"(<HorizontalLayout height="30">
            <Button name="btn_ok" width="60"/><Button name="btn_cancel" width="60"/><Button name="btn_colse" width="60"/>
          </HorizontalLayout>)",
                                                R"(size="300,120")"));
    }
    // Runs one Dialog over owner. The script runs once the modal loop has started. It can try a
    // click at the owner's point (5,5) and record whether the owner accepted it, then it clicks
    // the named button, whose Close code ShowModal returns.
    int RunDialog(TestWindow& owner, const char* press, bool* ownerTookInput = nullptr) {
        Dialog dialog;
        EXPECT_TRUE(dialog.Create(&owner, "MessageBox", ui::kStylePopup, {0, 0, 300, 120}));
        system.ScriptModal("MessageBox", [&](ui::headless::HeadlessWindow& w) {
            if (ownerTookInput)
                *ownerTookInput = Host(owner).ClickAt({5, 5});
            w.Click(press);
        });
        return dialog.ShowModal();
    }
};

TEST_F(WindowTest, ModalResultIsOneForOkAndTwoForCancelAndClose) {
    TestWindow& owner = Open(R"(<Button name="open" height="30"/>)");
    EXPECT_EQ(RunDialog(owner, "btn_ok"), 1);
    EXPECT_EQ(RunDialog(owner, "btn_cancel"), 2);
    EXPECT_EQ(RunDialog(owner, "btn_colse"), 2);
    // Each RunDialog call shows one modal, so the three calls give three entries.
    EXPECT_EQ(system.ModalsShown().size(), 3u);
}

TEST_F(WindowTest, OwnerTakesNoInputWhileTheModalIsShown) {
    TestWindow& owner = Open(R"(<Button name="open" height="30"/>)");
    bool ownerTookInput = true;
    RunDialog(owner, "btn_ok", &ownerTookInput);
    EXPECT_FALSE(ownerTookInput);
    EXPECT_TRUE(Host(owner).Click("open")) << "the owner takes input again afterwards";
}

// A second modal over the same owner (a device message shown while a dialog is open) leaves
// the owner disabled when it ends: the first one still runs its loop, and a click reaching the
// owner then could open one more dialog inside it.
TEST_F(WindowTest, AModalEndingInsideAnotherLeavesTheOwnerDisabled) {
    TestWindow& owner = Open(R"(<Button name="open" height="30"/>)");
    Dialog outer;
    ASSERT_TRUE(outer.Create(&owner, "MessageBox", ui::kStylePopup, {0, 0, 300, 120}));
    bool ownerTookInput = true;
    // The outer script runs a whole inner modal first. When the inner one ends, the outer loop is
    // still running, so a click on the owner must still be refused until the outer dialog is
    // cancelled.
    system.ScriptModal("MessageBox", [&](ui::headless::HeadlessWindow& w) {
        EXPECT_EQ(RunDialog(owner, "btn_ok"), 1);
        ownerTookInput = Host(owner).ClickAt({5, 5});
        w.Click("btn_cancel");
    });
    EXPECT_EQ(outer.ShowModal(), 2);
    EXPECT_FALSE(ownerTookInput) << "the inner modal enabled the owner under the outer one";
    EXPECT_TRUE(Host(owner).Click("open")) << "the owner takes input again after both";
}

TEST_F(WindowTest, ModalWithoutScriptIsReportedNotHung) {
    TestWindow& owner = Open(R"(<Button name="open" height="30"/>)");
    Dialog dialog;
    ASSERT_TRUE(dialog.Create(&owner, "MessageBox", ui::kStylePopup, {0, 0, 300, 120}));
    // No script is registered for this class, so ShowModal returns -1 and records one failure
    // naming the class instead of waiting.
    EXPECT_EQ(dialog.ShowModal(), -1);
    ASSERT_EQ(system.Failures().size(), 1u);
    EXPECT_NE(system.Failures()[0].find("MessageBox"), std::string::npos);
    // The expected failure is removed from the list before the test ends.
    const_cast<std::vector<std::string>&>(system.Failures()).clear();
}

TEST_F(WindowTest, ClosingRunsTheFinalMessageOnceAfterPendingWork) {
    TestWindow& w = Open(R"(<Button name="b" height="30"/>)");
    // A user message is pending before Close. Close finishes only when messages are pumped: the
    // final message then runs once, after the pending work, and leaves no window of the class
    // TestWindow.
    w.PostMessage(ui::kMsgUser + 1);
    w.Close(1);
    EXPECT_EQ(w.finalMessages, 0) << "closing completes when messages are pumped, as a posted close does";
    system.PumpUntilIdle();
    EXPECT_EQ(w.finalMessages, 1);
    EXPECT_EQ(system.Find("TestWindow"), nullptr);
}

TEST_F(WindowTest, SecondInstanceProbeFindsTheWindowClassWithoutRegardToCase) {
    // The window is opened with the class name "Talvoran". The probe matches it when written in
    // upper case and finds nothing for another name.
    Open(R"(<Button name="b"/>)", "Talvoran");
    EXPECT_TRUE(system.FindTopLevelWindow("TALVORAN"));
    EXPECT_FALSE(system.FindTopLevelWindow("Other"));
}

TEST_F(WindowTest, TimersFireOnTheVirtualClock) {
    TestWindow& w = Open(R"(<GifAnim name="g" width="16" height="16" bkimage="busy.gif"/>)");
    auto* gif = Get<ui::CGifAnimUI>(w, "g");
    gif->PlayGif();
    EXPECT_TRUE(gif->IsPlaying());
    gif->StopGif();
    EXPECT_FALSE(gif->IsPlaying());

    struct Ticker : ui::CControlUI {
        int ticks = 0;
        void DoEvent(ui::TEventUI& e) override {
            if (e.Type == ui::EventType::Timer)
                ++ticks;
        }
    };
    auto* ticker = new Ticker;
    Get<ui::CContainerUI>(w, "root")->Add(ticker);
    // Timer 7 fires every 100 ms. Over 350 ms of virtual time it fires at 100, 200 and 300, giving
    // three ticks. After KillTimer, a further 500 ms adds none.
    w.GetPaintManager().SetTimer(ticker, 7, 100);
    system.AdvanceTime(350);
    EXPECT_EQ(ticker->ticks, 3);
    w.GetPaintManager().KillTimer(ticker, 7);
    system.AdvanceTime(500);
    EXPECT_EQ(ticker->ticks, 3);
}

}  // namespace
