#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ui {

// The pixels of one skin image file: every frame of the file (one for PNG, BMP and JPEG, one
// per image of a GIF, each already composed over the frames before it), top-down rows,
// each pixel 0xAARRGGBB with the colour premultiplied by alpha, ready for AlphaBlend.
struct ImagePixels {
    int width = 0;
    int height = 0;
    int frames = 0;
    std::vector<uint32_t> pixels;  // frames * width * height

    const uint32_t* Frame(int frame) const {
        return pixels.data() + static_cast<size_t>(frame) * static_cast<size_t>(width) * height;
    }
};

// Decodes a PNG, GIF, BMP or JPEG file's bytes; nothing for anything else or a damaged file.
std::optional<ImagePixels> DecodeImage(std::span<const unsigned char> bytes);

// The delay of every frame of an animated GIF in milliseconds, read from its blocks without
// decoding a pixel; empty for a GIF of one frame or anything that is not a GIF. A frame
// without a delay of its own waits 100 ms.
std::vector<unsigned> GifFrameDelays(std::span<const unsigned char> bytes);

// The premultiplied pixel of a straight-alpha colour, rounded to nearest.
constexpr uint32_t Premultiply(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
    auto times = [alpha](uint32_t c) { return (c * alpha + 127) / 255; };
    return (alpha << 24) | (times(red) << 16) | (times(green) << 8) | times(blue);
}

}  // namespace ui
