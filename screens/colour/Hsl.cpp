/*
 * Converts between 0..255 red, green and blue channels and the HSL model. RgbToHsl takes lightness
 * as the mid-point of the largest and smallest channel. HslToArgb rebuilds each channel by
 * sampling one piecewise-linear curve at hue offsets a third of a circle apart.
 */
#include "screens/colour/Hsl.h"

#include <algorithm>
#include <cmath>

Hsl RgbToHsl(int red, int green, int blue) {
    float r = std::clamp(red, 0, 255) / 255.0f;
    float g = std::clamp(green, 0, 255) / 255.0f;
    float b = std::clamp(blue, 0, 255) / 255.0f;
    float max = std::max({r, g, b}), min = std::min({r, g, b});
    Hsl hsl;
    hsl.l = (max + min) / 2;
    // Greys have equal channels, so hue and saturation stay 0.
    if (max == min)
        return hsl;
    float d = max - min;
    hsl.s = 2 * hsl.l <= 1 ? d / (max + min) : d / (2 - max - min);
    float h;
    // The sector runs 0..6: for red 255, green 0, blue 128, g < b gives (0 - 0.502) / 1 + 6 ≈ 5.5,
    // so the hue is about 330.
    if (max == r)
        h = (g - b) / d + (g < b ? 6 : 0);
    else if (max == g)
        h = (b - r) / d + 2;
    else
        h = (r - g) / d + 4;
    hsl.h = h * 60;
    return hsl;
}

namespace {

float Hue(float p, float q, float t) {
    t -= std::floor(t);  // wrap into 0..1
    if (t < 1.0f / 6)
        return p + (q - p) * 6 * t;
    if (t < 0.5f)
        return q;
    if (t < 2.0f / 3)
        return p + (q - p) * (2.0f / 3 - t) * 6;
    return p;
}

uint8_t Channel(float v) {
    return static_cast<uint8_t>(std::clamp(v * 255.0f, 0.0f, 255.0f));
}

}  // namespace

Argb HslToArgb(const Hsl& hsl, Argb alphaFrom) {
    float q = 2 * hsl.l < 1 ? hsl.l * (1 + hsl.s) : hsl.l + hsl.s - hsl.l * hsl.s;
    float p = 2 * hsl.l - q;
    float t = hsl.h / 360;
    return (alphaFrom & 0xFF000000) | MakeArgb(Channel(Hue(p, q, t + 1.0f / 3)), Channel(Hue(p, q, t)),
                                               Channel(Hue(p, q, t - 1.0f / 3)), 0);
}
