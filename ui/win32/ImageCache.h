#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "ui/win32/GdiHandle.h"

namespace ui::win32 {

// One decoded skin image: every frame as a premultiplied 32-bit DIB, ready for AlphaBlend,
// plus a grey copy of each frame for the disabled look, made on first use.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::unique_ptr<DibSection>> frames;
    std::vector<std::unique_ptr<DibSection>> greyFrames;  // same length; empty slots until needed
};

// Decodes skin images (PNG with alpha, GIF with frames, BMP, JPEG; ui/ImageDecoder) once per
// file, when a control first draws it, and keeps them for the life of the process: every
// control that shows the same file draws from the same bitmaps, and repainting or rebuilding
// a window never creates new GDI objects for an image it has shown before. UI thread only.
class ImageCache {
public:
    static ImageCache& Instance();

    // The image, or nullptr when the file is missing or not an image (remembered too).
    const DecodedImage* Get(const std::filesystem::path& file);
    // The frame to draw: the colour or the grey version, or nullptr.
    const DibSection* Frame(const std::filesystem::path& file, int frame, bool grey);
    // Frame delays in milliseconds; empty for a still image. Read from the file's blocks
    // without decoding it, so an animation can be scheduled before it is first drawn.
    const std::vector<unsigned>& FrameDelays(const std::filesystem::path& file);

private:
    ImageCache() = default;
    DecodedImage* Load(const std::filesystem::path& file);

    std::map<std::filesystem::path, std::unique_ptr<DecodedImage>> m_images;
    std::map<std::filesystem::path, std::vector<unsigned>> m_delays;
};

}  // namespace ui::win32
