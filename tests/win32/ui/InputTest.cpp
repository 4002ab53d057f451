// Real input (SendInput) into a real window gives the same notifications as the toolkit's
// own tests drive through the headless host.
#include "tests/support/win32/Win32Fixture.h"
#include "ui/Button.h"
#include "ui/Combo.h"
#include "ui/Edit.h"
#include "ui/List.h"
#include "ui/Slider.h"
#include "ui/TreeView.h"
#include "ui/win32/DropDownWindow.h"

namespace {

using namespace testing_support;

// One layout for most tests: a button, a two-option group with o1 selected, a check box, a
// three-item combo starting on item 0 with 20 px items, a 0–100 slider at 50, a numbers-only edit
// of at most three characters, and a button to click when leaving the edit.
const char* const kControls = R"(
    <HorizontalLayout height="40" childpadding="10">
      <Button name="b" width="100" bkcolor="#FF2A2E36"/>
      <Option name="o1" group="g" selected="true" width="60" bkcolor="#FF2A2E36"/>
      <Option name="o2" group="g" width="60" bkcolor="#FF2A2E36"/>
      <CheckBox name="c" width="60" bkcolor="#FF2A2E36"/>
    </HorizontalLayout>
    <Combo name="combo" height="30" width="200" selectedid="0" itemheight="20">
      <ListLabelElement text="K30"/><ListLabelElement text="M20"/><ListLabelElement text="M72"/>
    </Combo>
    <Slider name="s" height="20" width="210" min="0" max="100" value="50" thumbsize="10,10"/>
    <Edit name="e" height="26" width="120" numberonly="true" maxchar="3"/>
    <Button name="elsewhere" height="30" width="100"/>)";

class InputTest : public Win32UiTest {
protected:
    // The pointer is parked at (5,5) before the window opens, so no control starts under it. Once
    // the window is in the foreground and settled, the notes are cleared, so each test sees only
    // what its own input caused.
    TestWindow& OpenControls() {
        MoveMouse({5, 5});  // away from where the window appears
        TestWindow& w = Open(kControls);
        SetForegroundWindow(Hwnd(w));
        Settle();
        w.notes.clear();
        return w;
    }
};

TEST_F(InputTest, ClicksOnButtonOptionAndCheckBoxNotifyAsInTheToolkit) {
    TestWindow& w = OpenControls();
    Click(w, "b");
    // PumpUntil waits for the first click, then Settle lets any late duplicate arrive. The
    // equality check therefore proves there was exactly one click.
    ASSERT_TRUE(PumpUntil([&] { return !w.Only({"click"}).empty(); })) << "the button click never arrived";
    Settle();
    EXPECT_EQ(w.Only({"click"}), (std::vector<Note>{{"click", "b"}}));

    w.notes.clear();
    Click(w, "o2");
    // Waits for both selection changes. o1 must be reported with 0 before o2 with 1, both after
    // the click itself.
    ASSERT_TRUE(PumpUntil([&] { return w.Only({"selectchanged"}).size() >= 2; }));
    Settle();
    EXPECT_EQ(w.Only({"click", "selectchanged"}),
              (std::vector<Note>{{"click", "o2"}, {"selectchanged", "o1", 0}, {"selectchanged", "o2", 1}}));

    w.notes.clear();
    // Each click on the check box waits for its own selectchanged before the next one. That gives
    // 1 and then 0 as the box is checked and unchecked.
    Click(w, "c");
    ASSERT_TRUE(PumpUntil([&] { return !w.Only({"selectchanged"}).empty(); }));
    Click(w, "c");
    ASSERT_TRUE(PumpUntil([&] { return w.Only({"selectchanged"}).size() >= 2; }));
    Settle();
    EXPECT_EQ(w.Only({"selectchanged"}),
              (std::vector<Note>{{"selectchanged", "c", 1}, {"selectchanged", "c", 0}}));
}

TEST_F(InputTest, HoverSendsEnterAndLeave) {
    TestWindow& w = OpenControls();
    MoveMouse(CenterOf(w, "b"));
    ASSERT_TRUE(PumpUntil([&] { return !w.Only({"mouseenter"}).empty(); }));
    // Moving from b to o1 must put b's mouseleave between the two mouseenter notes.
    MoveMouse(CenterOf(w, "o1"));
    ASSERT_TRUE(PumpUntil([&] { return w.Only({"mouseenter"}).size() >= 2; }));
    EXPECT_EQ(w.Only({"mouseenter", "mouseleave"}),
              (std::vector<Note>{{"mouseenter", "b"}, {"mouseleave", "b"}, {"mouseenter", "o1"}}));
}

TEST_F(InputTest, SliderDragPastTheEndSendsChangingThenOneChangedAtMax) {
    TestWindow& w = OpenControls();
    auto* s = Get<ui::CSliderUI>(w, "s");
    // from is the slider's centre, at value 50, and past is 40 px beyond its right edge. The drag
    // goes through the midpoint first, so at least one valuechanging comes before the release.
    ui::Rect r = s->GetPos();
    POINT from = ToScreen(Hwnd(w), r.Center());
    POINT past = ToScreen(Hwnd(w), {r.right + 40, r.top + 5});
    SendAll({MouseInput(MOUSEEVENTF_MOVE, from), MouseInput(MOUSEEVENTF_LEFTDOWN),
             MouseInput(MOUSEEVENTF_MOVE, {(from.x + past.x) / 2, from.y}),
             MouseInput(MOUSEEVENTF_MOVE, past), MouseInput(MOUSEEVENTF_LEFTUP)});
    ASSERT_TRUE(PumpUntil([&] { return !w.Only({"valuechanged"}).empty(); })) << "the drag never ended";
    Settle();
    auto notes = w.Only({"valuechanging", "valuechanged"});
    ASSERT_GE(notes.size(), 2u);
    EXPECT_EQ(notes.back(), (Note{"valuechanged", "s"}));
    // Every note except the last must be valuechanging, so valuechanged appears once, at the end.
    for (size_t i = 0; i + 1 < notes.size(); ++i)
        EXPECT_EQ(notes[i].type, "valuechanging") << "only one valuechanged, on release";
    EXPECT_EQ(s->GetValue(), 100) << "the capture follows the pointer past the end";
}

TEST_F(InputTest, ComboListPicksAnItemAndClosesOnEscapeOrOutsideClick) {
    TestWindow& w = OpenControls();
    auto* combo = Get<ui::CComboUI>(w, "combo");
    // The drop-down is a separate top-level window found by its class name. A null handle means it
    // is closed.
    auto findList = [] { return FindWindowW(ui::win32::DropDownWindow::kClassName, nullptr); };

    Click(w, "combo");
    ASSERT_TRUE(PumpUntil([&] { return findList() && IsWindowVisible(findList()); })) << "no drop-down list";
    EXPECT_TRUE(combo->IsDropped());
    RECT list{};
    GetWindowRect(findList(), &list);
    EXPECT_GE(list.top, CenterOf(w, "combo").y) << "the list opens below the box";
    // Items are 20 px high inside a 1 px border: the middle of item 2.
    ClickAt({list.left + 30, list.top + 1 + 2 * 20 + 10});
    ASSERT_TRUE(PumpUntil([&] { return !w.Only({"itemselect"}).empty(); })) << "picking sent nothing";
    Settle();
    // The two numbers are the new index 2 and the previous index 0.
    EXPECT_EQ(w.Only({"itemselect"}), (std::vector<Note>{{"itemselect", "combo", 2, 0}}));
    EXPECT_EQ(combo->GetText(), "M72");
    EXPECT_FALSE(combo->IsDropped());
    EXPECT_EQ(findList(), nullptr);

    // Second round: Escape must close the list. Third round: a click on b, outside the list, must
    // close it without picking anything.
    w.notes.clear();
    Click(w, "combo");
    ASSERT_TRUE(PumpUntil([&] { return findList() != nullptr; }));
    TypeKeys({VK_ESCAPE});
    ASSERT_TRUE(PumpUntil([&] { return findList() == nullptr; })) << "Escape left the list open";
    EXPECT_FALSE(combo->IsDropped());

    Click(w, "combo");
    ASSERT_TRUE(PumpUntil([&] { return findList() != nullptr; }));
    ClickAt(CenterOf(w, "b"));
    ASSERT_TRUE(PumpUntil([&] { return findList() == nullptr; })) << "an outside click left the list open";
    Settle();
    EXPECT_TRUE(w.Only({"itemselect"}).empty()) << "closing without a pick selects nothing";
    // The selection from the first round, 2, is unchanged.
    EXPECT_EQ(combo->GetCurSel(), 2);
}

TEST_F(InputTest, TypingIntoANumbersOnlyEditAndLeavingIt) {
    TestWindow& w = OpenControls();
    auto* e = Get<ui::CEditUI>(w, "e");
    Click(w, "e");
    ASSERT_TRUE(PumpUntil([&] { return e->IsFocused(); })) << "clicking the edit did not focus it";
    // A and the period are refused, and 4 would exceed maxchar 3. The text ends as 123 after
    // exactly three textchanged notes, and Backspace then leaves 12.
    TypeKeys({'1', 'A', '2', VK_OEM_PERIOD, '3', '4'});
    ASSERT_TRUE(PumpUntil([&] { return w.Only({"textchanged"}).size() >= 3; }));
    Settle();
    EXPECT_EQ(e->GetText(), "123") << "letters and signs are refused, the length stops at maxchar";
    EXPECT_EQ(w.Only({"textchanged"}).size(), 3u);
    TypeKeys({VK_BACK});
    ASSERT_TRUE(PumpUntil([&] { return e->GetText() == "12"; }));

    // Clicking another button must move focus off the edit and send exactly one killfocus, from e.
    Click(w, "elsewhere");
    ASSERT_TRUE(PumpUntil([&] { return !w.Only({"killfocus"}).empty(); })) << "leaving the edit sent nothing";
    auto kills = w.Only({"killfocus"});
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills[0].sender, "e");
}

TEST_F(InputTest, PasteTakesOnlyTheDigitsOfTheClipboard) {
    TestWindow& w = OpenControls();
    auto* e = Get<ui::CEditUI>(w, "e");
    ASSERT_TRUE(OpenClipboard(Hwnd(w)));
    EmptyClipboard();
    // After Ctrl+V only the digits 4567 are kept, and maxchar 3 cuts them to 456.
    const wchar_t text[] = L"4x5y6z7";
    // sizeof(text) includes the terminating null, as CF_UNICODETEXT expects. Once SetClipboardData
    // succeeds, the clipboard owns this memory.
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, sizeof(text));
    memcpy(GlobalLock(data), text, sizeof(text));
    GlobalUnlock(data);
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();

    Click(w, "e");
    ASSERT_TRUE(PumpUntil([&] { return e->IsFocused(); }));
    // Ctrl down, V down, V up, Ctrl up are built as one vector and sent together.
    SendAll([] {
        std::vector<INPUT> in(4);
        for (auto& i : in)
            i.type = INPUT_KEYBOARD;
        in[0].ki.wVk = VK_CONTROL;
        in[1].ki.wVk = 'V';
        in[2].ki.wVk = 'V';
        in[2].ki.dwFlags = KEYEVENTF_KEYUP;
        in[3].ki.wVk = VK_CONTROL;
        in[3].ki.dwFlags = KEYEVENTF_KEYUP;
        return in;
    }());
    ASSERT_TRUE(PumpUntil([&] { return !e->GetText().empty(); })) << "nothing was pasted";
    EXPECT_EQ(e->GetText(), "456");
}

TEST_F(InputTest, ListSelectsOnClickAsksForAMenuOnRightClickAndScrollsByWheel) {
    MoveMouse({5, 5});
    TestWindow& w = Open(R"(
      <List name="Macro_Info_list_M72" height="100" width="200" itemheight="25" vscrollbar="true" menu="true">
        <ListLabelElement name="i0" text="one"/><ListLabelElement name="i1" text="two"/>
        <ListLabelElement name="i2" text="three"/><ListLabelElement name="i3" text="four"/>
        <ListLabelElement name="i4" text="five"/><ListLabelElement name="i5" text="six"/>
      </List>)");
    SetForegroundWindow(Hwnd(w));
    Settle();
    auto* list = Get<ui::CListUI>(w, "Macro_Info_list_M72");
    w.notes.clear();
    Click(w, "i1");
    ASSERT_TRUE(PumpUntil([&] { return !w.Only({"itemselect"}).empty(); }));
    // -1 is the previous index, because nothing was selected before.
    EXPECT_EQ(w.Only({"itemselect"}), (std::vector<Note>{{"itemselect", "Macro_Info_list_M72", 1, -1}}));

    POINT at = CenterOf(w, "i1");
    // With menu set to true on the list, a right click on i1 must raise a menu note whose sender
    // is the list itself.
    SendAll({MouseInput(MOUSEEVENTF_MOVE, at), MouseInput(MOUSEEVENTF_RIGHTDOWN),
             MouseInput(MOUSEEVENTF_RIGHTUP)});
    ASSERT_TRUE(PumpUntil([&] { return !w.Only({"menu"}).empty(); })) << "a right click asked for no menu";
    EXPECT_EQ(w.Only({"menu"})[0].sender, "Macro_Info_list_M72");

    // One notch down uses a negative WHEEL_DELTA. Six 25 px items take 150 px in a 100 px list, so
    // there is room to scroll and the position must rise above 0.
    INPUT wheel = MouseInput(MOUSEEVENTF_WHEEL);
    wheel.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
    SendAll({wheel});
    ASSERT_TRUE(PumpUntil([&] { return list->GetScrollPos() > 0; })) << "the wheel did not scroll the list";
}

TEST_F(InputTest, TreeFolderButtonCollapsesAndExpandsItsNode) {
    MoveMouse({5, 5});
    TestWindow& w = Open(R"(
      <TreeView name="tree" height="120" width="200" itemheight="24">
        <TreeNode name="group" text="Shooter"><TreeNode name="leaf" text="Rapid fire"/></TreeNode>
      </TreeView>)");
    SetForegroundWindow(Hwnd(w));
    Settle();
    auto* group = Get<ui::CTreeNodeUI>(w, "group");
    auto* leaf = Get<ui::CTreeNodeUI>(w, "leaf");
    ASSERT_TRUE(group && leaf);
    w.notes.clear();
    // Clicking the centre of the folder button collapses group and hides leaf, and a second click
    // expands it again. Each toggle sends one itemexpand, two in all.
    ClickAt(ToScreen(Hwnd(w), group->GetFolderRect().Center()));
    ASSERT_TRUE(PumpUntil([&] { return !group->IsExpanded(); }))
        << "the folder button did not collapse the node";
    EXPECT_FALSE(leaf->IsVisible());
    ClickAt(ToScreen(Hwnd(w), group->GetFolderRect().Center()));
    ASSERT_TRUE(PumpUntil([&] { return group->IsExpanded(); }));
    EXPECT_TRUE(leaf->IsVisible());
    Settle();
    EXPECT_EQ(w.Only({"itemexpand"}).size(), 2u);
}

}  // namespace
