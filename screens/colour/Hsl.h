#pragma once
#include <cstdint>

// Colours as swatches and the colour picker exchange them: 0xAARRGGBB.
using Argb = uint32_t;

inline constexpr Argb MakeArgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 0xFF) {
    return (static_cast<Argb>(a) << 24) | (static_cast<Argb>(r) << 16) | (static_cast<Argb>(g) << 8) | b;
}
inline constexpr uint8_t RedOf(Argb c) {
    return static_cast<uint8_t>(c >> 16);
}
inline constexpr uint8_t GreenOf(Argb c) {
    return static_cast<uint8_t>(c >> 8);
}
inline constexpr uint8_t BlueOf(Argb c) {
    return static_cast<uint8_t>(c);
}

// A colour in the HSL model: hue in degrees 0..360, saturation and lightness 0..1.
struct Hsl {
    float h = 0;
    float s = 0;
    float l = 0;
};

// Channels outside 0..255 are clamped first.
Hsl RgbToHsl(int red, int green, int blue);
// Keeps the alpha of `alphaFrom`; channels are truncated after clamping to 0..255.
Argb HslToArgb(const Hsl& hsl, Argb alphaFrom = 0xFF000000);
