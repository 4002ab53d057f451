// The event list's nodes and smooth scrolling, and the context menu's placement and items.
#include "MacroScreensFixture.h"
#include "screens/macros/MacroMenu.h"
#include "ui/Button.h"

namespace {

using namespace macrotest;

// Hosts a lone MacroListUI in a test window to check its nodes and scrolling without the macro
// pages.
class MacroListTest : public testing_support::ToolkitTest {
protected:
    // Builds the window from a skin with one MacroList named events, 20 px rows and a vertical
    // scroll bar. It then fills the list with lines nodes whose value is their index.
    MacroListUI& openList(int lines) {
        skin.Write("XML\\test.xml", testing_support::WindowXml(
                                        R"(<MacroList name="events" vscrollbar="true" itemheight="20"/>)"));
        windows.push_back(std::make_unique<testing_support::TestWindow>("XML\\test.xml"));
        m_window = windows.back().get();
        // The tag's factory is registered before Create, which builds the window from the skin.
        m_window->customTags["MacroList"] = [] { return new MacroListUI; };
        EXPECT_TRUE(
            m_window->Create(nullptr, "T", ui::kStyleVisible | ui::kStyleOverlapped, {0, 0, 400, 300}));
        auto* list = Get<MacroListUI>(*m_window, "events");
        for (int i = 0; i < lines; ++i)
            list->AddNode("line " + std::to_string(i))->value = i;
        Host(*m_window).Find("events");  // lay out
        return *list;
    }
    testing_support::TestWindow* m_window = nullptr;
};

TEST_F(MacroListTest, RefusesAnythingButLabelElementsAndKeepsNodesInListOrder) {
    MacroListUI& list = openList(3);
    // Add refuses the button, so the test still owns it and deletes it.
    auto* button = new ui::CButtonUI;
    EXPECT_FALSE(list.Add(button));
    delete button;
    EXPECT_EQ(list.GetCount(), 3);
    // Inserting at 1 pushes the node that was at 1 down to 2, so the node values follow list
    // order: 0, 99, 1, 2.
    MacroListUI::Node* inserted = list.InsertNode("new", 1);
    inserted->value = 99;
    EXPECT_EQ(list.NodeAt(1)->value, 99);
    EXPECT_EQ(list.NodeAt(2)->value, 1);
    // The row text carries a markup prefix before the node text.
    EXPECT_EQ(list.GetItemAt(1)->GetText(), "<x 6>new");
    ASSERT_TRUE(list.RemoveNode(0));
    EXPECT_EQ(list.NodeAt(0)->value, 99);
    list.RemoveAllNodes();
    EXPECT_EQ(list.NodeCount(), 0);
    // After all nodes are removed, a new node starts at level 0.
    EXPECT_EQ(list.AddNode("again")->level, 0);
}

TEST_F(MacroListTest, WheelKicksFollowTheSmoothScrollArithmetic) {
    // Sixty 20 px rows give a range over 400, so position 300 leaves room to scroll both ways.
    MacroListUI& list = openList(60);
    ASSERT_GT(list.GetScrollRange(), 400);
    list.SetScrollPos(300);
    auto& host = Host(*m_window);
    ASSERT_TRUE(host.Wheel("events", 1));
    EXPECT_EQ(list.ScrollDelta(), 8);
    EXPECT_EQ(list.ScrollSteps(), 10u);  // 5 x floor(sqrt(8))
    ASSERT_TRUE(host.Wheel("events", 1));
    EXPECT_EQ(list.ScrollDelta(), 16) << "a second notch adds what is left of the first (all of it)";
    // 5 x floor(sqrt(16)) = 20 steps.
    EXPECT_EQ(list.ScrollSteps(), 20u);
    ASSERT_TRUE(host.Wheel("events", -1));
    EXPECT_EQ(list.ScrollDelta(), 4) << "reversing kicks 12 against the 16 still pending";
    // 5 x floor(sqrt(4)) = 10 steps.
    EXPECT_EQ(list.ScrollSteps(), 10u);
    system.AdvanceTime(50);
    // One tick: 9 of 10 steps left, (9/10)^2 x 4 = 3.24 -> 3 up.
    EXPECT_EQ(list.GetScrollPos(), 297);
    // Twenty more 50 ms ticks outlast the nine steps left.
    system.AdvanceTime(50 * 20);
    EXPECT_EQ(list.ScrollDelta(), 0) << "the scroll ends when the share reaches zero";
    EXPECT_EQ(list.ScrollStepsLeft(), 0u);
}

TEST(MacroMenuPlacement, StaysInsideTheWorkArea) {
    const ui::Rect work{0, 0, 1920, 1040};
    struct Case {
        ui::Point anchor;
        ui::Size size;
        ui::Rect expected;
    };
    // The first menu fits as it is. The second would pass the right and bottom edges, so it is
    // moved to end at 1920 and 1040 (1920 - 196 = 1724, 1040 - 240 = 800). The third is taller
    // than the area, so its top is held at 0 and it runs past the bottom.
    for (const Case& c : {Case{{100, 100}, {196, 240}, {100, 100, 296, 340}},
                          Case{{1900, 1030}, {196, 240}, {1724, 800, 1920, 1040}},
                          Case{{50, 900}, {196, 2000}, {50, 0, 246, 2000}}}) {
        EXPECT_EQ(CMenuWndEx::Place(c.anchor, c.size, work), c.expected) << c.anchor.x << "," << c.anchor.y;
    }
    // Each list name gets its own menu skin, and an unknown name gets an empty menu.
    EXPECT_EQ(CMenuWndEx::SkinFor("Macro_Info_list_M20_Driver"), "XML\\MacroNameMenu.xml");
    EXPECT_EQ(CMenuWndEx::SkinFor("listex1"), "XML\\MacroContentMenu.xml");
    EXPECT_EQ(CMenuWndEx::SkinFor("listex"), "XML\\MacroNameMenuKeyboard.xml") << "no single-macro items";
    EXPECT_EQ(CMenuWndEx::SkinFor("other_list"), "XML\\MacroEmptyMenu.xml");
}

TEST_F(MacroPageTest, TheMenuOpensInsideTheWorkAreaAndItsItemReachesThePage) {
    addMacro("a", {0});
    addMacro("b", {0});
    // An 800 x 500 work area; the menu must open within it.
    system.SetWorkArea({0, 0, 800, 500});
    openFilePage(Family::M72);
    selectMacro(1);
    ASSERT_TRUE(host().RightClick(name("Macro_Info_list")));
    system.PumpUntilIdle();
    ui::headless::HeadlessWindow* menu = system.Find("MenuWnd");
    ASSERT_NE(menu, nullptr);
    const ui::Rect r = menu->GetWindowRect();
    EXPECT_LE(r.right, 800);
    EXPECT_LE(r.bottom, 500);
    // The delete item opens a confirmation, which is answered with OK.
    system.ScriptModal("MacroEdit_M72", [](ui::headless::HeadlessWindow& w) { w.Click("btn_ok_M72"); });
    ASSERT_TRUE(menu->Click("menu_Name_Delete"));
    system.PumpUntilIdle();
    EXPECT_EQ(system.Find("MenuWnd"), nullptr) << "the menu closes after an item";
    ASSERT_EQ(macros.size(), 1u);
    // Row 1, b, was selected and is the one deleted.
    EXPECT_EQ(macros[0]->name, "a");
}

TEST_F(MacroPageTest, NoMenuOpensWhileRecording) {
    addMacro("a", {0});
    openFilePage(Family::M41);
    selectMacro(0);
    // Recording starts before the right click, and no menu window opens.
    ASSERT_TRUE(host().Click(name("recordButton")));
    ASSERT_TRUE(host().RightClick(name("Macro_Content_list")));
    system.PumpUntilIdle();
    EXPECT_EQ(system.Find("MenuWnd"), nullptr);
}

}  // namespace
