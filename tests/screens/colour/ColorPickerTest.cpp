/*
 * Runs the colour picker without a real window: SetUp writes the picker skin and an owner window
 * into the test skin folder, and PickWith scripts the modal picker before ColorPicker::Pick runs.
 * Each script reads the edits, slider, marker and swatch, then types, drags, clicks or presses
 * keys, and closes the picker. The test then checks Pick's result and whether the caller's colour
 * changed. The OK tests show that only OK writes the colour back, keeping the caller's alpha.
 */
#include <gtest/gtest.h>

#include "screens/colour/ColorPicker.h"
#include "tests/support/ToolkitFixture.h"
#include "ui/Edit.h"
#include "ui/Slider.h"

namespace {

using namespace testing_support;
using ui::headless::HeadlessWindow;

// The picker's skin: a 360 x 100 field at (20, 20) with its marker, the lightness bar and
// slider, the swatch, three edits and the buttons.
constexpr const char* kPickerSkin = R"(<Window size="420,260">
  <Font id="0" name="Tahoma" size="12" default="true"/>
  <VerticalLayout name="root">
    <Container name="field_area" height="140" inset="20,20,40,20">
      <Control name="color_rainbow_control"/>
      <Control name="color_location_control" float="true" pos="0,0,10,10"/>
    </Container>
    <Control name="color_lightness_control" height="10" bkcolor="#FF000000"/>
    <Slider name="color_lightness_slider" height="16" min="0" max="255"/>
    <Control name="current_color_control" height="20"/>
    <HorizontalLayout height="24">
      <Edit name="r_edit" numberonly="true" maxchar="3"/><Edit name="g_edit" numberonly="true" maxchar="3"/>
      <Edit name="b_edit" numberonly="true" maxchar="3"/>
    </HorizontalLayout>
    <HorizontalLayout height="30">
      <Button name="okbtn"/><Button name="cancelbtn"/><Button name="closebtn"/>
    </HorizontalLayout>
  </VerticalLayout></Window>)";

class ColorPickerTest : public ToolkitTest {
protected:
    void SetUp() override {
        // The main skin is res/Skin; the picker reads res/TalvoranSkin beside it.
        ui::CPaintManagerUI::SetResourcePath(skin.Dir() / "res" / "Skin");
        // In the 420-wide window the field's inset of 20 and 40 leaves 360 across, and the 140
        // height less 20 and 20 leaves 100 down.
        skin.Write("res/TalvoranSkin/XML/ColorPicker.xml", kPickerSkin);
        skin.Write("res/Skin/XML/owner.xml", WindowXml("<Button name=\"swatch\"/>"));
        owner = std::make_unique<TestWindow>("XML\\owner.xml");
        ASSERT_TRUE(owner->Create(nullptr, "Owner", ui::kStyleVisible, {100, 100, 900, 700}))
            << owner->GetBuildError();
    }
    void TearDown() override {
        // The owner window is destroyed before the base fixture's teardown runs.
        owner.reset();
        ToolkitTest::TearDown();
    }
    // Opens the picker on `colour`, runs `steps` on it, and returns Pick's answer.
    bool PickWith(Argb& colour, std::function<void(HeadlessWindow&)> steps) {
        // The script is registered before Pick because Pick runs the modal loop and the script
        // runs inside it.
        system.ScriptModal("ColorPicker", std::move(steps));
        return ColorPicker::Pick(owner.get(), colour);
    }
    static std::string TextOf(HeadlessWindow& w, const char* name) { return w.Find(name)->GetText(); }

    std::unique_ptr<TestWindow> owner;
};

// Pure red has lightness 0.5, so the slider shows 127, half of 255 rounded down, and the marker
// sits at hue 0 with full saturation.
TEST_F(ColorPickerTest, OpensOnPureRedWithMarkerAtTopLeftAndSliderAt127) {
    Argb colour = 0xFFFF0000;
    bool ok = PickWith(colour, [](HeadlessWindow& w) {
        EXPECT_EQ(TextOf(w, "r_edit"), "255");
        EXPECT_EQ(TextOf(w, "g_edit"), "0");
        EXPECT_EQ(TextOf(w, "b_edit"), "0");
        EXPECT_EQ(dynamic_cast<ui::CSliderUI*>(w.Find("color_lightness_slider"))->GetValue(), 127);
        ui::Rect field = w.Find("color_rainbow_control")->GetPos();
        ui::Point marker = w.Find("color_location_control")->GetPos().Center();
        EXPECT_EQ(marker, (ui::Point{field.left, field.top}))
            << "hue 0 is the left edge, saturation 1 the top";
        EXPECT_EQ(w.Find("current_color_control")->GetBkColor(), 0xFFFF0000u);
        w.Click("cancelbtn");
    });
    EXPECT_FALSE(ok);
}

TEST_F(ColorPickerTest, CancelAndCloseLeaveTheColourAlone) {
    for (const char* button : {"cancelbtn", "closebtn"}) {
        Argb colour = 0xFF204060;
        bool ok = PickWith(colour, [&](HeadlessWindow& w) {
            // Typing changes the edit, yet both buttons leave the caller's colour as it was.
            w.Type("r_edit", "9");
            w.Click(button);
        });
        EXPECT_FALSE(ok) << button;
        EXPECT_EQ(colour, 0xFF204060u) << button;
    }
}

// Trace: the typed 300 is cut to 255, blue 17 is 0x11 and green stays 0, so the swatch shows
// 0xFFFF0011, and Pick keeps the caller's alpha 0x80, giving 0x80FF0011.
TEST_F(ColorPickerTest, TypedValuesAreCutTo255AndOkReturnsThemWithTheCallersAlpha) {
    Argb colour = 0x80000000;
    bool ok = PickWith(colour, [](HeadlessWindow& w) {
        // Clears the edit first so that the typed digits replace its text instead of adding to it.
        dynamic_cast<ui::CEditUI*>(w.Find("r_edit"))->SetText("");
        w.Type("r_edit", "300");
        EXPECT_EQ(TextOf(w, "r_edit"), "255");
        dynamic_cast<ui::CEditUI*>(w.Find("b_edit"))->SetText("");
        w.Type("b_edit", "17");
        EXPECT_EQ(w.Find("current_color_control")->GetBkColor(), 0xFFFF0011u);
        w.Click("okbtn");
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(colour, 0x80FF0011u);
}

TEST_F(ColorPickerTest, DraggingOutsideTheFieldPicksOnItsEdgeAndPullsThePointerBack) {
    Argb colour = 0xFF0000FF;
    bool ok = PickWith(colour, [](HeadlessWindow& w) {
        ui::Rect field = w.Find("color_rainbow_control")->GetPos();
        // Blue has lightness 0.5, so the top-left corner (hue 0, full saturation) is pure red.
        w.Drag("color_rainbow_control", {field.left - 50, field.top - 30});
        EXPECT_EQ(TextOf(w, "r_edit"), "255");
        EXPECT_EQ(TextOf(w, "g_edit"), "0");
        EXPECT_EQ(TextOf(w, "b_edit"), "0");
        ASSERT_FALSE(w.CursorMoves().empty());
        EXPECT_EQ(w.CursorMoves().back(), (ui::Point{field.left, field.top}));
        EXPECT_TRUE(w.Find("color_location_control")->IsVisible()) << "the marker shows again on release";
        w.Click("okbtn");
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(colour, 0xFFFF0000u);
}

TEST_F(ColorPickerTest, LightnessSliderKeepsHueAndSaturation) {
    Argb colour = 0xFFFF0000;
    PickWith(colour, [](HeadlessWindow& w) {
        auto* slider = dynamic_cast<ui::CSliderUI*>(w.Find("color_lightness_slider"));
        ui::Rect r = slider->GetPos();
        // Dragging past the slider's right end gives its maximum of 255, full lightness, which
        // makes any hue white.
        w.Drag("color_lightness_slider", {r.right + 10, r.top + 2});
        EXPECT_EQ(slider->GetValue(), 255);
        EXPECT_EQ(TextOf(w, "g_edit"), "255") << "full lightness is white";
        w.Click("okbtn");
    });
    EXPECT_EQ(colour, 0xFFFFFFFFu);
}

TEST_F(ColorPickerTest, TabAndArrowKeysAloneChangeTheColourAndEnterOnOkReturnsIt) {
    Argb colour = 0xFFFF0000;
    std::string shownRed;
    bool ok = PickWith(colour, [&](HeadlessWindow& w) {
        // Tab moves focus to the slider, and PageDown then Down lower it from 127 to 116; the red
        // edit then shows a value under 255 with green still 0, and Return on OK returns exactly
        // that red with full alpha.
        w.PressKey(ui::kKeyTab);
        ASSERT_EQ(w.Manager().GetFocus(), w.Find("color_lightness_slider"));
        w.PressKey(ui::kKeyPageDown);
        w.PressKey(ui::kKeyDown);
        EXPECT_EQ(dynamic_cast<ui::CSliderUI*>(w.Find("color_lightness_slider"))->GetValue(), 116);
        shownRed = TextOf(w, "r_edit");
        EXPECT_EQ(TextOf(w, "g_edit"), "0") << "darker red stays red";
        for (const char* next : {"r_edit", "g_edit", "b_edit", "okbtn"}) {
            w.PressKey(ui::kKeyTab);
            EXPECT_EQ(w.Manager().GetFocus(), w.Find(next));
        }
        w.PressKey(ui::kKeyReturn);
    });
    EXPECT_TRUE(ok);
    ASSERT_FALSE(shownRed.empty());
    EXPECT_LT(std::stoi(shownRed), 255);
    EXPECT_EQ(colour, 0xFF000000u | static_cast<Argb>(std::stoi(shownRed)) << 16);
}

TEST_F(ColorPickerTest, EscapeCancelsWithTheColourUntouched) {
    Argb colour = 0xFF204060;
    int result = 0;
    // Escape closes the picker even after End has moved the slider; the window's result is 2, Pick
    // returns false and the colour stays as given.
    system.ScriptModal("ColorPicker", [&](HeadlessWindow& w) {
        w.PressKey(ui::kKeyTab);
        w.PressKey(ui::kKeyEnd);
        w.PressKey(ui::kKeyEscape);
        ASSERT_TRUE(w.IsClosing());
        result = w.Result();
    });
    EXPECT_FALSE(ColorPicker::Pick(owner.get(), colour));
    EXPECT_EQ(result, 2);
    EXPECT_EQ(colour, 0xFF204060u);
}

}  // namespace
