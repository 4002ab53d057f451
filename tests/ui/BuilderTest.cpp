/*
 * Builds layouts from skin XML and checks the result. Each tag becomes the control kind it names,
 * with its attributes applied. Tags the builder does not know go to the window's callback. Font
 * and Default entries, including those pulled in by a window-level Include, land in the window's
 * paint manager. Bad or hostile input must fail with an error text or stop at a limit rather than
 * crash. Most tests open a window through the fixture, while the error tests drive CDialogBuilder
 * directly against a standalone CPaintManagerUI.
 */
#include <gtest/gtest.h>

#include "tests/support/ToolkitFixture.h"
#include "ui/Button.h"
#include "ui/Combo.h"
#include "ui/DialogBuilder.h"
#include "ui/Edit.h"
#include "ui/GifAnim.h"
#include "ui/List.h"
#include "ui/Slider.h"
#include "ui/TreeView.h"

namespace {

using namespace testing_support;

class BuilderTest : public ToolkitTest {};

// One element of each tag the builder knows, with children where the kind holds them and
// attributes the test reads back.
constexpr const char* kEveryKind = R"(
  <Control name="plain" height="4"/>
  <Container name="box" height="20"><Label name="in_box" text="boxed"/></Container>
  <HorizontalLayout name="row" height="30">
    <Label name="label" text="Label" width="60"/>
    <Text name="text" text="Some longer text"/>
    <Button name="button" text="Go" width="50"/>
    <Option name="opt" group="g" text="A" width="40"/>
    <CheckBox name="check" text="C" width="40"/>
    <Edit name="edit" numberonly="true" maxchar="3" width="50"/>
  </HorizontalLayout>
  <TabLayout name="tabs" height="30" selectedid="1">
    <Label name="page0"/><Label name="page1"/>
  </TabLayout>
  <Combo name="combo" height="24">
    <ListLabelElement text="one"/><ListLabelElement text="two"/>
  </Combo>
  <Progress name="progress" height="6" min="0" max="10" value="4"/>
  <Slider name="slider" height="16" min="0" max="100" value="25"/>
  <List name="list" height="60"><ListLabelElement text="a"/><ListLabelElement text="b"/></List>
  <TreeView name="tree" height="60">
    <TreeNode name="group" text="Group"><TreeNode name="leaf" text="Leaf"/></TreeNode>
  </TreeView>
  <GifAnim name="gif" width="16" height="16" bkimage="busy.gif"/>
)";

TEST_F(BuilderTest, EveryControlKindBuildsWithItsAttributes) {
    TestWindow& w = Open(kEveryKind);
    struct Case {
        const char* name;
        const char* kind;
    };
    // GetClass is expected to return the tag name, so each entry pairs a skin name with the tag it
    // was written as. TreeNode appears twice to cover a nested node.
    for (Case c : std::initializer_list<Case>{{"plain", "Control"},
                                              {"box", "Container"},
                                              {"row", "HorizontalLayout"},
                                              {"label", "Label"},
                                              {"text", "Text"},
                                              {"button", "Button"},
                                              {"opt", "Option"},
                                              {"check", "CheckBox"},
                                              {"edit", "Edit"},
                                              {"tabs", "TabLayout"},
                                              {"combo", "Combo"},
                                              {"progress", "Progress"},
                                              {"slider", "Slider"},
                                              {"list", "List"},
                                              {"tree", "TreeView"},
                                              {"group", "TreeNode"},
                                              {"leaf", "TreeNode"},
                                              {"gif", "GifAnim"}}) {
        ui::CControlUI* control = w.GetPaintManager().FindControl(c.name);
        ASSERT_NE(control, nullptr) << c.name << " was not built";
        EXPECT_EQ(control->GetClass(), c.kind) << c.name;
    }
    // selectedid="1" is read before the pages are parsed. The builder must therefore apply it once
    // the pages exist, which leaves page0 hidden.
    EXPECT_EQ(Get<ui::CTabLayoutUI>(w, "tabs")->GetCurSel(), 1) << "selectedid set before the pages exist";
    EXPECT_FALSE(Get<ui::CLabelUI>(w, "page0")->IsVisible());
    EXPECT_EQ(Get<ui::CComboUI>(w, "combo")->GetCount(), 2);
    EXPECT_EQ(Get<ui::CSliderUI>(w, "slider")->GetValue(), 25);
    EXPECT_EQ(Get<ui::CEditUI>(w, "edit")->GetMaxChar(), 3);
    EXPECT_EQ(Get<ui::CTreeNodeUI>(w, "leaf")->GetParentNode(), Get<ui::CTreeNodeUI>(w, "group"));
    // A build sends exactly one windowinit notification.
    EXPECT_EQ(w.Only({"windowinit"}).size(), 1u);
}

TEST_F(BuilderTest, CustomTagsReachTheCallbackAndUnknownTagsYieldNothing) {
    // MousePageM72 gets a vertical layout from the window's customTags map. NoSuchPage has no
    // entry, so the callback returns nothing for it.
    skin.Write("XML\\test.xml", WindowXml(R"(
        <MousePageM72 name="ignored_attrs_go_to_the_page"><Label name="inside_custom"/></MousePageM72>
        <NoSuchPage name="unknown"><Label name="inside_unknown"/></NoSuchPage>
        <Label name="after"/>)"));
    TestWindow w("XML\\test.xml");
    w.customTags["MousePageM72"] = [] { return new ui::CVerticalLayoutUI; };
    ASSERT_TRUE(w.Create(nullptr, "T", ui::kStyleVisible, {0, 0, 400, 300})) << w.GetBuildError();
    // askedTags records each tag handed to the callback in document order, including the one that
    // produced nothing.
    EXPECT_EQ(w.askedTags, (std::vector<std::string>{"MousePageM72", "NoSuchPage"}));
    // The custom tag's own name attribute lands on the control the callback made, and its children
    // are built inside that control.
    ui::CControlUI* page = w.GetPaintManager().FindControl("ignored_attrs_go_to_the_page");
    ASSERT_NE(page, nullptr);
    EXPECT_NE(w.GetPaintManager().FindControl("inside_custom"), nullptr);
    EXPECT_EQ(w.GetPaintManager().FindControl("unknown"), nullptr);
    EXPECT_EQ(w.GetPaintManager().FindControl("inside_unknown"), nullptr)
        << "an unknown tag skips its content";
    EXPECT_NE(w.GetPaintManager().FindControl("after"), nullptr);
}

TEST_F(BuilderTest, FindControlIgnoresCase) {
    TestWindow& w = Open(R"(<Button name="Result_DPI3_Slider_M72"/>)");
    ui::CControlUI* c = w.GetPaintManager().FindControl("result_dpi3_slider_m72");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c, w.GetPaintManager().FindControl("RESULT_DPI3_SLIDER_M72"));
    EXPECT_EQ(c->GetName(), "Result_DPI3_Slider_M72") << "the name keeps its spelling";
}

TEST_F(BuilderTest, DefaultsApplyBeforeOwnAttributesAndFontsAreRead) {
    // Default values are escaped attribute lists. The Button default sets textcolor and width on
    // every Button before that Button's own attributes are read.
    skin.Write("XML\\test.xml", R"(<Window size="300,200" caption="0,0,0,32">
      <Font id="0" name="Tahoma" size="12"/><Font id="1" name="Arial" size="16" bold="true"/>
      <Default name="Button" value="textcolor=&quot;#FF112233&quot; width=&quot;80&quot;"/>
      <Default name="filename_folder_style" value="normalimage=&quot;folder.png&quot;"/>
      <VerticalLayout><Button name="plain"/><Button name="own" width="20" font="1"/></VerticalLayout>
    </Window>)");
    TestWindow w("XML\\test.xml");
    ASSERT_TRUE(w.Create(nullptr, "T", 0, {0, 0, 300, 200})) << w.GetBuildError();
    auto& pm = w.GetPaintManager();
    EXPECT_EQ(pm.GetInitSize(), (ui::Size{300, 200}));
    EXPECT_EQ(pm.GetCaptionRect().bottom, 32);
    // "plain" has no width of its own, so it takes 80 from the default.
    EXPECT_EQ(Get<ui::CButtonUI>(w, "plain")->GetFixedWidth(), 80);
    EXPECT_EQ(Get<ui::CButtonUI>(w, "plain")->GetTextColor(), 0xFF112233u);
    EXPECT_EQ(Get<ui::CButtonUI>(w, "own")->GetFixedWidth(), 20) << "own attributes win over defaults";
    EXPECT_EQ(pm.Fonts().Get(1).face, "Arial");
    EXPECT_TRUE(pm.Fonts().Get(1).bold);
    // The default was written in lower case and is found by an upper-case name. Default names
    // therefore ignore case, and the value comes back unescaped.
    EXPECT_EQ(pm.GetDefaultAttributeList("FILENAME_FOLDER_STYLE"), R"(normalimage="folder.png")");
}

TEST_F(BuilderTest, BadLayoutsGiveClearErrorsAndNoCrash) {
    struct Case {
        const char* what;
        const char* xml;
        const char* errorMentions;
    };
    // Each input must fail with an error containing the given word. Parse failures, including the
    // empty document, cite a line. Well-formed windows that yield no control say "no control", and
    // an unknown tag like Bogus yields none.
    const Case cases[] = {
        {"malformed XML", "<Window>\n<VerticalLayout>\n<Label name='x'\n</Window>", "line"},
        {"no root control", "<Window><Font id='0' name='Tahoma' size='12'/></Window>", "no control"},
        {"empty document", "", "line"},
        {"only unknown tags", "<Window><Bogus/></Window>", "no control"},
    };
    for (const Case& c : cases) {
        // A fresh manager and builder for each case, so nothing carries over between cases.
        ui::CPaintManagerUI pm;
        ui::CDialogBuilder builder;
        ui::BuildResult r = builder.CreateFromXml(c.xml, nullptr, &pm);
        EXPECT_FALSE(r) << c.what;
        EXPECT_NE(r.error.find(c.errorMentions), std::string::npos) << c.what << ": " << r.error;
    }
    ui::CPaintManagerUI pm;
    ui::CDialogBuilder builder;
    // A missing file fails as well, and its error names the file. TestWindow::Create reports the
    // same text through GetBuildError.
    ui::BuildResult missing = builder.Create("XML\\absent.xml", nullptr, &pm);
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("absent.xml"), std::string::npos) << missing.error;

    TestWindow w("XML\\absent.xml");
    EXPECT_FALSE(w.Create(nullptr, "T", ui::kStyleVisible, {0, 0, 10, 10}));
    EXPECT_NE(w.GetBuildError().find("absent.xml"), std::string::npos);
}

TEST_F(BuilderTest, HostileLayoutsAreBounded) {
    // Unknown attributes and values that are not numbers are ignored.
    TestWindow& w = Open(R"(<Label name="odd" width="wide" bogus="1" padding="1,2" textcolor="#zz"/>)");
    // "wide" is not a number, so the fixed width stays at its default of 0.
    EXPECT_EQ(Get<ui::CLabelUI>(w, "odd")->GetFixedWidth(), 0);

    // Deep nesting stops at a limit instead of exhausting the stack.
    std::string deep;
    // 5000 nested Containers. The build may succeed or fail; the test only requires it to return.
    // On success the caller owns the root and deletes it.
    for (int i = 0; i < 5000; ++i)
        deep += "<Container>";
    for (int i = 0; i < 5000; ++i)
        deep += "</Container>";
    ui::CPaintManagerUI pm;
    ui::CDialogBuilder builder;
    ui::BuildResult r = builder.CreateFromXml("<Window>" + deep + "</Window>", nullptr, &pm);
    if (r)
        delete r.root;

    // A layout that includes itself stops after a few levels.
    skin.Write("XML\\loop.xml",
               R"(<Window><VerticalLayout><Include source="XML\loop.xml"/></VerticalLayout></Window>)");
    // A file that includes itself is expected to build successfully, cut off after some levels.
    // The caller deletes the returned root.
    ui::BuildResult loop = builder.Create("XML\\loop.xml", nullptr, &pm);
    ASSERT_TRUE(loop);
    delete loop.root;
}

TEST_F(BuilderTest, WindowLevelIncludeSharesFontsAndDefaults) {
    // Styles.xml holds only a font and a default, no control. Included at window level, font id 3
    // and the Button height reach the including window.
    skin.Write("XML\\Styles.xml", R"(<Window><Font id="3" name="Arial" size="11"/>
        <Default name="Button" value="height=&quot;30&quot;"/></Window>)");
    skin.Write("XML\\test.xml", R"(<Window size="200,100"><Include source="XML\Styles.xml"/>
        <VerticalLayout><Button name="b"/></VerticalLayout></Window>)");
    TestWindow w("XML\\test.xml");
    ASSERT_TRUE(w.Create(nullptr, "T", 0, {0, 0, 200, 100})) << w.GetBuildError();
    EXPECT_EQ(w.GetPaintManager().Fonts().Get(3).face, "Arial");
    EXPECT_EQ(Get<ui::CButtonUI>(w, "b")->GetFixedHeight(), 30);
}

TEST_F(BuilderTest, IncludeAddsAnotherFilesControls) {
    skin.Write(
        "XML\\part.xml",
        R"(<Window><HorizontalLayout name="part_row"><Button name="part_btn"/></HorizontalLayout></Window>)");
    // An Include inside the body adds the other file's controls to this window's tree, where
    // FindControl reaches them.
    TestWindow& w = Open(R"(<Include source="XML\part.xml"/>)");
    EXPECT_NE(w.GetPaintManager().FindControl("part_btn"), nullptr);
}

}  // namespace
