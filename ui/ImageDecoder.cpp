#include "ui/ImageDecoder.h"

#include <cstring>
#include <limits>
#include <memory>

#include <stb_image.h>

namespace ui {
namespace {

struct StbFree {
    void operator()(void* p) const { stbi_image_free(p); }
};

bool IsGif(std::span<const unsigned char> bytes) {
    return bytes.size() >= 6 && std::memcmp(bytes.data(), "GIF8", 4) == 0;
}

// Straight RGBA bytes of `frames` frames to premultiplied 0xAARRGGBB.
ImagePixels Convert(const unsigned char* rgba, int width, int height, int frames) {
    ImagePixels image;
    image.width = width;
    image.height = height;
    image.frames = frames;
    const size_t count = static_cast<size_t>(width) * height * frames;
    image.pixels.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = rgba + i * 4;
        image.pixels[i] = Premultiply(p[0], p[1], p[2], p[3]);
    }
    return image;
}

}  // namespace

std::optional<ImagePixels> DecodeImage(std::span<const unsigned char> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    const int size = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0, frames = 1;
    std::unique_ptr<unsigned char, StbFree> rgba;
    if (IsGif(bytes)) {
        int* delays = nullptr;
        rgba.reset(
            stbi_load_gif_from_memory(bytes.data(), size, &delays, &width, &height, &frames, &channels, 4));
        stbi_image_free(delays);  // read without decoding by GifFrameDelays
    } else {
        rgba.reset(stbi_load_from_memory(bytes.data(), size, &width, &height, &channels, 4));
    }
    if (!rgba || width <= 0 || height <= 0 || frames <= 0)
        return std::nullopt;
    return Convert(rgba.get(), width, height, frames);
}

std::vector<unsigned> GifFrameDelays(std::span<const unsigned char> bytes) {
    if (!IsGif(bytes) || bytes.size() < 13)
        return {};
    size_t at = 13;  // signature and logical screen descriptor
    auto tableSize = [](unsigned char packed) { return (packed & 0x80) ? 3u << ((packed & 7) + 1) : 0u; };
    at += tableSize(bytes[10]);
    // Skips a chain of data sub-blocks; false when the file ends inside it.
    auto skipSubBlocks = [&]() {
        while (at < bytes.size()) {
            const unsigned length = bytes[at++];
            if (length == 0)
                return true;
            at += length;
        }
        return false;
    };
    std::vector<unsigned> delays;
    std::optional<unsigned> pending;  // the delay of the graphic control block before an image
    while (at < bytes.size()) {
        const unsigned char block = bytes[at++];
        if (block == 0x3B)  // trailer
            break;
        if (block == 0x21) {  // extension: label, then sub-blocks
            if (at >= bytes.size())
                break;
            const unsigned char label = bytes[at++];
            if (label == 0xF9 && at + 5 <= bytes.size() && bytes[at] >= 4)
                pending = (bytes[at + 2] | (bytes[at + 3] << 8)) * 10u;
            if (!skipSubBlocks())
                break;
        } else if (block == 0x2C) {  // image: descriptor, local colour table, LZW code size, data
            if (at + 9 > bytes.size())
                break;
            const unsigned char packed = bytes[at + 8];
            at += 9 + tableSize(packed) + 1;
            delays.push_back(pending.value_or(100));
            pending.reset();
            if (!skipSubBlocks())
                break;
        } else {
            break;  // not a block of a well-formed file: keep what was read
        }
    }
    if (delays.size() < 2)
        return {};
    return delays;
}

}  // namespace ui
