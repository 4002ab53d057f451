/*
 * Drives controls with simulated mouse, keyboard and clipboard input, either through the fixture's
 * Host helpers or the paint manager's On* handlers. Each test checks the notifications sent, in
 * order, and the state left behind. w.notes collects every notification and Only filters it to the
 * listed types. Tests therefore clear notes just before the action they check, so earlier setup
 * noise is not counted.
 */
#include <gtest/gtest.h>

#include "tests/support/ToolkitFixture.h"
#include "ui/Button.h"
#include "ui/Combo.h"
#include "ui/Edit.h"
#include "ui/List.h"
#include "ui/Slider.h"
#include "ui/TreeView.h"

namespace {

using namespace testing_support;

class ControlsTest : public ToolkitTest {};

TEST_F(ControlsTest, OptionClickMovesTheGroupSelectionLoserFirst) {
    TestWindow& w = Open(R"(<HorizontalLayout height="30">
        <Option name="a" group="dpi" selected="true" width="50"/>
        <Option name="b" group="dpi" width="50"/>
        <Option name="other" group="led" selected="true" width="50"/>
      </HorizontalLayout>)");
    w.notes.clear();
    ASSERT_TRUE(Host(w).Click("b"));
    // The click comes first. Then the group's previous selection is cleared before the new one is
    // set, and the third field carries the new selected state.
    EXPECT_EQ(w.Only({"click", "selectchanged"}),
              (std::vector<Note>{{"click", "b"}, {"selectchanged", "a", 0}, {"selectchanged", "b", 1}}));
    EXPECT_FALSE(Get<ui::COptionUI>(w, "a")->IsSelected());
    EXPECT_TRUE(Get<ui::COptionUI>(w, "b")->IsSelected());
    EXPECT_TRUE(Get<ui::COptionUI>(w, "other")->IsSelected()) << "another group is untouched";

    w.notes.clear();
    ASSERT_TRUE(Host(w).Click("b"));
    EXPECT_TRUE(w.Only({"selectchanged"}).empty()) << "clicking the selected option changes nothing";
}

TEST_F(ControlsTest, CheckBoxTogglesAndQuietSelectionSendsNothing) {
    TestWindow& w = Open(R"(<CheckBox name="c" height="20"/>)");
    auto* c = Get<ui::CCheckBoxUI>(w, "c");
    w.notes.clear();
    Host(w).Click("c");
    Host(w).Click("c");
    EXPECT_EQ(w.Only({"selectchanged"}),
              (std::vector<Note>{{"selectchanged", "c", 1}, {"selectchanged", "c", 0}}));
    w.notes.clear();
    // Called with false as the second argument, the state changes and no notification is expected.
    c->Selected(true, false);
    EXPECT_TRUE(c->IsSelected());
    EXPECT_TRUE(w.notes.empty());
}

TEST_F(ControlsTest, ButtonClicksOnlyWhenReleasedInsideAndEnabled) {
    TestWindow& w = Open(
        R"(<HorizontalLayout height="40"><Button name="b" width="100"/><Button name="off" enabled="false" width="100"/></HorizontalLayout>)");
    auto& pm = w.GetPaintManager();
    ui::Rect r = Get<ui::CButtonUI>(w, "b")->GetPos();
    w.notes.clear();
    // Press in the centre, move 50 px past the right edge and release there. Releasing outside the
    // button must not click.
    pm.OnButtonDown(r.Center());
    pm.OnMouseMove({r.right + 50, r.top});
    pm.OnButtonUp({r.right + 50, r.top});
    EXPECT_TRUE(w.Only({"click"}).empty()) << "dragging off a button cancels the click";
    Host(w).Click("off");
    EXPECT_TRUE(w.Only({"click"}).empty()) << "a disabled button does not click";
    Host(w).Click("b");
    EXPECT_EQ(w.Only({"click"}).size(), 1u);
}

TEST_F(ControlsTest, HoverSendsEnterAndLeave) {
    TestWindow& w = Open(
        R"(<HorizontalLayout height="40"><Button name="x" width="100"/><Button name="y" width="100"/></HorizontalLayout>)");
    w.notes.clear();
    Host(w).Hover("x");
    Host(w).Hover("y");
    EXPECT_EQ(w.Only({"mouseenter", "mouseleave"}),
              (std::vector<Note>{{"mouseenter", "x"}, {"mouseleave", "x"}, {"mouseenter", "y"}}));
}

TEST_F(ControlsTest, SliderDragSendsChangingThenOneChanged) {
    TestWindow& w =
        Open(R"(<Slider name="s" width="210" height="20" min="0" max="100" value="0" thumbsize="10,10"/>)");
    auto* s = Get<ui::CSliderUI>(w, "s");
    ui::Rect r = s->GetPos();
    w.notes.clear();
    // The drag ends 40 px beyond the slider's right edge.
    ASSERT_TRUE(Host(w).Drag("s", {r.right + 40, r.top + 5}));
    auto notes = w.Only({"valuechanging", "valuechanged"});
    ASSERT_GE(notes.size(), 2u);
    EXPECT_EQ(notes.back().type, "valuechanged");
    for (size_t i = 0; i + 1 < notes.size(); ++i)
        EXPECT_EQ(notes[i].type, "valuechanging");
    EXPECT_EQ(s->GetValue(), 100) << "dragging past the end stops at max";

    w.notes.clear();
    // A press and release at the left edge maps to min, 0, and sends exactly one valuechanged.
    w.GetPaintManager().OnButtonDown({r.left, r.top + 5});
    w.GetPaintManager().OnButtonUp({r.left, r.top + 5});
    EXPECT_EQ(w.Only({"valuechanged"}).size(), 1u);
    EXPECT_EQ(s->GetValue(), 0);
}

TEST_F(ControlsTest, SliderMapsEveryValueOfAShortRange) {
    TestWindow& w = Open(R"(<Slider name="s" width="110" height="20" min="1" max="5" thumbsize="10,10"/>)");
    auto* s = Get<ui::CSliderUI>(w, "s");
    ui::Rect r = s->GetPos();
    for (int v = 1; v <= 5; ++v) {
        // The test assumes 100 px of travel (width 110 less the 10 px thumb) starting 5 px in. The
        // range 1..5 has 4 steps, so each step is 25 px; for v=3, x = left + 5 + 50. Every value
        // must be reachable exactly.
        int x = r.left + 5 + (v - 1) * 100 / 4;
        w.GetPaintManager().OnButtonDown({x, r.top + 5});
        w.GetPaintManager().OnButtonUp({x, r.top + 5});
        EXPECT_EQ(s->GetValue(), v);
    }
}

TEST_F(ControlsTest, NumberOnlyEditFiltersLimitsAndReports) {
    TestWindow& w = Open(
        R"(<Edit name="e" numberonly="true" maxchar="3" height="24"/><Button name="elsewhere" height="24"/>)");
    auto* e = Get<ui::CEditUI>(w, "e");
    w.notes.clear();
    // From "1a2b34" the letters are refused and 1, 2, 3 are accepted. The 4 is refused at maxchar
    // 3, which leaves three textchanged notes.
    ASSERT_TRUE(Host(w).Type("e", "1a2b34"));
    EXPECT_EQ(e->GetText(), "123") << "letters are refused and the length stops at maxchar";
    EXPECT_EQ(w.Only({"textchanged"}).size(), 3u) << "one notification per accepted character";
    Host(w).PressKey(ui::kKeyBack);
    EXPECT_EQ(e->GetText(), "12");
    // Clicking another control takes focus from the edit, and exactly one killfocus comes from
    // "e".
    Host(w).Click("elsewhere");
    auto focusNotes = w.Only({"killfocus"});
    ASSERT_EQ(focusNotes.size(), 1u);
    EXPECT_EQ(focusNotes[0].sender, "e");

    w.notes.clear();
    e->SetText("7");
    EXPECT_TRUE(w.Only({"textchanged"}).empty()) << "setting text from code is not an edit";
    // Paste path: with all of "7" selected, Ctrl+V replaces it with the clipboard's digits only,
    // so the pasted letters are filtered just like typed ones.
    system.SetClipboardText("4x5y6z");
    Host(w).Click("e");
    e->SetSelAll();
    Host(w).PressKey('V', ui::kStateControl);
    EXPECT_EQ(e->GetText(), "456");
}

TEST_F(ControlsTest, EditEditsByCharactersNotBytes) {
    TestWindow& w = Open(R"(<Edit name="e" maxchar="4" height="24"/>)");
    auto* e = Get<ui::CEditUI>(w, "e");
    // Each umlaut counts as one character although it takes more than one byte, so maxchar 4 stops
    // before "x". Left puts the caret between ü and ß, and Back removes ü.
    Host(w).Type("e", "äöüßx");
    EXPECT_EQ(e->GetText(), "äöüß");
    Host(w).PressKey(ui::kKeyLeft);
    Host(w).PressKey(ui::kKeyBack);
    EXPECT_EQ(e->GetText(), "äöß");
}

TEST_F(ControlsTest, BackspaceAtTheStartLeavesTheCaretWhereTypingContinues) {
    TestWindow& w = Open(R"(<Edit name="e" height="24"/>)");
    auto* e = Get<ui::CEditUI>(w, "e");
    Host(w).Type("e", "ab");
    for (int i = 0; i < 3; ++i)  // one more than there is to delete
        Host(w).PressKey(ui::kKeyBack);
    for (char c : std::string_view("123"))  // typed on, without a click that would place the caret
        w.GetPaintManager().OnChar(static_cast<uint32_t>(c));
    EXPECT_EQ(e->GetText(), "123");
    // The caret stayed at 0 after the extra Backspace, so three typed characters leave it at 3.
    EXPECT_EQ(e->GetCaret(), 3);
}

TEST_F(ControlsTest, ComboPickSendsItemSelectWithOldAndNewIndex) {
    TestWindow& w = Open(R"(<Combo name="device_combo" height="24" selectedid="0">
        <ListLabelElement text="K30"/><ListLabelElement text="M20"/><ListLabelElement text="M72"/></Combo>)");
    auto* combo = Get<ui::CComboUI>(w, "device_combo");
    EXPECT_EQ(combo->GetText(), "K30");
    w.notes.clear();
    ASSERT_TRUE(Host(w).PickComboItem("device_combo", 2));
    // itemselect carries the new index 2, then the old index 0.
    EXPECT_EQ(w.Only({"itemselect"}), (std::vector<Note>{{"itemselect", "device_combo", 2, 0}}));
    EXPECT_EQ(combo->GetText(), "M72");
}

TEST_F(ControlsTest, ComboOpensOnEachPressOfADoubleClick) {
    TestWindow& w = Open(R"(<Combo name="c" height="24"><ListLabelElement text="K30"/></Combo>)");
    auto* combo = Get<ui::CComboUI>(w, "c");
    ui::Point pt = combo->GetPos().Center();
    auto& pm = w.GetPaintManager();
    pm.OnButtonDown(pt);
    pm.OnButtonUp(pt);
    // The first single click opens the list, and the host reports the combo as the open drop-down.
    ASSERT_EQ(Host(w).OpenDropDown(), combo);
    // Closes the list as a user would before clicking again.
    combo->SetDropped(false);
    // A user who closes the list and clicks again at once sends a double click.
    pm.OnDoubleClick(pt);
    pm.OnButtonUp(pt);
    EXPECT_TRUE(combo->IsDropped()) << "the second press of a double click did not open the list";
}

TEST_F(ControlsTest, ListSelectsOnClickAndAsksForAMenuOnRightClick) {
    TestWindow& w = Open(R"(<List name="Macro_Info_list_M72" height="100">
        <ListLabelElement name="i0" text="one"/><ListLabelElement name="i1" text="two"/></List>)");
    auto* list = Get<ui::CListUI>(w, "Macro_Info_list_M72");
    w.notes.clear();
    Host(w).Click("i1");
    // The list reports the selection with new index 1 and old index -1, since nothing was
    // selected. The item then reports its own click.
    EXPECT_EQ(w.Only({"itemselect", "itemclick"}),
              (std::vector<Note>{{"itemselect", "Macro_Info_list_M72", 1, static_cast<intptr_t>(-1)},
                                 {"itemclick", "i1"}}));
    EXPECT_EQ(list->GetCurSel(), 1);
    w.notes.clear();
    Host(w).RightClick("i0");
    // The menu request comes from the list, not from the item that was right-clicked.
    auto menu = w.Only({"menu"});
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0].sender, "Macro_Info_list_M72");
}

TEST_F(ControlsTest, ListKeepsSelectionIndexAcrossInsertAndRemove) {
    TestWindow& w = Open(R"(<List name="l" height="100"/>)");
    auto* list = Get<ui::CListUI>(w, "l");
    for (const char* t : {"a", "b", "c"}) {
        auto* item = new ui::CListLabelElementUI;
        item->SetText(t);
        list->Add(item);
    }
    // Selects "b" at index 1. Inserting at 0 shifts it to 2, and removing index 0 shifts it back
    // to 1.
    list->SelectItem(1, false, false);
    list->AddAt(new ui::CListLabelElementUI, 0);
    EXPECT_EQ(list->GetCurSel(), 2);
    list->RemoveAt(0);
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(list->GetItemAt(list->GetCurSel())->GetText(), "b");
    list->RemoveAt(1);
    EXPECT_EQ(list->GetCurSel(), -1) << "removing the selected item clears the selection";
}

TEST_F(ControlsTest, TreeFolderButtonCollapsesAndExpandsChildren) {
    TestWindow& w = Open(R"(<TreeView name="tree" height="200">
        <TreeNode name="g1" text="Group 1"><TreeNode name="m1" text="Macro 1"/><TreeNode name="m2" text="Macro 2"/></TreeNode>
        <TreeNode name="g2" text="Group 2"><TreeNode name="m3" text="Macro 3"/></TreeNode>
      </TreeView>)");
    auto* tree = Get<ui::CTreeViewUI>(w, "tree");
    auto* g1 = Get<ui::CTreeNodeUI>(w, "g1");
    std::vector<std::string> order;
    // The tree's items are flat, with each node followed by its descendants, so m3 is at level 1
    // under g2.
    for (int i = 0; i < tree->GetCount(); ++i)
        order.push_back(tree->GetItemAt(i)->GetName());
    EXPECT_EQ(order, (std::vector<std::string>{"g1", "m1", "m2", "g2", "m3"}));
    EXPECT_EQ(Get<ui::CTreeNodeUI>(w, "m3")->GetTreeLevel(), 1);

    Host(w).Find("g1");
    w.notes.clear();
    // The click lands on g1's folder button. It collapses only g1's children and sends one
    // itemexpand from the tree, not from the node.
    Host(w).ClickAt(g1->GetFolderRect().Center());
    EXPECT_FALSE(g1->IsExpanded());
    EXPECT_FALSE(Get<ui::CTreeNodeUI>(w, "m1")->IsVisible());
    EXPECT_TRUE(Get<ui::CTreeNodeUI>(w, "m3")->IsVisible());
    EXPECT_EQ(w.Only({"itemexpand"}), (std::vector<Note>{{"itemexpand", "tree", 0, 0}}));
    Host(w).ClickAt(g1->GetFolderRect().Center());
    EXPECT_TRUE(Get<ui::CTreeNodeUI>(w, "m2")->IsVisible());

    auto* extra = new ui::CTreeNodeUI;
    extra->SetName("m1b");
    g1->AddChildNode(extra);
    // g1's block holds indices 0 to 2 (g1, m1, m2), so the new child lands at 3, just before g2.
    EXPECT_EQ(tree->GetItemIndex(extra), 3) << "a new child goes after its parent's last descendant";
}

TEST_F(ControlsTest, DisabledControlsTakeNoInput) {
    TestWindow& w = Open(
        R"(<Slider name="s" enabled="false" width="100" height="20"/><Edit name="e" enabled="false" height="20"/>)");
    w.notes.clear();
    // Return values are ignored here, since disabled controls may refuse the drag and the typing
    // outright.
    Host(w).Drag("s", {90, 10});
    Host(w).Type("e", "12");
    EXPECT_TRUE(w.Only({"valuechanged", "valuechanging", "textchanged"}).empty());
    EXPECT_EQ(Get<ui::CEditUI>(w, "e")->GetText(), "");
}

TEST_F(ControlsTest, ADisabledContainerKeepsClicksFromEverythingInside) {
    TestWindow& w = Open(
        R"(<HorizontalLayout name="box"><Button name="b" width="60"/><Option name="o" width="60"/></HorizontalLayout>)");
    // Only the container is disabled. Clicks on its children are still expected to have no effect.
    Get<ui::CContainerUI>(w, "box")->SetEnabled(false);
    w.notes.clear();
    Host(w).Click("b");
    Host(w).Click("o");
    EXPECT_TRUE(w.Only({"click", "selectchanged"}).empty());
    Get<ui::CContainerUI>(w, "box")->SetEnabled(true);
    Host(w).Click("b");
    EXPECT_EQ(w.Only({"click"}).size(), 1u) << "enabled again, the button clicks";
}

// Records the rectangles filled, to see the cover of a disabled container.
class FillCanvas : public ui::IRenderCanvas {
public:
    // Every FillRect call in paint order. MeasureText returns a fixed 10x10, and the other drawing
    // calls do nothing.
    std::vector<std::pair<ui::Rect, ui::Color>> fills;
    ui::Size MeasureText(std::string_view, const ui::FontDesc&) override { return {10, 10}; }
    void FillRect(const ui::Rect& r, ui::Color c) override { fills.emplace_back(r, c); }
    void GradientRect(const ui::Rect&, ui::Color, ui::Color, bool) override {}
    void DrawBorder(const ui::Rect&, ui::Color, int, int) override {}
    void DrawImage(const ui::Rect&, const ui::ImageDesc&, bool) override {}
    void DrawText(const ui::Rect&, std::string_view, ui::Color, const ui::FontDesc&, unsigned) override {}
    void PushClip(const ui::Rect&) override {}
    void PopClip() override {}
};

TEST_F(ControlsTest, ADisabledContainerWithACoverPaintsItOverItsChildren) {
    TestWindow& w = Open(R"(<HorizontalLayout name="box" disabledcover="#80E8E8E8">)"
                         R"(<Button name="b" width="60" bkcolor="#FF0000FF"/></HorizontalLayout>)");
    auto* box = Get<ui::CContainerUI>(w, "box");
    // Paints the box's area onto a fresh canvas and returns the last fill, or a default pair when
    // nothing was filled.
    auto lastFill = [&] {
        FillCanvas canvas;
        w.GetPaintManager().Paint(canvas, box->GetPos());
        return canvas.fills.empty() ? std::pair<ui::Rect, ui::Color>{} : canvas.fills.back();
    };
    EXPECT_EQ(lastFill().second, 0xFF0000FFu) << "enabled: the button's own colour is on top";
    box->SetEnabled(false);
    // Once disabled, the last fill is the cover colour over the whole box, painted after the
    // button's blue background.
    EXPECT_EQ(lastFill(), std::make_pair(box->GetPos(), ui::Color{0x80E8E8E8u}));
}

}  // namespace
