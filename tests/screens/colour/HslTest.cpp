/*
 * Checks RgbToHsl against colours with known hue in degrees and saturation and lightness from 0 to
 * 1, round-trips a few colours through HslToArgb, and checks that HslToArgb takes alpha from its
 * second argument while RgbToHsl clamps channels to 0..255.
 */
#include <gtest/gtest.h>

#include "screens/colour/Hsl.h"

namespace {

TEST(Hsl, KnownColoursConvertBothWays) {
    struct Case {
        Argb rgb;
        float h, s, l;
    };
    // 0xFF400020 traces as red 64, green 0 and blue 32. Lightness is 64/255/2, about 0.125. With
    // red highest and blue above green, the hue is 330.
    const Case cases[] = {
        {0xFFFF0000, 0, 1, 0.5f},  {0xFF00FF00, 120, 1, 0.5f},   {0xFF0000FF, 240, 1, 0.5f},
        {0xFFFFFFFF, 0, 0, 1},     {0xFF000000, 0, 0, 0},        {0xFF808080, 0, 0, 128 / 255.0f},
        {0xFFFF8000, 30, 1, 0.5f}, {0xFF400020, 330, 1, 0.125f},
    };
    for (const Case& c : cases) {
        Hsl hsl = RgbToHsl(RedOf(c.rgb), GreenOf(c.rgb), BlueOf(c.rgb));
        EXPECT_NEAR(hsl.h, c.h, 0.5) << std::hex << c.rgb;
        EXPECT_NEAR(hsl.s, c.s, 0.01) << std::hex << c.rgb;
        EXPECT_NEAR(hsl.l, c.l, 0.01) << std::hex << c.rgb;
    }
    // Converting back truncates, so a round trip may lose at most one step per channel.
    for (Argb c : {0xFFFF0000u, 0xFF123456u, 0xFFFEDCBAu, 0xFF7F7F7Fu, 0xFF00FF80u}) {
        Argb back = HslToArgb(RgbToHsl(RedOf(c), GreenOf(c), BlueOf(c)));
        EXPECT_NEAR(RedOf(back), RedOf(c), 1) << std::hex << c;
        EXPECT_NEAR(GreenOf(back), GreenOf(c), 1) << std::hex << c;
        EXPECT_NEAR(BlueOf(back), BlueOf(c), 1) << std::hex << c;
    }
}

TEST(Hsl, AlphaComesFromTheTargetAndChannelsAreClamped) {
    EXPECT_EQ(HslToArgb({0, 1, 0.5f}, 0x80000000) & 0xFF000000, 0x80000000u);
    Hsl clamped = RgbToHsl(300, -5, 0);
    EXPECT_NEAR(clamped.h, 0, 0.01);
    EXPECT_NEAR(clamped.l, 0.5, 0.01);
}

}  // namespace
