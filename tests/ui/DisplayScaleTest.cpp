/*
 * Checks the display scale helpers against fixed tables. A DPI and a screen width give a
 * percentage, a percentage gives an image density, and a density gives the image file to draw.
 */
#include <gtest/gtest.h>

#include "ui/DisplayScale.h"

namespace {

struct ScaleCase {
    int dpi;
    int screenWidth;
    int expected;
};

TEST(DisplayScale, FollowsTheDisplayDpiAndTheWideScreenRuleWhicheverIsLarger) {
    // The DPI gives dpi x 100 / 96 rounded to a step of 25 (144 gives 150; 110 gives 114.6, nearer
    // 125 than 100). A width above 2560 lifts the result to at least 150, so 2560 stays at 100 and
    // 2561 gives 150. The larger rule wins, so 192 dpi at 3840 keeps 200.
    const ScaleCase cases[] = {
        {96, 1920, 100},
        {120, 1920, 125},
        {144, 1920, 150},
        {168, 1920, 175},
        {192, 1920, 200},
        {96, 2560, 100},
        {96, 2561, 150},
        {120, 3840, 150},
        {192, 3840, 200},
        {288, 3840, 300},
        // Odd DPI values round to the nearest step; nothing shrinks below 100 %.
        {110, 1920, 125},
        {100, 1920, 100},
        {72, 1920, 100},
        {0, 1920, 100},
        {0, 2561, 150},
        {960, 1920, 400},
    };
    for (const ScaleCase& c : cases)
        EXPECT_EQ(ui::ScaleForDisplay(c.dpi, c.screenWidth), c.expected)
            << c.dpi << " dpi on a screen " << c.screenWidth << " pixels wide";
}

// The switch to 2x lies between 150 and 175.
TEST(DisplayScale, DenseImagesAreDrawnFrom175PercentUp) {
    EXPECT_EQ(ui::ImageDensityForScale(100), 1);
    EXPECT_EQ(ui::ImageDensityForScale(150), 1);
    EXPECT_EQ(ui::ImageDensityForScale(175), 2);
    EXPECT_EQ(ui::ImageDensityForScale(200), 2);
}

TEST(DisplayScale, TheDenseImageSitsBesideTheNormalOneWithAnAt2xSuffix) {
    EXPECT_EQ(ui::ImageFileForDensity("Skin/Image/btn_hot.png", 2),
              std::filesystem::path("Skin/Image/btn_hot@2x.png"));
    EXPECT_EQ(ui::ImageFileForDensity("Skin/Image/busy.gif", 2),
              std::filesystem::path("Skin/Image/busy@2x.gif"));
    // Density 1 keeps the path unchanged.
    EXPECT_EQ(ui::ImageFileForDensity("Skin/Image/btn_hot.png", 1),
              std::filesystem::path("Skin/Image/btn_hot.png"));
}

}  // namespace
