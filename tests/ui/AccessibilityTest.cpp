// What the window's accessibility server reports about controls, and their default actions.
#include <gtest/gtest.h>

#include "tests/support/ToolkitFixture.h"
#include "ui/Accessibility.h"
#include "ui/Button.h"
#include "ui/TextTable.h"
#include "ui/TreeView.h"

namespace {

using namespace testing_support;
using ui::AccessibleRole;

// Skin shared by every test here: one control of each reported kind, a hidden container, a list
// and an empty tree. Texts written as %{...} are looked up in the text table that SetUp loads, so
// the title is expected to read "Settings" and not the reference itself.
constexpr const char* kSkin = R"(
  <HorizontalLayout height="30">
    <Label name="title" text="%{*001}"/>
    <Button name="close" tooltip="%{*002}" width="30"/>
    <Option name="en" group="lang" text="English" selected="true"/><Option name="ru" group="lang" text="%{*003}"/>
    <CheckBox name="check" text="Glow" enabled="false"/>
  </HorizontalLayout>
  <HorizontalLayout height="30">
    <Label text="Speed"/><Control name="bar" bkcolor="#FF000000"/><Slider name="speed" min="0" max="10" value="4"/>
    <Label text="Red"/><Edit name="red" text="12"/>
    <Combo name="combo" selectedid="1"><ListLabelElement text="one"/><ListLabelElement text="two"/></Combo>
  </HorizontalLayout>
  <VerticalLayout name="hiddenbox" visible="false" height="20"><Button name="hiddenbtn" text="Hidden"/></VerticalLayout>
  <List name="list" height="60"><ListLabelElement name="item0" text="a"/><ListLabelElement name="item1" text="b"/></List>
  <TreeView name="tree" height="60"/>)";

// Fixture that fills the global text table before each test and empties it afterwards. Both the
// skin's references and the expected default-action words depend on that table.
class AccessibilityTest : public ToolkitTest {
protected:
    void SetUp() override {
        // The table must be loaded before any window opens. If loading fails, ASSERT_TRUE stops
        // the test inside SetUp.
        auto loaded = ui::TextTable::Global().LoadXml(R"(<Language><Text id="*001" value="Settings"/>
            <Text id="*002" value="Close"/><Text id="*003" value="Russian"/><Text id="*650" value="Press"/><Text id="*651" value="Check"/>
            <Text id="*653" value="Select"/><Text id="*654" value="Expand"/><Text id="*655" value="Collapse"/></Language>)");
        ASSERT_TRUE(loaded);
    }
    void TearDown() override {
        // Emptied before the base teardown runs, so the next test or suite starts with no texts.
        ui::TextTable::Global().Clear();
        ToolkitTest::TearDown();
    }
    // Finds the control by name in the window's paint manager and returns what the accessibility
    // layer reports for it. A missing name is recorded as a failure tagged with that name, and the
    // null pointer is still passed on.
    ui::AccessibleInfo Describe(TestWindow& w, const char* name) {
        ui::CControlUI* c = w.GetPaintManager().FindControl(name);
        EXPECT_NE(c, nullptr) << name;
        return ui::DescribeAccessible(c);
    }
};

TEST_F(AccessibilityTest, RolesNamesValuesAndStatesOfEachKind) {
    TestWindow& w = Open(kSkin);
    Host(w).Find("root");  // laid out
    struct Case {
        const char* control;
        AccessibleRole role;
        const char* name;
        const char* value;
        unsigned states;
    };
    using namespace ui;
    // Expected role, name, value and state flags for each control. Names are expected from text,
    // from a tooltip, or from the label before the control: "speed" gets "Speed" although the
    // plain "bar" control sits between them. The combo's value is item 1, "two", from
    // selectedid="1". The disabled check box adds kAccUnavailable and the button in the hidden box
    // adds kAccInvisible.
    const Case cases[] = {
        {"title", AccessibleRole::StaticText, "Settings", "", 0},
        {"close", AccessibleRole::PushButton, "Close", "", kAccFocusable},  // the tooltip names it
        {"en", AccessibleRole::RadioButton, "English", "", kAccFocusable | kAccChecked},
        {"ru", AccessibleRole::RadioButton, "Russian", "", kAccFocusable},
        {"check", AccessibleRole::CheckBox, "Glow", "", kAccFocusable | kAccUnavailable},
        {"speed", AccessibleRole::Slider, "Speed", "4", kAccFocusable},  // label before, past the bar
        {"red", AccessibleRole::Edit, "Red", "12", kAccFocusable},
        {"combo", AccessibleRole::ComboBox, "", "two", kAccFocusable | kAccCollapsed},
        {"hiddenbtn", AccessibleRole::PushButton, "Hidden", "", kAccFocusable | kAccInvisible},
        {"list", AccessibleRole::List, "", "", kAccFocusable},
        {"item0", AccessibleRole::ListItem, "a", "", kAccFocusable | kAccSelectable},
    };
    for (const Case& c : cases) {
        ui::AccessibleInfo info = Describe(w, c.control);
        EXPECT_EQ(info.role, c.role) << c.control;
        EXPECT_EQ(info.name, c.name) << c.control;
        EXPECT_EQ(info.value, c.value) << c.control;
        EXPECT_EQ(info.states, c.states) << c.control;
        EXPECT_EQ(info.help, c.control) << "the skin name is the help string";
    }
    EXPECT_EQ(Describe(w, "close").defaultAction, "Press");
    EXPECT_EQ(Describe(w, "ru").defaultAction, "Check");
    // Bounds are expected to match the control's layout rectangle. A control inside a hidden
    // container reports an empty one.
    EXPECT_EQ(Describe(w, "close").bounds, w.GetPaintManager().FindControl("close")->GetPos());
    EXPECT_TRUE(Describe(w, "hiddenbtn").bounds.IsEmpty());

    // States follow the controls.
    Host(w).Click("item1");
    EXPECT_EQ(Describe(w, "item1").states, kAccFocusable | kAccSelectable | kAccSelected | kAccFocused);
    EXPECT_EQ(Describe(w, "item0").states & kAccSelected, 0u);
}

TEST_F(AccessibilityTest, ChildrenLookThroughLayoutsAndAComboHoldsItsItems) {
    TestWindow& w = Open(kSkin);
    // Labels each control by its name, or by its text when it has none. This is how the unnamed
    // labels "Speed" and "Red" and the combo's items appear.
    auto names = [](const std::vector<ui::CControlUI*>& controls) {
        std::vector<std::string> out;
        for (auto* c : controls)
            out.push_back(c->GetName().empty() ? c->GetText() : c->GetName());
        return out;
    };
    auto& pm = w.GetPaintManager();
    // Layouts are expected to be looked through. The root's children are the controls of both rows
    // in order. The hidden box is skipped while its button is listed directly, and the plain "bar"
    // control is left out.
    EXPECT_EQ(names(ui::AccessibleChildrenOf(pm.GetRoot())),
              (std::vector<std::string>{"title", "close", "en", "ru", "check", "Speed", "speed", "Red", "red",
                                        "combo", "hiddenbtn", "list", "tree"}));
    EXPECT_EQ(names(ui::AccessibleChildrenOf(pm.FindControl("combo"))),
              (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(names(ui::AccessibleChildrenOf(pm.FindControl("list"))),
              (std::vector<std::string>{"item0", "item1"}));
    EXPECT_EQ(ui::AccessibleParentOf(pm.FindControl("item1")), pm.FindControl("list"));
    EXPECT_EQ(ui::AccessibleParentOf(pm.FindControl("hiddenbtn")), nullptr) << "a child of the window";
}

TEST_F(AccessibilityTest, DefaultActionsDoWhatAClickDoes) {
    TestWindow& w = Open(kSkin);
    Host(w).Find("root");
    auto& pm = w.GetPaintManager();
    // The skin's tree is empty. One node with a single child is added and then collapsed, so its
    // default action starts as "Expand".
    auto* tree = dynamic_cast<ui::CTreeViewUI*>(pm.FindControl("tree"));
    auto* node = new ui::CTreeNodeUI;
    node->SetName("node");
    node->SetText("Group");
    node->AddChildNode(new ui::CTreeNodeUI);
    tree->Add(node);
    node->SetExpanded(false);
    EXPECT_EQ(ui::DescribeAccessible(node).defaultAction, "Expand");
    EXPECT_NE(ui::DescribeAccessible(node).states & ui::kAccCollapsed, 0u);

    struct Case {
        const char* control;
        bool acts;
        std::vector<std::string> notes;
    };
    // Notifications each default action is expected to send, once focus notes are filtered out
    // below. The option sends its click and then the group change, with the deselected "en" first.
    // The disabled check box and the static title return false and send nothing.
    const Case cases[] = {
        {"close", true, {"click close"}},
        {"ru", true, {"click ru", "selectchanged en", "selectchanged ru"}},
        {"check", false, {}},  // disabled
        {"item1", true, {"itemselect list", "itemclick item1"}},
        {"node", true, {"itemexpand tree"}},
        {"title", false, {}},
    };
    for (const Case& c : cases) {
        w.notes.clear();
        EXPECT_EQ(ui::DoAccessibleDefaultAction(pm.FindControl(c.control)), c.acts) << c.control;
        std::vector<std::string> got;
        for (const Note& n : w.notes)
            if (n.type != "setfocus" && n.type != "killfocus")
                got.push_back(n.type + " " + n.sender);
        EXPECT_EQ(got, c.notes) << c.control;
    }
    // The "node" case in the loop expanded the node, so its action has turned to "Collapse".
    EXPECT_TRUE(node->IsExpanded());
    EXPECT_EQ(ui::DescribeAccessible(node).defaultAction, "Collapse");
}

TEST_F(AccessibilityTest, IdsStayWithTheirControlAndDieWithIt) {
    TestWindow& w = Open(kSkin);
    auto& pm = w.GetPaintManager();
    ui::CControlUI* close = pm.FindControl("close");
    // Ids are positive and stable: asking twice gives the same id, and FromAccessibleId maps it
    // back to the control.
    long id = pm.GetAccessibleId(close);
    EXPECT_GT(id, 0);
    EXPECT_EQ(pm.GetAccessibleId(close), id);
    EXPECT_EQ(pm.FromAccessibleId(id), close);
    auto* box = dynamic_cast<ui::CContainerUI*>(pm.FindControl("hiddenbox"));
    long hiddenId = pm.GetAccessibleId(pm.FindControl("hiddenbtn"));
    // This takes hiddenbtn out of the window. The title's id is requested only afterwards, so the
    // last check shows a fresh id does not take the freed one.
    box->RemoveAll();
    EXPECT_EQ(pm.FromAccessibleId(hiddenId), nullptr) << "a removed control's id finds nothing";
    EXPECT_NE(pm.GetAccessibleId(pm.FindControl("title")), hiddenId) << "ids are never reused";
}

}  // namespace
