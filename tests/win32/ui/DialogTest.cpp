// Modal dialogs on the Win32 host: results, the disabled owner, self-deletion, and no GDI
// objects left behind.
#include "tests/win32/ui/GdiCount.h"
#include "tests/win32/ui/Win32Fixture.h"
#include "ui/Button.h"
#include "ui/win32/GdiHandle.h"

namespace {

using namespace win32test;

constexpr unsigned kMsgRunScript = ui::kMsgUser + 77;

// A question dialog in the shape of the program's message box: OK closes with 1, cancel
// and the close button with 2. It deletes itself when it ends. Once it is shown, it runs
// `script` from its own loop.
class QuestionDialog : public ui::WindowImplBase {
public:
    QuestionDialog(int* finals, std::function<void(QuestionDialog&)> script)
        : m_finals(finals), m_script(std::move(script)) {}
    std::string GetWindowClassName() const override { return "TalvoranTestQuestion"; }
    std::string GetSkinFile() const override { return "XML\\question.xml"; }
    void Notify(ui::TNotifyUI& msg) override {
        if (msg.sType == "windowinit")
            PostMessage(kMsgRunScript);
        else if (msg.sType == "click" && msg.pSender->GetName() == "okbtn")
            Close(1);
        else if (msg.sType == "click" &&
                 (msg.pSender->GetName() == "cancelbtn" || msg.pSender->GetName() == "closebtn"))
            Close(2);
    }
    intptr_t HandleCustomMessage(unsigned msg, uintptr_t, intptr_t, bool& handled) override {
        handled = msg == kMsgRunScript;
        if (handled && m_script)
            m_script(*this);
        return 0;
    }
    void OnFinalMessage() override {
        ++*m_finals;
        delete this;
    }

private:
    int* m_finals;
    std::function<void(QuestionDialog&)> m_script;
};

const char* const kQuestionXml = R"(<?xml version="1.0" encoding="utf-8"?>
<Window size="240,120" caption="0,0,0,30">
  <Font id="0" name="Tahoma" size="12" default="true"/>
  <VerticalLayout bkcolor="#FF15171C" inset="10,10,10,10" childpadding="8">
    <HorizontalLayout height="30">
      <Label text="Overwrite the device settings?" textcolor="#FFE6E8EB"/>
      <Button name="closebtn" width="24" text="x" textcolor="#FFE6E8EB" bkcolor="#FF2A2E36"/>
    </HorizontalLayout>
    <Control/>
    <HorizontalLayout height="30" childpadding="10">
      <Control/>
      <Button name="okbtn" width="80" text="OK" textcolor="#FF0B0D10" bkcolor="#FFE8364A"/>
      <Button name="cancelbtn" width="80" text="Cancel" textcolor="#FFE6E8EB" bkcolor="#FF2A2E36"/>
    </HorizontalLayout>
  </VerticalLayout>
</Window>)";

class DialogTest : public Win32UiTest {
protected:
    void SetUp() override {
        Win32UiTest::SetUp();
        skin.Write("XML\\question.xml", kQuestionXml);
    }
    // Creates the dialog over `owner` and shows it modally; returns the result.
    int RunQuestion(ui::WindowImplBase* owner, std::function<void(QuestionDialog&)> script) {
        auto* dialog = new QuestionDialog(&finals, std::move(script));
        if (!dialog->Create(owner, "Question", ui::kStylePopup, {})) {
            ADD_FAILURE() << dialog->GetBuildError();
            delete dialog;
            return -1;
        }
        dialog->CenterWindow();
        return dialog->ShowModal();
    }
    int finals = 0;
};

struct CloseCase {
    const char* how;
    int expected;
};

TEST_F(DialogTest, ReturnsOneForOkAndTwoForCancelAndCloseWhileTheOwnerTakesNoInput) {
    TestWindow& owner = Open(R"(<Button name="ownerbtn" height="40" width="120" bkcolor="#FF2A2E36"/>)");
    HWND ownerHwnd = Hwnd(owner);
    const CloseCase cases[] = {{"okbtn", 1}, {"cancelbtn", 2}, {"closebtn", 2}, {"WM_CLOSE", 2}};
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.how);
        owner.notes.clear();
        bool ownerEnabledWhileShown = true;
        int before = finals;
        int result = RunQuestion(&owner, [&](QuestionDialog& dialog) {
            ownerEnabledWhileShown = IsWindowEnabled(ownerHwnd) != FALSE;
            HWND self = static_cast<HWND>(dialog.GetHost()->NativeHandle());
            RECT mine{};
            GetWindowRect(self, &mine);
            // Clicking the owner's button first must do nothing while the dialog is up.
            ClickAt(CenterOf(owner, "ownerbtn"));
            Settle(200);  // the click has reached (or been refused by) the owner
            if (std::string(c.how) == "WM_CLOSE") {
                ::PostMessageW(self, WM_CLOSE, 0, 0);
            } else {
                ui::CControlUI* button = dialog.GetPaintManager().FindControl(c.how);
                ClickAt(ToScreen(self, button->GetPos().Center()));
            }
        });
        EXPECT_EQ(result, c.expected);
        EXPECT_FALSE(ownerEnabledWhileShown) << "the owner must be disabled while the dialog is shown";
        EXPECT_EQ(finals, before + 1) << "the dialog ends exactly once";
        EXPECT_TRUE(IsWindowEnabled(ownerHwnd)) << "the owner is enabled again";
        Settle();
        EXPECT_TRUE(owner.Only({"click"}).empty()) << "the owner took a click while the dialog was shown";
        EXPECT_EQ(GetActiveWindow(), ownerHwnd) << "the owner is active again";
    }
    // And the owner takes input again afterwards.
    Click(owner, "ownerbtn");
    EXPECT_TRUE(PumpUntil([&] { return !owner.Only({"click"}).empty(); }));
}

TEST_F(DialogTest, CloseCompletesLaterAndTheFirstResultWins) {
    TestWindow& owner = Open(R"(<Control/>)");
    int result = RunQuestion(&owner, [&](QuestionDialog& dialog) {
        dialog.Close(1);
        EXPECT_TRUE(dialog.GetHost()->IsAlive()) << "the window still exists right after Close";
        dialog.Close(2);
    });
    EXPECT_EQ(result, 1);
}

TEST_F(DialogTest, ShowingAndClosingADialogAHundredTimesLeavesNoGdiObjects) {
    TestWindow& owner = Open(R"(<Control bkcolor="#FF15171C"/>)");
    auto cycle = [&] {
        int result = RunQuestion(&owner, [](QuestionDialog& dialog) {
            // Paint it for real (fonts, back buffer) before closing.
            UpdateWindow(static_cast<HWND>(dialog.GetHost()->NativeHandle()));
            dialog.Close(1);
        });
        EXPECT_EQ(result, 1);
    };
    cycle();  // the first run makes the process-wide caches
    Settle();
    DWORD before = CountGdiObjects();
    {
        // The count must see a single object, or the comparison below proves nothing.
        ui::win32::GdiObject<HBRUSH> probe(CreateSolidBrush(RGB(1, 2, 3)));
        ASSERT_EQ(CountGdiObjects(), before + 1);
    }
    for (int i = 0; i < 100; ++i)
        cycle();
    Settle();
    DWORD after = CountGdiObjects();
    EXPECT_EQ(finals, 101);
    EXPECT_EQ(after, before) << "GDI objects leaked over 100 dialogs";
}

}  // namespace
