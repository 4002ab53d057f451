// Painting a layout through the host (WM_PRINTCLIENT into an off-screen DIB) gives the
// expected colours: plain fills, skin images with alpha, the disabled look, the 150 % scale.
#include "tests/support/win32/Win32Fixture.h"
#include "ui/List.h"
#include "ui/win32/GdiHandle.h"
#include "ui/win32/Win32Window.h"

namespace {

using namespace testing_support;

// The client area of `w` as painted by the host, read back pixel by pixel.
class Snapshot {
public:
    // Sizes the DIB to the client rectangle and selects it into a memory DC only for the length of
    // the constructor, then asks the window to paint its client area into that DC. GdiFlush makes
    // queued GDI drawing reach the bits before At reads them.
    explicit Snapshot(HWND hwnd) {
        RECT rc{};
        GetClientRect(hwnd, &rc);
        EXPECT_TRUE(m_dib.Create(rc.right, rc.bottom));
        ui::win32::MemoryDC dc;
        ui::win32::SelectScope select(dc.get(), m_dib.get());
        SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
        GdiFlush();
    }
    // 0xRRGGBB at a client position.
    uint32_t At(int x, int y) const {
        // Positions outside the DIB return a value with its top byte set, which no masked pixel
        // can equal, so a colour scan stops at the edge instead of reading past it.
        if (x < 0 || y < 0 || x >= m_dib.Width() || y >= m_dib.Height())
            return 0xDEADBEEF;
        // Rows are indexed as runs of Width() 32-bit pixels, and masking keeps the low 24 bits so
        // the comparison ignores the alpha byte.
        return m_dib.Bits()[static_cast<size_t>(y) * m_dib.Width() + x] & 0xFFFFFF;
    }

private:
    ui::win32::DibSection m_dib;
};

class PaintTest : public Win32UiTest {};

// With inset 10, padding 10 and children 60 pixels wide, the four children cover x 10–70, 80–140,
// 150–210 and 220–280 at y 10–40, so each probe falls inside one child and (5,5) falls in the
// inset.
TEST_F(PaintTest, BackgroundSelectedOptionAndDisabledButtonHaveTheirColours) {
    TestWindow& w = Open(R"(
      <HorizontalLayout bkcolor="#FF101214" inset="10,10,10,10" childpadding="10">
        <Option name="a" group="g" width="60" height="30" bkcolor="#FF2A2E36" selectedbkcolor="#FFE8364A"/>
        <Option name="b" group="g" selected="true" width="60" height="30" bkcolor="#FF2A2E36" selectedbkcolor="#FFE8364A"/>
        <Button name="off" enabled="false" width="60" height="30" bkcolor="#FF2A2E36" disabledbkcolor="#FF3C3F45"/>
        <Control width="60" height="30" bkcolor="#FF000000" bkcolor2="#FFFFFFFF"/>
      </HorizontalLayout>)");
    Snapshot shot(Hwnd(w));
    EXPECT_EQ(shot.At(5, 5), 0x101214u) << "window background";
    EXPECT_EQ(shot.At(40, 25), 0x2A2E36u) << "option not selected";
    EXPECT_EQ(shot.At(110, 25), 0xE8364Au) << "selected option";
    EXPECT_EQ(shot.At(180, 25), 0x3C3F45u) << "disabled button";
    // y 11 and y 38 lie just inside the top and bottom of the 30-pixel gradient control, and only
    // the blue channel is compared.
    uint32_t top = shot.At(240, 11), bottom = shot.At(240, 38);
    EXPECT_LT(top & 0xFF, 0x30u) << "a vertical gradient starts dark";
    EXPECT_GT(bottom & 0xFF, 0xD0u) << "and ends light";
}

TEST_F(PaintTest, SkinImagesBlendWithAlphaStretchByNineGridAndGreyWhenDisabled) {
    UseSharedImages();
    TestWindow& w = Open(R"(
      <HorizontalLayout bkcolor="#FF0F1115" inset="10,10,10,10" childpadding="10">
        <Button name="on" width="120" height="40" normalimage="file='Image\btn_accent_normal.png' corner='5,5,5,5'"/>
        <Button name="off" width="120" height="40" enabled="false" normalimage="file='Image\btn_accent_normal.png' corner='5,5,5,5'"/>
        <Control width="40" height="40" bkimage="file='Image\missing.png'"/>
      </HorizontalLayout>)");
    Snapshot shot(Hwnd(w));
    // The enabled button spans x 10–130, the disabled one x 140–260 and the control without an
    // image x 270–310. (10,10) is the first button's top-left pixel, inside its 5-pixel corner.
    EXPECT_EQ(shot.At(70, 30), 0xE8364Au) << "the middle of a stretched image keeps its colour";
    EXPECT_EQ(shot.At(128, 30), 0xE8364Au) << "the right edge of the middle stretches to the control";
    EXPECT_EQ(shot.At(10, 10), 0x0F1115u) << "the transparent rounded corner shows the background";
    uint32_t grey = shot.At(200, 30);
    int r = grey >> 16, g = (grey >> 8) & 0xFF, b = grey & 0xFF;
    // The sum of channel differences allows small rounding: 0x7A7C7B gives 2 + 1 = 3 and passes.
    EXPECT_LE(std::abs(r - g) + std::abs(g - b), 6) << "a disabled image is grey, got " << std::hex << grey;
    EXPECT_EQ(shot.At(290, 30), 0x0F1115u) << "a missing image draws nothing";
}

TEST_F(PaintTest, ListSelectionAndScrollThumbUseTheirSkinImages) {
    UseSharedImages();
    TestWindow& w = Open(R"(
      <HorizontalLayout bkcolor="#FF0F1115">
        <List name="list" width="200" height="100" vscrollbar="true" itemheight="30"
              itemselectedimage="file='Image\list_sel.png' corner='4,4,4,4'"
              scrollthumbimage="file='Image\scroll_thumb.png' corner='3,3,3,3'">
          <ListLabelElement name="i0"/><ListLabelElement name="i1"/><ListLabelElement name="i2"/>
          <ListLabelElement name="i3"/><ListLabelElement name="i4"/><ListLabelElement name="i5"/>
        </List>
      </HorizontalLayout>)");
    auto* list = Get<ui::CListUI>(w, "list");
    ASSERT_NE(list, nullptr);
    list->SelectItem(1, false, false);
    Snapshot shot(Hwnd(w));
    // With 30-pixel rows, item 1 covers y 30–60 and item 2 covers y 60–90. Six rows need 180
    // pixels in a 100-pixel list, so the vertical scrollbar has a thumb to probe at x 196.
    EXPECT_EQ(shot.At(100, 45), 0x5C1C26u) << "the selection image fills the selected item";
    EXPECT_EQ(shot.At(1, 45), 0xE8364Au) << "with its accent bar at the left";
    EXPECT_EQ(shot.At(100, 75), 0x0F1115u) << "other items stay plain";
    EXPECT_EQ(shot.At(196, 20), 0x4A5262u) << "the scroll thumb is the skin's";
}

TEST_F(PaintTest, AtOneHundredFiftyPercentSizesAndFontsScale) {
    // Each call sets the global scale, opens a fresh window, counts accent pixels along y 5 from x
    // 0 up to the first other colour, and measures a string with that window's metrics.
    auto widthOf = [&](int scale) {
        ui::CPaintManagerUI::SetScale(scale);
        TestWindow& w = Open(R"(
          <HorizontalLayout bkcolor="#FF101214">
            <Control width="100" height="20" bkcolor="#FFE8364A"/>
          </HorizontalLayout>)");
        Snapshot shot(Hwnd(w));
        int x = 0;
        while (shot.At(x, 5) == 0xE8364Au)
            ++x;
        ui::FontDesc font{"Tahoma", 12};
        int text = w.GetPaintManager().Metrics()->MeasureText("Sensitivity", font).cx;
        // Emptying the fixture's windows keeps the window opened at one scale from lingering while
        // the next scale is tested.
        windows.clear();
        return std::pair{x, text};
    };
    auto [normal, normalText] = widthOf(100);
    auto [large, largeText] = widthOf(150);
    EXPECT_EQ(normal, 100);
    EXPECT_EQ(large, 150);
    // If normalText is 80, the large text must measure 120, give or take 10.
    EXPECT_NEAR(largeText, normalText * 3 / 2, normalText / 8) << "fonts follow the scale";
}

TEST_F(PaintTest, ChangingTheFontTableRecreatesFonts) {
    TestWindow& w = Open(R"(<Label name="l" text="Sensitivity"/>)");
    ui::CPaintManagerUI& pm = w.GetPaintManager();
    // Font slot 3 is measured again after each change, so each measurement shows whether Get
    // returns a font built from the new description.
    pm.Fonts().Set(3, {"Tahoma", 12});
    int before = pm.Metrics()->MeasureText("Sensitivity", pm.Fonts().Get(3)).cx;
    pm.Fonts().Set(3, {"Tahoma", 24, true});
    int after = pm.Metrics()->MeasureText("Sensitivity", pm.Fonts().Get(3)).cx;
    // Going from 12 points to 24 points bold must widen the text by more than half: a before of 60
    // requires an after above 90.
    EXPECT_GT(after, before * 3 / 2) << "a font changed at run time must be made again";
    pm.Fonts().Set(3, {"Tahoma", 16, false});
    int regular = pm.Metrics()->MeasureText("Sensitivity", pm.Fonts().Get(3)).cx;
    pm.Fonts().Set(3, {"Tahoma", 16, true});
    int bold = pm.Metrics()->MeasureText("Sensitivity", pm.Fonts().Get(3)).cx;
    EXPECT_GT(bold, regular) << "bold is a different, wider face";
}

}  // namespace
