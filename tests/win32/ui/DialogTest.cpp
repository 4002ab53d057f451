// Modal dialogs on the Win32 host: results, the disabled owner, self-deletion, and no GDI
// objects left behind.
#include "platform/Paths.h"
#include "tests/support/win32/GdiCount.h"
#include "tests/support/win32/Win32Fixture.h"
#include "ui/Button.h"
#include "ui/win32/GdiHandle.h"

namespace {

using namespace testing_support;

// A private message code in the toolkit's user range. The dialog posts it to itself on windowinit,
// so the script runs from the message loop after initialisation has finished.
constexpr unsigned kMsgRunScript = ui::kMsgUser + 77;

// A dialog over one of the program's real layouts that, once shown, runs `script` from
// inside its own modal loop. It deletes itself when it ends.
class ScriptedDialog : public ui::WindowImplBase {
public:
    // finals points at the fixture's counter, which is bumped when the dialog ends. It must stay
    // valid until OnFinalMessage runs.
    ScriptedDialog(std::string className, std::filesystem::path folder, std::string file, int* finals,
                   std::function<void(ScriptedDialog&)> script)
        : m_className(std::move(className)),
          m_folder(std::move(folder)),
          m_file(std::move(file)),
          m_finals(finals),
          m_script(std::move(script)) {}
    std::string GetWindowClassName() const override { return m_className; }
    std::filesystem::path GetSkinFolder() const override { return m_folder; }
    std::string GetSkinFile() const override { return m_file; }
    // Maps both real layouts' button names to results: the OK names close with 1, the cancel and
    // close names with 2. Every textchanged is logged as name=text, so a test can read each step
    // of typing.
    void Notify(ui::TNotifyUI& msg) override {
        if (msg.sType == "windowinit")
            PostMessage(kMsgRunScript);
        else if (msg.sType == "click" && (Named(msg, "btn_ok") || Named(msg, "okbtn")))
            Close(1);
        else if (msg.sType == "click" && (Named(msg, "btn_cancel") || Named(msg, "btn_colse") ||
                                          Named(msg, "cancelbtn") || Named(msg, "closebtn")))
            Close(2);
        else if (msg.sType == "textchanged")
            typed.push_back(msg.pSender->GetName() + "=" + msg.pSender->GetText());
    }
    // Claims only kMsgRunScript and leaves every other message unhandled. The message is claimed
    // even when no script was given.
    intptr_t HandleCustomMessage(unsigned msg, uintptr_t, intptr_t, bool& handled) override {
        handled = msg == kMsgRunScript;
        if (handled && m_script)
            m_script(*this);
        return 0;
    }
    // Counts the ending and then deletes the dialog, so callers must not delete a dialog that was
    // created successfully. Nothing may touch the object after this call.
    void OnFinalMessage() override {
        ++*m_finals;
        delete this;
    }
    HWND Hwnd() const { return static_cast<HWND>(GetHost()->NativeHandle()); }
    // Returns the screen point at the centre of the named control, for ClickAt. A missing name
    // records a failure and returns (0,0) instead of dereferencing null.
    POINT CenterOf(std::string_view name) {
        ui::CControlUI* c = m_pm.FindControl(name);
        EXPECT_NE(c, nullptr) << name;
        return c ? ToScreen(Hwnd(), c->GetPos().Center()) : POINT{};
    }

    std::vector<std::string> typed;

private:
    // A notification without a sender never matches any name.
    static bool Named(const ui::TNotifyUI& msg, std::string_view name) {
        return msg.pSender && msg.pSender->GetName() == name;
    }
    std::string m_className;
    std::filesystem::path m_folder;
    std::string m_file;
    int* m_finals;
    std::function<void(ScriptedDialog&)> m_script;
};

class DialogTest : public Win32UiTest {
protected:
    // The program's message box layout over `owner`, shown modally; returns the result.
    int RunQuestion(ui::WindowImplBase* owner, std::function<void(ScriptedDialog&)> script) {
        return RunModal(owner, "MessageBox", platform::programFolderPath() / "res" / "Skin",
                        "XML\\MessageBox.xml", std::move(script));
    }
    // The dialog is created on the heap because it deletes itself at its final message. If Create
    // fails, that path is never reached, so the dialog is deleted here and -1 is returned.
    // Otherwise the call blocks in ShowModal and returns the result of the first Close.
    int RunModal(ui::WindowImplBase* owner, std::string className, std::filesystem::path folder,
                 std::string file, std::function<void(ScriptedDialog&)> script) {
        auto* dialog = new ScriptedDialog(std::move(className), std::move(folder), std::move(file), &finals,
                                          std::move(script));
        if (!dialog->Create(owner, "MessageBox", ui::kStylePopup | ui::kStyleToolWindow, {})) {
            ADD_FAILURE() << dialog->GetBuildError();
            delete dialog;
            return -1;
        }
        dialog->CenterWindow();
        return dialog->ShowModal();
    }
    // Counts final messages across every dialog the test ran. Tests compare it before and after to
    // show that each dialog ended exactly once.
    int finals = 0;
};

// One way to end the question dialog, either a control name to click or WM_CLOSE, paired with the
// result it must give.
struct CloseCase {
    const char* how;
    int expected;
};

TEST_F(DialogTest, ReturnsOneForOkAndTwoForCancelAndCloseWhileTheOwnerTakesNoInput) {
    TestWindow& owner = Open(R"(<Button name="ownerbtn" height="40" width="120" bkcolor="#FF2A2E36"/>)");
    HWND ownerHwnd = Hwnd(owner);
    const CloseCase cases[] = {{"btn_ok", 1}, {"btn_cancel", 2}, {"btn_colse", 2}, {"WM_CLOSE", 2}};
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.how);
        owner.notes.clear();
        // Set inside the modal loop and checked after it returns. Because it starts true, a script
        // that never ran fails the disabled-owner check.
        bool ownerEnabledWhileShown = true;
        int before = finals;
        int result = RunQuestion(&owner, [&](ScriptedDialog& dialog) {
            ownerEnabledWhileShown = IsWindowEnabled(ownerHwnd) != FALSE;
            HWND self = dialog.Hwnd();
            // Clicking the owner's button first must do nothing while the dialog is up.
            ClickAt(CenterOf(owner, "ownerbtn"));
            Settle(200);  // the click has reached (or been refused by) the owner
            if (std::string(c.how) == "WM_CLOSE") {
                ::PostMessageW(self, WM_CLOSE, 0, 0);
            } else {
                ClickAt(dialog.CenterOf(c.how));
            }
        });
        EXPECT_EQ(result, c.expected);
        EXPECT_FALSE(ownerEnabledWhileShown) << "the owner must be disabled while the dialog is shown";
        EXPECT_EQ(finals, before + 1) << "the dialog ends exactly once";
        EXPECT_TRUE(IsWindowEnabled(ownerHwnd)) << "the owner is enabled again";
        Settle();
        // Notes were cleared at the start of each round, so any click logged here came from the
        // click sent while the dialog was up.
        EXPECT_TRUE(owner.Only({"click"}).empty()) << "the owner took a click while the dialog was shown";
        EXPECT_EQ(GetActiveWindow(), ownerHwnd) << "the owner is active again";
    }
    // And the owner takes input again afterwards.
    Click(owner, "ownerbtn");
    EXPECT_TRUE(PumpUntil([&] { return !owner.Only({"click"}).empty(); }));
}

TEST_F(DialogTest, CloseCompletesLaterAndTheFirstResultWins) {
    TestWindow& owner = Open(R"(<Control/>)");
    // The second Close comes while the window is still alive. It must not replace the first
    // result, so ShowModal returns 1.
    int result = RunQuestion(&owner, [&](ScriptedDialog& dialog) {
        dialog.Close(1);
        EXPECT_TRUE(dialog.GetHost()->IsAlive()) << "the window still exists right after Close";
        dialog.Close(2);
    });
    EXPECT_EQ(result, 1);
}

// Each cycle opens the real message box, paints it and closes it with 1. finals reaching 101 shows
// that all 101 dialogs ended.
TEST_F(DialogTest, ShowingAndClosingADialogAHundredTimesLeavesNoGdiObjects) {
    TestWindow& owner = Open(R"(<Control bkcolor="#FF15171C"/>)");
    auto cycle = [&] {
        int result = RunQuestion(&owner, [](ScriptedDialog& dialog) {
            // Paint it for real (fonts, back buffer) before closing.
            UpdateWindow(dialog.Hwnd());
            dialog.Close(1);
        });
        EXPECT_EQ(result, 1);
    };
    cycle();  // the first run makes the process-wide caches
    Settle();
    // The baseline is taken after one cycle and a settle, so the 100 cycles that follow are
    // compared against a count that already includes the caches.
    DWORD before = CountGdiObjects();
    {
        // The count must see a single object, or the comparison below proves nothing.
        platform::UniqueGdiObject<HBRUSH> probe(CreateSolidBrush(RGB(1, 2, 3)));
        ASSERT_EQ(CountGdiObjects(), before + 1);
    }
    for (int i = 0; i < 100; ++i)
        cycle();
    Settle();
    DWORD after = CountGdiObjects();
    EXPECT_EQ(finals, 101);
    EXPECT_EQ(after, before) << "GDI objects leaked over 100 dialogs";
}

TEST_F(DialogTest, ColourPickerLayoutFromItsOwnSkinFolderTakesTypedValues) {
    TestWindow& owner = Open(R"(<Control bkcolor="#FF15171C"/>)");
    std::vector<std::string> typed;
    // The picker layout comes from a different skin folder than the message box. The red edit is
    // cleared, then 2, X, 0, 0, 7 are typed. X is refused and 7 would be a fourth character, so
    // exactly three textchanged entries are expected.
    int result = RunModal(&owner, "ColorPicker", platform::programFolderPath() / "res" / "TalvoranSkin",
                          "XML\\ColorPicker.xml", [&](ScriptedDialog& dialog) {
                              dialog.GetPaintManager().FindControl("r_edit")->SetText("");
                              ClickAt(dialog.CenterOf("r_edit"));
                              Settle(100);
                              TypeKeys({'2', 'X', '0', '0', '7'});
                              Settle(200);
                              // Copied before OK is clicked, because once the dialog ends it
                              // deletes itself along with its typed list.
                              typed = dialog.typed;
                              ClickAt(dialog.CenterOf("okbtn"));
                          });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(typed, (std::vector<std::string>{"r_edit=2", "r_edit=20", "r_edit=200"}))
        << "digits only, three at most";
}

}  // namespace
