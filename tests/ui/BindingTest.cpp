// A window binds the controls it keeps once, by name and type; a layout that lacks one, or
// holds another kind under its name, fails to create with one error naming every such control.
#include <gtest/gtest.h>

#include "tests/support/ToolkitFixture.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Slider.h"

namespace {

using namespace testing_support;

// Keeps a slider and a button, and an edit box the layout may leave out.
class BindingWindow : public TestWindow {
public:
    // The window always loads XML\binding.xml. The fixture rewrites that file before each
    // creation.
    BindingWindow() : TestWindow("XML\\binding.xml") {}
    // Runs during creation. Bind records a problem when the name is missing or names another type.
    // BindOptional records one only when the name is present with the wrong type. InitWindow is
    // expected to run only when no problem was recorded.
    void BindControls() override {
        slider = Bind<ui::CSliderUI>("dpi_slider");
        ok = Bind<ui::CButtonUI>("ok_button");
        note = BindOptional<ui::CEditUI>("note_edit");
    }
    void InitWindow() override { initialised = true; }

    ui::CSliderUI* slider = nullptr;
    ui::CButtonUI* ok = nullptr;
    ui::CEditUI* note = nullptr;
    bool initialised = false;
};

class BindingTest : public ToolkitTest {
protected:
    // Creates a BindingWindow over `body`; the window stays alive for the test.
    BindingWindow& Create(const std::string& body, bool& created) {
        skin.Write("XML\\binding.xml", WindowXml(body));
        m_windows.push_back(std::make_unique<BindingWindow>());
        created = m_windows.back()->Create(nullptr, "Binding", ui::kStyleVisible, {0, 0, 400, 300});
        return *m_windows.back();
    }

private:
    std::vector<std::unique_ptr<BindingWindow>> m_windows;
};

TEST_F(BindingTest, ALayoutWithEveryControlBindsThemTyped) {
    bool created = false;
    BindingWindow& w =
        Create(R"(<Slider name="dpi_slider"/><Button name="OK_Button"/><Edit name="note_edit"/>)", created);
    ASSERT_TRUE(created) << w.GetBuildError();
    EXPECT_EQ(w.slider, w.GetPaintManager().FindControl("dpi_slider"));
    EXPECT_EQ(w.ok, w.GetPaintManager().FindControl("ok_button")) << "names compare without regard to case";
    EXPECT_EQ(w.note, w.GetPaintManager().FindControl("note_edit"));
    EXPECT_TRUE(w.GetBindingProblems().empty());
    EXPECT_TRUE(w.initialised);
}

TEST_F(BindingTest, AnOptionalControlMayBeMissing) {
    bool created = false;
    BindingWindow& w = Create(R"(<Slider name="dpi_slider"/><Button name="ok_button"/>)", created);
    ASSERT_TRUE(created) << w.GetBuildError();
    EXPECT_EQ(w.note, nullptr);
    EXPECT_TRUE(w.initialised);
}

TEST_F(BindingTest, CreatingFailsNamingEveryMissingOrMistypedControl) {
    struct Case {
        const char* what;
        const char* body;
        std::vector<ui::BindingProblem> problems;
        const char* error;
    };
    // Each problem is {name, expected type, kind found}, and an empty kind means the control is
    // missing. The error prefixes the layout path and joins the problems with "; " in bind order.
    // In the last case "ok_button" names a Slider, so dpi_slider is missing and ok_button has the
    // wrong type.
    const Case cases[] = {
        {"a required control missing",
         R"(<Button name="ok_button"/>)",
         {{"dpi_slider", "CSliderUI", ""}},
         R"(XML\binding.xml: missing "dpi_slider" (CSliderUI))"},
        {"a required control of another kind",
         R"(<Label name="dpi_slider"/><Button name="ok_button"/>)",
         {{"dpi_slider", "CSliderUI", "Label"}},
         R"(XML\binding.xml: "dpi_slider" is a Label, not a CSliderUI)"},
        {"an optional control of another kind",
         R"(<Slider name="dpi_slider"/><Button name="ok_button"/><Label name="note_edit"/>)",
         {{"note_edit", "CEditUI", "Label"}},
         R"(XML\binding.xml: "note_edit" is a Label, not a CEditUI)"},
        {"every fault at once",
         R"(<Slider name="ok_button"/>)",
         {{"dpi_slider", "CSliderUI", ""}, {"ok_button", "CButtonUI", "Slider"}},
         R"(XML\binding.xml: missing "dpi_slider" (CSliderUI); "ok_button" is a Slider, not a CButtonUI)"},
    };
    for (const Case& c : cases) {
        // Starts true, so only a Create that returns false lets EXPECT_FALSE pass.
        bool created = true;
        BindingWindow& w = Create(c.body, created);
        EXPECT_FALSE(created) << c.what;
        EXPECT_EQ(w.GetBindingProblems(), c.problems) << c.what;
        EXPECT_EQ(w.GetBuildError(), c.error) << c.what;
        EXPECT_FALSE(w.initialised) << c.what << ": the window must not start with controls missing";
        EXPECT_EQ(w.GetHost(), nullptr) << c.what;
    }
}

}  // namespace
