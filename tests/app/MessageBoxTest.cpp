/*
 * Checks the warning box in a headless toolkit. Each test writes a MessageBox layout and queues a
 * script with ScriptModal, then calls WarrningMessage::Ask or Tell from an owner window. The
 * script runs once a window named MessageBox goes modal. It reads what the box shows, drives the
 * box by click or key and answers it. The call then returns, and the test checks the answer and
 * what the script recorded.
 */
#include <gtest/gtest.h>

#include "app/WarrningMessage.h"
#include "tests/support/ToolkitFixture.h"
#include "ui/Label.h"

namespace {

using namespace testing_support;

// Every test opens its box from this layout, and the scripts look up label_display, btn_ok,
// btn_cancel and btn_colse by name, so renaming one in the layout breaks those lookups.
class MessageBoxTest : public ToolkitTest {
protected:
    void SetUp() override {
        skin.Write("XML\\MessageBox.xml", WindowXml(R"(<Label name="label_display" height="40"/>
            <HorizontalLayout height="30"><Button name="btn_ok"/><Button name="btn_cancel"/><Button name="btn_colse"/></HorizontalLayout>)",
                                                    R"(size="360,160")"));
    }
};

// Only btn_ok makes Ask return true. While the box is modal, each script also tries a click on the
// owner at (5, 5), which the owner must not take.
TEST_F(MessageBoxTest, AnswersTrueOnlyForOk) {
    TestWindow& owner = Open(R"(<Button name="x"/>)");
    struct Case {
        const char* button;
        bool answer;
    };
    // All three cases share one owner, so each box must be fully closed before the next Ask opens
    // its own.
    for (Case c : {Case{"btn_ok", true}, Case{"btn_cancel", false}, Case{"btn_colse", false}}) {
        std::string shown;
        // Starts true, so a script that never runs also fails the input check.
        bool ownerTookInput = true;
        // The lambda runs inside Ask while the box is modal, which is why shown and ownerTookInput
        // are checked only after Ask returns.
        system.ScriptModal("MessageBox", [&](ui::headless::HeadlessWindow& w) {
            shown = w.Find("label_display")->GetText();
            ownerTookInput = Host(owner).ClickAt({5, 5});
            w.Click(c.button);
        });
        EXPECT_EQ(WarrningMessage::Ask(&owner, "Connect Error"), c.answer) << c.button;
        EXPECT_EQ(shown, "Connect Error");
        EXPECT_FALSE(ownerTookInput) << "the owner takes no input while the box is shown";
    }
    EXPECT_EQ(system.Find("MessageBox"), nullptr) << "each box is gone after it answered";
}

// A notice told while a box is open waits for it and then shows on its own: two boxes are
// never open at once, and notices keep their order.
TEST_F(MessageBoxTest, NoticesToldWhileABoxIsOpenFollowItOneAtATime) {
    TestWindow& owner = Open(R"(<Button name="x"/>)");
    std::vector<std::string> shown;
    // The first script tells two more notices from inside the box showing "first". They must wait
    // rather than open, and each of the two later boxes is answered by one of the remaining queued
    // scripts.
    const auto answer = [&](ui::headless::HeadlessWindow& w) {
        shown.push_back(w.Find("label_display")->GetText());
        if (shown.size() == 1) {
            WarrningMessage::Tell(&owner, "second");
            WarrningMessage::Tell(&owner, "third");
            EXPECT_EQ(shown.size(), 1u) << "a notice opened a box over the open one";
        }
        w.Click("btn_ok");
    };
    // Three scripts are queued for three boxes before any Tell. HasPendingScripts then confirms
    // that exactly three boxes went modal.
    for (int i = 0; i < 3; ++i)
        system.ScriptModal("MessageBox", answer);
    // By the time this Tell returns, all three boxes have been shown and answered in order.
    WarrningMessage::Tell(&owner, "first");
    EXPECT_EQ(shown, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_FALSE(system.HasPendingScripts());
    EXPECT_EQ(system.Find("MessageBox"), nullptr);
}

TEST_F(MessageBoxTest, EscapeAnswersLikeCancelWithResultTwo) {
    TestWindow& owner = Open(R"(<Button name="x"/>)");
    // Starts at 0, so a script that never runs cannot pass the check for 2.
    int result = 0;
    system.ScriptModal("MessageBox", [&](ui::headless::HeadlessWindow& w) {
        w.PressKey(ui::kKeyTab);  // focus on a button does not keep Escape from the box
        w.PressKey(ui::kKeyEscape);
        // Result is read inside the script, while the box still exists. Escape must leave 2 here
        // and make Ask answer false.
        result = w.Result();
    });
    EXPECT_FALSE(WarrningMessage::Ask(&owner, "Connect Error"));
    EXPECT_EQ(result, 2);
}

// Tab puts focus on btn_ok, so Return must act as that button's click and Ask must answer true.
TEST_F(MessageBoxTest, EnterOnTheFocusedButtonAnswersAsItsClick) {
    TestWindow& owner = Open(R"(<Button name="x"/>)");
    system.ScriptModal("MessageBox", [&](ui::headless::HeadlessWindow& w) {
        w.PressKey(ui::kKeyTab);  // the first stop of this box
        w.PressKey(ui::kKeyReturn);
    });
    EXPECT_TRUE(WarrningMessage::Ask(&owner, "Save?")) << "Enter on btn_ok answers OK";
}

}  // namespace
