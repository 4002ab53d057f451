/*
 * Lays out small skins and checks the rectangles the layouts hand their children. It covers fixed
 * and shared sizes, insets, paddings, gaps, hidden and float children, the global scale, list
 * scrolling, and a grid of about two thousand controls. Each test opens one window through the
 * fixture and reads positions back by name.
 */
#include <gtest/gtest.h>

#include "tests/support/ToolkitFixture.h"
#include "ui/Container.h"
#include "ui/List.h"

namespace {

using namespace testing_support;

class LayoutTest : public ToolkitTest {
protected:
    // The scale is global state set through a static call, so it is reset after every test;
    // otherwise the 150 % test would carry over into later tests.
    void TearDown() override {
        ui::CPaintManagerUI::SetScale(100);
        ToolkitTest::TearDown();
    }
    ui::Rect Pos(TestWindow& w, std::string_view name) { return Get<ui::CControlUI>(w, name)->GetPos(); }
};

TEST_F(LayoutTest, VerticalLayoutGivesFixedSizesAndSharesTheRest) {
    TestWindow& w = Open(R"(<VerticalLayout name="v" inset="10,10,10,10" childpadding="5">
        <Control name="top" height="40"/>
        <Control name="fill1"/>
        <Control name="narrow" height="20" width="100" padding="7,0,0,0"/>
        <Control name="fill2"/>
        <Control name="hidden" height="50" visible="false"/>
      </VerticalLayout>)");
    Host(w).Find("v");
    // 300 high, minus 20 inset, minus 3 gaps of 5, minus 40 and 20 fixed = 205 shared by two.
    EXPECT_EQ(Pos(w, "top"), (ui::Rect{10, 10, 390, 50}));
    // The 205 shared pixels split into 102 each after rounding down, so fill2 ends at 289, one
    // short of the inner bottom at 290. The hidden child takes no space and no gap.
    EXPECT_EQ(Pos(w, "fill1"), (ui::Rect{10, 55, 390, 157}));
    // The left padding of 7 moves the child to 17, and it keeps its own width of 100.
    EXPECT_EQ(Pos(w, "narrow"), (ui::Rect{17, 162, 117, 182}));
    EXPECT_EQ(Pos(w, "fill2"), (ui::Rect{10, 187, 390, 289}));
}

TEST_F(LayoutTest, HorizontalLayoutAndFloatPositions) {
    TestWindow& w = Open(R"(<HorizontalLayout name="h" height="50" childpadding="4">
        <Control name="a" width="100"/><Control name="b"/><Control name="c" width="50" height="20"/>
        <Control name="f" float="true" pos="5,6,25,16"/>
      </HorizontalLayout>)");
    Host(w).Find("h");
    EXPECT_EQ(Pos(w, "a"), (ui::Rect{0, 0, 100, 50}));
    // b fills 400 - 100 - 50 - two gaps of 4 = 246, from 104 to 350. The float child takes no
    // share and adds no gap.
    EXPECT_EQ(Pos(w, "b"), (ui::Rect{104, 0, 346, 50}));
    EXPECT_EQ(Pos(w, "c"), (ui::Rect{350, 0, 400, 20}));
    EXPECT_EQ(Pos(w, "f"), (ui::Rect{5, 6, 25, 16})) << "a float child sits at its pos inside the parent";
}

TEST_F(LayoutTest, OneAndAHalfScaleAppliesToSizesPaddingsAndPositions) {
    ui::CPaintManagerUI::SetScale(150);
    TestWindow& w = Open(R"(<VerticalLayout name="v" inset="10,10,10,10">
        <Control name="a" height="40" width="100" padding="2,4,0,0"/>
        <Control name="f" float="true" pos="10,20,30,30"/></VerticalLayout>)");
    Host(w).Find("v");
    // At 150 %, the inset 10 becomes 15 and the padding 2,4 becomes 3,6, so a starts at 18,21 with
    // a size of 150x60.
    EXPECT_EQ(Pos(w, "a"), (ui::Rect{18, 21, 168, 81}));
    // The float position scales to 15,30,45,45 and is not offset by the parent's inset.
    EXPECT_EQ(Pos(w, "f"), (ui::Rect{15, 30, 45, 45}));
}

TEST_F(LayoutTest, ListScrollsContentThatDoesNotFit) {
    TestWindow& w = Open(R"(<List name="l" height="100" itemheight="20"/>)");
    auto* list = Get<ui::CListUI>(w, "l");
    for (int i = 0; i < 10; ++i) {
        auto* item = new ui::CListLabelElementUI;
        item->SetName("item" + std::to_string(i));
        list->Add(item);
    }
    Host(w).Find("l");
    // Ten items of 20 give 200 of content in a list 100 high, so the range is 100.
    EXPECT_EQ(list->GetScrollRange(), 100);
    Host(w).Wheel("item1", -1);
    EXPECT_GT(list->GetScrollPos(), 0);
    list->SelectItem(9, false, false);
    // The layout is updated so that GetPos reflects the scroll that selecting caused.
    w.GetPaintManager().UpdateLayout();
    EXPECT_LE(list->GetItemAt(9)->GetPos().bottom, list->GetPos().bottom)
        << "selecting scrolls the item into view";
}

TEST_F(LayoutTest, TwoThousandNestedControlsBuildAndLayOut) {
    std::string body;
    for (int row = 0; row < 100; ++row) {
        body += "<HorizontalLayout height=\"20\">";
        for (int col = 0; col < 19; ++col)
            body +=
                "<Button name=\"b" + std::to_string(row) + "_" + std::to_string(col) + "\" width=\"20\"/>";
        body += "</HorizontalLayout>";
    }
    TestWindow& w = Open("<VerticalLayout name=\"grid\" vscrollbar=\"true\">" + body + "</VerticalLayout>");
    Host(w).Find("grid");
    // 100 rows of 19 buttons make 1900 buttons plus 101 layouts. The last button sits at column 18
    // x 20 = 360 and row 99 x 20 = 1980.
    EXPECT_EQ(Pos(w, "b99_18"), (ui::Rect{360, 1980, 380, 2000}));
}

}  // namespace
