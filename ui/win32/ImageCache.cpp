/*
 * Loads skin images into a process-wide cache keyed by path. Load decodes a file once and keeps
 * the result, a null one included; Frame picks a frame and makes its grey copy the first time it
 * is asked for. Frame delays sit in a separate map filled straight from the file's bytes,
 * independent of decoding.
 */
#include "ui/win32/ImageCache.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "ui/ImageDecoder.h"

namespace ui::win32 {
namespace {

std::vector<unsigned char> ReadFileBytes(const std::filesystem::path& file) {
    std::error_code ec;
    // A missing file or a directory yields no bytes rather than an exception, because of the
    // error_code overload.
    if (!std::filesystem::is_regular_file(file, ec))
        return {};
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<DecodedImage> Decode(const std::filesystem::path& file) {
    const std::vector<unsigned char> bytes = ReadFileBytes(file);
    std::optional<ImagePixels> pixels = DecodeImage(bytes);
    if (!pixels)
        return nullptr;
    auto image = std::make_unique<DecodedImage>();
    image->width = pixels->width;
    image->height = pixels->height;
    // Each frame is width * height 32-bit pixels, copied straight into a top-down DIB of the same
    // size.
    const size_t frameBytes = static_cast<size_t>(pixels->width) * pixels->height * 4;
    for (int f = 0; f < pixels->frames; ++f) {
        auto dib = std::make_unique<DibSection>();
        // A single failed DIB discards the whole image, so no image is kept with only some of its
        // frames.
        if (!dib->Create(pixels->width, pixels->height))
            return nullptr;
        std::memcpy(dib->Bits(), pixels->Frame(f), frameBytes);
        image->frames.push_back(std::move(dib));
    }
    // Grey slots start empty and are filled by Frame on demand.
    image->greyFrames.resize(image->frames.size());
    return image;
}

std::unique_ptr<DibSection> MakeGrey(const DibSection& colour) {
    auto grey = std::make_unique<DibSection>();
    if (!grey->Create(colour.Width(), colour.Height()))
        return nullptr;
    size_t n = static_cast<size_t>(colour.Width()) * colour.Height();
    for (size_t i = 0; i < n; ++i) {
        uint32_t p = colour.Bits()[i];
        uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // Luminance, then faded to 60 % so a disabled control reads as inactive on dark
        // backgrounds too (values stay premultiplied).
        uint32_t y = (r * 77 + g * 151 + b * 28) >> 8;
        a = a * 6 / 10;
        y = y * 6 / 10;
        grey->Bits()[i] = (a << 24) | (y << 16) | (y << 8) | y;
    }
    return grey;
}

}  // namespace

ImageCache& ImageCache::Instance() {
    static ImageCache cache;
    return cache;
}

const DecodedImage* ImageCache::Get(const std::filesystem::path& file) {
    return Load(file);
}

DecodedImage* ImageCache::Load(const std::filesystem::path& file) {
    auto it = m_images.find(file);
    if (it == m_images.end())
        it = m_images.emplace(file, Decode(file)).first;
    return it->second.get();
}

const DibSection* ImageCache::Frame(const std::filesystem::path& file, int frame, bool grey) {
    DecodedImage* image = Load(file);
    if (!image || image->frames.empty())
        return nullptr;
    // Negative frames become 0 and larger ones wrap: with 3 frames, frame 7 draws frame 1.
    size_t index = static_cast<size_t>(std::max(0, frame)) % image->frames.size();
    if (!grey)
        return image->frames[index].get();
    auto& slot = image->greyFrames[index];
    if (!slot)
        slot = MakeGrey(*image->frames[index]);
    // When the grey copy cannot be made, the colour frame is drawn and the slot stays empty, so a
    // later call tries again.
    return slot ? slot.get() : image->frames[index].get();
}

const std::vector<unsigned>& ImageCache::FrameDelays(const std::filesystem::path& file) {
    auto it = m_delays.find(file);
    if (it == m_delays.end())
        it = m_delays.emplace(file, GifFrameDelays(ReadFileBytes(file))).first;
    return it->second;
}

}  // namespace ui::win32
