// Working every control kind from the keyboard: the Tab order, keys that give exactly the
// notifications of the equivalent clicks, Escape, key capture and the focus ring.
#include <gtest/gtest.h>

#include "tests/support/ToolkitFixture.h"
#include "ui/Button.h"
#include "ui/Combo.h"
#include "ui/Slider.h"
#include "ui/TreeView.h"

namespace {

using namespace testing_support;

// Notifications a user's action caused, without focus and pointer bookkeeping.
std::vector<Note> Actions(const std::vector<Note>& notes) {
    // Keeps the notes in arrival order, so comparing the lists also checks their order. Focus and
    // hover notes are dropped because a click and a key press can differ in them even when the
    // change is the same; for example, only a click moves the pointer in and out.
    std::vector<Note> out;
    for (const Note& n : notes)
        if (n.type != "setfocus" && n.type != "killfocus" && n.type != "mouseenter" && n.type != "mouseleave")
            out.push_back(n);
    return out;
}

// Keeps the order of the pointers, so tab orders compare as readable lists of names.
std::vector<std::string> Names(const std::vector<ui::CControlUI*>& controls) {
    std::vector<std::string> names;
    for (ui::CControlUI* c : controls)
        names.push_back(c->GetName());
    return names;
}

class KeyboardTest : public ToolkitTest {
protected:
    std::string FocusName(TestWindow& w) {
        ui::CControlUI* f = w.GetPaintManager().GetFocus();
        // Gives "(none)" when nothing has focus, so a lost focus shows in the failure message and
        // is never dereferenced.
        return f ? f->GetName() : "(none)";
    }
};

// Each kind of non-stop appears once: a label, a hidden button, a disabled button, a button in a
// disabled layout, a keyboard=false button, and the first tab page, which selectedid 1 hides.
// Green is the selected option of its group, so it is the group's only stop.
constexpr const char* kTabSkin = R"(
  <HorizontalLayout height="30">
    <Label name="caption" text="Settings"/>
    <Button name="first"/>
    <Option name="red" group="colour"/><Option name="green" group="colour" selected="true"/>
    <Option name="blue" group="colour"/>
    <Button name="hidden" visible="false"/><Button name="off" enabled="false"/>
    <Button name="mouseonly" keyboard="false"/>
  </HorizontalLayout>
  <HorizontalLayout name="busy" height="30" enabled="false"><Button name="inbusy"/></HorizontalLayout>
  <TabLayout name="pages" height="60" selectedid="1">
    <VerticalLayout><Button name="page0btn"/></VerticalLayout>
    <VerticalLayout><Edit name="page1edit"/><Slider name="page1slider"/></VerticalLayout>
  </TabLayout>
  <HorizontalLayout height="60">
    <Combo name="combo"><ListLabelElement text="a"/></Combo>
    <List name="list"><ListLabelElement name="item0" text="x"/></List>
    <CheckBox name="check"/>
  </HorizontalLayout>)";

TEST_F(KeyboardTest, TabVisitsEnabledVisibleStopsInLayoutOrderWithOneStopPerGroupAndWraps) {
    TestWindow& w = Open(kTabSkin);
    auto& pm = w.GetPaintManager();
    const std::vector<std::string> expected{"first", "green", "page1edit", "page1slider",
                                            "combo", "list",  "check"};
    EXPECT_EQ(Names(pm.GetTabOrder()), expected) << "labels, hidden, disabled (also by a parent), "
                                                    "keyboard=false and hidden tab pages are no stops";
    // There are expected.size() + 1 = 8 presses. The first lands on "first", the seventh on
    // "check", and the eighth wraps back to "first".
    std::vector<std::string> visited;
    for (size_t i = 0; i < expected.size() + 1; ++i) {
        Host(w).PressKey(ui::kKeyTab);
        visited.push_back(FocusName(w));
    }
    std::vector<std::string> forward = expected;
    forward.push_back("first");  // wraps round
    EXPECT_EQ(visited, forward);

    visited.clear();
    // Shift+Tab starts from "first", where the forward loop ended, and goes backwards: it wraps to
    // the last stop and then moves on to the list and the combo.
    for (size_t i = 0; i < 3; ++i) {
        Host(w).PressKey(ui::kKeyTab, ui::kStateShift);
        visited.push_back(FocusName(w));
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"check", "list", "combo"}));

    // Another page shown: its controls replace the hidden page's.
    Get<ui::CTabLayoutUI>(w, "pages")->SelectItem(0);
    // Index 2 is the first stop after the top row. The single page0btn takes the place of
    // page1edit and page1slider.
    EXPECT_EQ(Names(pm.GetTabOrder())[2], "page0btn");
}

// Focus on an item counts as being at the list's stop, so Tab leaves the list and does not step
// from item to item.
TEST_F(KeyboardTest, FocusOnAListItemTabsOnFromTheList) {
    TestWindow& w = Open(R"(<List name="list" height="100"><ListLabelElement name="a" text="a"/>
        <ListLabelElement name="b" text="b"/></List><Button name="after"/>)");
    ASSERT_TRUE(Host(w).Click("b"));
    ASSERT_EQ(FocusName(w), "b");
    Host(w).PressKey(ui::kKeyTab);
    EXPECT_EQ(FocusName(w), "after");
}

// One row per control kind: the keys on the focused control must give exactly the
// notifications the mouse gives for the same change, in the same order.
struct KeyVersusClick {
    // Shown through SCOPED_TRACE when a row fails.
    const char* what;
    const char* focus;                                         // focused before the keys
    // Pressed in this order. A state of 0 means no modifier.
    std::vector<std::pair<uint32_t, uint32_t>> keys;           // key, modifier state
    std::function<void(ui::headless::HeadlessWindow&)> mouse;  // the equivalent pointer action
};

TEST_F(KeyboardTest, KeysGiveExactlyTheNotificationsOfTheEquivalentClicks) {
    const std::string body = R"(
      <HorizontalLayout height="30"><Button name="button"/><CheckBox name="check"/>
        <Option name="o1" group="g" selected="true"/><Option name="o2" group="g"/><Option name="o3" group="g"/></HorizontalLayout>
      <List name="list" height="80"><ListLabelElement name="l0" text="a"/><ListLabelElement name="l1" text="b"/>
        <ListLabelElement name="l2" text="c"/><ListLabelElement name="l3" text="d" enabled="false"/></List>
      <Combo name="combo" height="24" selectedid="0"><ListLabelElement text="a"/><ListLabelElement text="b"/>
        <ListLabelElement text="c"/></Combo>
      <TreeView name="tree" height="80"/>)";
    // Both windows get the same tree, built in code: a parent named "parent" with one child,
    // collapsed after the child is added so that both the key and the folder click have something
    // to expand.
    auto addTree = [](TestWindow& w) {
        auto* tree = dynamic_cast<ui::CTreeViewUI*>(w.GetPaintManager().FindControl("tree"));
        auto* parent = new ui::CTreeNodeUI;
        parent->SetName("parent");
        parent->SetText("p");
        auto* child = new ui::CTreeNodeUI;
        child->SetText("c");
        parent->AddChildNode(child);
        tree->Add(parent);
        parent->SetExpanded(false);
        // Selecting the parent makes it the node the arrow key acts on.
        tree->SelectItem(0, false, false);
    };
    // Each row pairs keys with the pointer action that reaches the same state. For example, Left
    // on o1 wraps to o3, and End on the list lands on l2 because l3 is disabled.
    const std::vector<KeyVersusClick> cases{
        {"space presses a button", "button", {{ui::kKeySpace, 0}}, [](auto& h) { h.Click("button"); }},
        {"enter presses a button", "button", {{ui::kKeyReturn, 0}}, [](auto& h) { h.Click("button"); }},
        {"space toggles a check box", "check", {{ui::kKeySpace, 0}}, [](auto& h) { h.Click("check"); }},
        {"right arrow picks the next option", "o1", {{ui::kKeyRight, 0}}, [](auto& h) { h.Click("o2"); }},
        {"left arrow wraps to the last option", "o1", {{ui::kKeyLeft, 0}}, [](auto& h) { h.Click("o3"); }},
        {"down arrow and space select and click the first item",
         "list",
         {{ui::kKeyDown, 0}, {ui::kKeySpace, 0}},
         [](auto& h) { h.Click("l0"); }},
        {"end skips the disabled last item",
         "list",
         {{ui::kKeyEnd, 0}, {ui::kKeyReturn, 0}},
         [](auto& h) { h.Click("l2"); }},
        {"down arrow in a closed combo picks the next item",
         "combo",
         {{ui::kKeyDown, 0}},
         [](auto& h) { h.PickComboItem("combo", 1); }},
        {"end in a closed combo picks the last item",
         "combo",
         {{ui::kKeyEnd, 0}},
         [](auto& h) { h.PickComboItem("combo", 2); }},
        {"alt+down opens the combo, down and enter pick",
         "combo",
         {{ui::kKeyDown, ui::kStateAlt}, {ui::kKeyDown, 0}, {ui::kKeyReturn, 0}},
         [](auto& h) { h.PickComboItem("combo", 1); }},
        {"right arrow expands a tree node",
         "tree",
         {{ui::kKeyRight, 0}},
         [](auto& h) {
             auto* node = dynamic_cast<ui::CTreeNodeUI*>(h.Find("parent"));
             h.ClickAt(node->GetFolderRect().Center());
         }},
    };
    // Every row opens two fresh windows from the same body, so neither run inherits the other's
    // selection or focus.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestWindow& byMouse = Open(body);
        addTree(byMouse);
        // Drops the notes raised while building the window and the tree, leaving only those the
        // action caused.
        byMouse.notes.clear();
        c.mouse(Host(byMouse));
        // Delivers the notes still waiting in the message queue before they are compared.
        system.PumpUntilIdle();

        TestWindow& byKeys = Open(body);
        addTree(byKeys);
        // Focus is set before the notes are cleared, so whatever focusing raises is not counted.
        byKeys.GetPaintManager().FindControl(c.focus)->SetFocus();
        byKeys.notes.clear();
        for (auto [key, state] : c.keys)
            Host(byKeys).PressKey(key, state);
        system.PumpUntilIdle();

        std::vector<Note> expected = Actions(byMouse.notes);
        // Guards against a pass where both sides are empty.
        EXPECT_FALSE(expected.empty()) << "the mouse action did something";
        EXPECT_EQ(Actions(byKeys.notes), expected);
    }
}

TEST_F(KeyboardTest, SliderKeysSendOneValueChangedPerPressAndNeverValueChanging) {
    TestWindow& w = Open(R"(<Slider name="s" height="20" min="0" max="100" value="50" step="2"/>)");
    auto* slider = Get<ui::CSliderUI>(w, "s");
    slider->SetFocus();
    struct Step {
        uint32_t key;
        int value;
    };
    // Starting at 50 with step 2, the arrows move by 2 and the page keys by 20 (50 to 70), while
    // End and Home jump to 100 and 0. PageUp at 100 and Left at 0 are already at an end of the
    // range.
    const std::vector<Step> steps{{ui::kKeyRight, 52}, {ui::kKeyLeft, 50},    {ui::kKeyUp, 52},
                                  {ui::kKeyDown, 50},  {ui::kKeyPageUp, 70},  {ui::kKeyPageDown, 50},
                                  {ui::kKeyEnd, 100},  {ui::kKeyPageUp, 100}, {ui::kKeyHome, 0},
                                  {ui::kKeyLeft, 0}};
    // 10 presses less the two at a range end gives 8 changes.
    int changes = 0;
    for (Step s : steps) {
        w.notes.clear();
        Host(w).PressKey(s.key);
        EXPECT_EQ(slider->GetValue(), s.value) << "key " << s.key;
        // A press may raise at most one value note, and it must be valuechanged: a key moves the
        // value in one step, with no valuechanging before it.
        auto notes = w.Only({"valuechanged", "valuechanging"});
        ASSERT_LE(notes.size(), 1u) << "key " << s.key;
        if (!notes.empty()) {
            EXPECT_EQ(notes[0].type, "valuechanged");
            ++changes;
        }
    }
    EXPECT_EQ(changes, 8) << "a key at the end of the range changes nothing and says nothing";
}

TEST_F(KeyboardTest, EscapeCancelsAModalDialogWithResultTwoButNotAPlainWindow) {
    TestWindow& main = Open(R"(<Button name="b"/>)");
    Host(main).PressKey(ui::kKeyEscape);
    system.PumpUntilIdle();
    EXPECT_TRUE(main.GetHost()->IsAlive()) << "Escape leaves a window that is not a dialog open";

    skin.Write("XML\\dialog.xml", WindowXml(R"(<Edit name="e"/>)"));
    // This dialog is a local TestWindow created with main as its parent, not a window opened
    // through Open.
    TestWindow dialog("XML\\dialog.xml", "Dialog");
    ASSERT_TRUE(dialog.Create(&main, "D", 0, {0, 0, 200, 100}));
    // The script is registered before ShowModal because ShowModal does not return until the dialog
    // ends. The script then acts on the modal window matched by "Dialog".
    system.ScriptModal("Dialog", [](ui::headless::HeadlessWindow& h) {
        h.Click("e");  // focus in an edit does not keep Escape from the dialog
        h.PressKey(ui::kKeyEscape);
    });
    // Escape ends the dialog with result 2.
    EXPECT_EQ(dialog.ShowModal(), 2);
}

TEST_F(KeyboardTest, EscapeClosesAnOpenDropDownBeforeTheDialog) {
    TestWindow& w = Open(R"(<Combo name="combo" height="24" selectedid="0"><ListLabelElement text="a"/>
        <ListLabelElement text="b"/></Combo>)");
    auto* combo = Get<ui::CComboUI>(w, "combo");
    combo->SetFocus();
    // F4 opens the drop-down. Down then moves the highlight inside it, and Escape must close the
    // list without committing that move.
    Host(w).PressKey(ui::kKeyF4);
    ASSERT_TRUE(combo->IsDropped());
    Host(w).PressKey(ui::kKeyDown);
    Host(w).PressKey(ui::kKeyEscape);
    EXPECT_FALSE(combo->IsDropped());
    EXPECT_EQ(combo->GetCurSel(), 0) << "Escape picks nothing";
    EXPECT_TRUE(w.Only({"itemselect"}).empty());
}

// Item b is disabled, so navigation passes over it. Home then Down goes from a to c (2), End gives
// d (3), PageUp from d reaches a (0), and Home then PageDown reaches d (3).
TEST_F(KeyboardTest, AnOpenDropDownMovesByHomeEndAndPagesOverDisabledItems) {
    TestWindow& w = Open(R"(<Combo name="combo" height="24" selectedid="2"><ListLabelElement text="a"/>
        <ListLabelElement text="b" enabled="false"/><ListLabelElement text="c"/><ListLabelElement text="d"/>
        </Combo>)");
    auto* combo = Get<ui::CComboUI>(w, "combo");
    struct Case {
        std::vector<uint32_t> keys;
        int picked;
    };
    // The selection carries over from one round to the next, so PageUp starts from the 3 that End
    // picked.
    for (const Case& c : {Case{{ui::kKeyHome, ui::kKeyDown}, 2}, Case{{ui::kKeyEnd}, 3},
                          Case{{ui::kKeyPageUp}, 0}, Case{{ui::kKeyHome, ui::kKeyPageDown}, 3}}) {
        combo->SetFocus();
        Host(w).PressKey(ui::kKeyF4);
        ASSERT_TRUE(combo->IsDropped());
        for (uint32_t key : c.keys)
            Host(w).PressKey(key);
        // Return commits the highlighted item and closes the list, which lets the next round open
        // it again with F4.
        Host(w).PressKey(ui::kKeyReturn);
        EXPECT_EQ(combo->GetCurSel(), c.picked) << "after " << c.keys.size() << " keys, first " << c.keys[0];
    }
}

TEST_F(KeyboardTest, AKeyCaptureAreaKeepsTabEscapeAndArrowsUntilCtrlTabLeavesIt) {
    TestWindow& w = Open(R"(<Button name="before"/><Control name="capture" capturekeys="true" height="40"/>
        <Button name="after"/>)");
    ui::CControlUI* capture = w.GetPaintManager().FindControl("capture");
    std::vector<uint32_t> seen;
    // Records the key code of each KeyDown that reaches the capture control.
    capture->SetEventHandler([&](ui::TEventUI& e) {
        if (e.Type == ui::EventType::KeyDown)
            seen.push_back(e.chKey);
        return true;
    });
    capture->SetFocus();
    // Each of these keys would otherwise move focus, cancel or navigate. Inside the capture area
    // all four reach the handler, and focus stays put.
    for (uint32_t key : {ui::kKeyTab, ui::kKeyEscape, ui::kKeyLeft, ui::kKeyReturn})
        Host(w).PressKey(key);
    EXPECT_EQ(seen, (std::vector<uint32_t>{ui::kKeyTab, ui::kKeyEscape, ui::kKeyLeft, ui::kKeyReturn}));
    EXPECT_EQ(FocusName(w), "capture");
    // Ctrl+Tab is the way out, moving on to the next stop.
    Host(w).PressKey(ui::kKeyTab, ui::kStateControl);
    EXPECT_EQ(FocusName(w), "after");
}

// Records the borders painted, to see the focus ring.
class BorderCanvas : public ui::IRenderCanvas {
public:
    // One DrawBorder call: its rectangle and its colour. The two int arguments are ignored.
    struct Border {
        ui::Rect rc;
        ui::Color colour;
    };
    std::vector<Border> borders;
    // Every text measures 10x10, so layout does not depend on a real font.
    ui::Size MeasureText(std::string_view, const ui::FontDesc&) override { return {10, 10}; }
    void FillRect(const ui::Rect&, ui::Color) override {}
    void GradientRect(const ui::Rect&, ui::Color, ui::Color, bool) override {}
    void DrawBorder(const ui::Rect& r, ui::Color c, int, int) override { borders.push_back({r, c}); }
    void DrawImage(const ui::Rect&, const ui::ImageDesc&, bool) override {}
    void DrawText(const ui::Rect&, std::string_view, ui::Color, const ui::FontDesc&, unsigned) override {}
    void PushClip(const ui::Rect&) override {}
    void PopClip() override {}
};

TEST_F(KeyboardTest, FocusRingInTheAccentColourOnlyWhileTheKeyboardIsUsed) {
    // The window's accentcolor is the ring colour that ringsOn counts.
    skin.Write("XML\\ring.xml", WindowXml(R"(<Button name="a" height="30"/><Button name="b" height="30"/>)",
                                          R"(size="400,300" accentcolor="#FFE8364A")"));
    TestWindow w("XML\\ring.xml");
    ASSERT_TRUE(w.Create(nullptr, "R", ui::kStyleVisible, {0, 0, 400, 300}));
    // Paints the whole window into a fresh canvas and counts borders in the accent colour that
    // match the named control's rectangle exactly. A border anywhere else does not count.
    auto ringsOn = [&](const char* name) {
        BorderCanvas canvas;
        w.GetPaintManager().Paint(canvas, {0, 0, 400, 300});
        ui::Rect pos = w.GetPaintManager().FindControl(name)->GetPos();
        int rings = 0;
        for (const auto& b : canvas.borders)
            rings += b.colour == 0xFFE8364Au && b.rc == pos;
        return rings;
    };
    // A click gives focus through the mouse first, so no ring is expected.
    ASSERT_TRUE(Host(w).Click("a"));
    EXPECT_EQ(ringsOn("a"), 0) << "a click focuses without a ring";
    Host(w).PressKey(ui::kKeyTab);
    EXPECT_EQ(ringsOn("b"), 1) << "Tab shows the ring on the control it focused";
    EXPECT_EQ(ringsOn("a"), 0);
    ASSERT_TRUE(Host(w).Click("a"));
    EXPECT_EQ(ringsOn("a"), 0) << "the mouse hides it again";
}

}  // namespace
