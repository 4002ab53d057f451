// The shipped windows can be worked from the keyboard: their Tab order, and the focus ring
// in the skin's accent colour.
#include <gtest/gtest.h>

#include "tests/support/ToolkitFixture.h"

namespace {

// Flattens the paint manager's Tab order to control names, so the tests compare plain strings.
std::vector<std::string> TabOrder(testing_support::TestWindow& w) {
    std::vector<std::string> names;
    for (ui::CControlUI* c : w.GetPaintManager().GetTabOrder())
        names.push_back(c->GetName());
    return names;
}

class SkinKeyboardTest : public testing_support::ToolkitTest {
protected:
    void SetUp() override { ui::CPaintManagerUI::SetResourcePath(TALVORAN_SKIN_DIR); }
    testing_support::TestWindow& OpenShipped(const char* file, ui::Rect rc) {
        // Windows are kept in the fixture's list through unique_ptr, so the returned reference
        // stays valid when later windows are pushed.
        windows.push_back(std::make_unique<testing_support::TestWindow>(file));
        testing_support::TestWindow& w = *windows.back();
        // EXPECT, not ASSERT, because the function must still return a reference; a failed build
        // still hands back the window.
        EXPECT_TRUE(w.Create(nullptr, "T", ui::kStyleVisible, rc)) << w.GetBuildError();
        return w;
    }
};

TEST_F(SkinKeyboardTest, MainWindowTabsThroughItsCaptionControlsAndTheLanguageGroupOnce) {
    testing_support::TestWindow& w = OpenShipped("XML\\main_frame.xml", {0, 0, 1310, 749});
    // Six stops in all: the fifteen language options make up one stop, placed at the selected
    // option.
    EXPECT_EQ(TabOrder(w), (std::vector<std::string>{"profiles_btn", "device_combo", "language_combo",
                                                     "minbtn", "closebtn", "language_1"}))
        << "the fifteen language options are one stop, at the selected one";
    EXPECT_EQ(w.GetPaintManager().GetFocusColor(), 0xFFE8364Au) << "the ring is drawn in the accent colour";

    // Arrows move through the languages; the group's stop follows the selection.
    auto& host = Host(w);
    // Six presses walk the six stops; the ASSERT confirms they end at the language group before
    // the arrow key is tried.
    for (int i = 0; i < 6; ++i)
        host.PressKey(ui::kKeyTab);
    ASSERT_EQ(w.GetPaintManager().GetFocus()->GetName(), "language_1");
    // Left from the first option wraps round to the fifteenth.
    host.PressKey(ui::kKeyLeft);
    EXPECT_EQ(w.GetPaintManager().GetFocus()->GetName(), "language_15");
    // The group's single stop has moved to the new selection, so it is still last in the order.
    EXPECT_EQ(TabOrder(w).back(), "language_15");
    // Only the selectchanged notes are kept: one from language_1 with third field 0, then one from
    // language_15 with third field 1, in that order.
    EXPECT_EQ(w.Only({"selectchanged"}),
              (std::vector<testing_support::Note>{{"selectchanged", "language_1", 0, 0},
                                                  {"selectchanged", "language_15", 1, 0}}));
}

TEST_F(SkinKeyboardTest, ColourPickerAndMessageBoxTabOrders) {
    testing_support::TestWindow& box = OpenShipped("XML\\MessageBox.xml", {0, 0, 420, 190});
    // The close button comes first and OK last.
    EXPECT_EQ(TabOrder(box), (std::vector<std::string>{"btn_colse", "btn_cancel", "btn_ok"}));

    ui::CPaintManagerUI::SetResourcePath(std::filesystem::path(TALVORAN_SKIN_DIR).parent_path() /
                                         "TalvoranSkin");
    testing_support::TestWindow& picker = OpenShipped("XML\\ColorPicker.xml", {0, 0, 440, 400});
    // The rainbow, location, lightness and current-colour controls are absent from this list, so
    // they take no Tab stop.
    EXPECT_EQ(TabOrder(picker), (std::vector<std::string>{"closebtn", "color_lightness_slider", "r_edit",
                                                          "g_edit", "b_edit", "cancelbtn", "okbtn"}));
}

}  // namespace
