#include "ui/win32/ImageCache.h"

#include "ui/win32/WinApi.h"

#include <objidl.h>  // PROPID, which the GDI+ headers need

// GDI+ expects min and max as names it can find.
#include <algorithm>
using std::max;
using std::min;
#include <gdiplus.h>

#include <cstring>

namespace ui::win32 {
namespace {

// GDI+ is started once, on the first image, and stays up until the process ends.
bool EnsureGdiPlus() {
    static bool started = [] {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    return started;
}

std::vector<unsigned> ReadFrameDelays(Gdiplus::Bitmap& bitmap, UINT frames) {
    std::vector<unsigned> delays;
    if (frames < 2)
        return delays;
    // An animation whose delays the decoder does not report (Wine's GDI+ for some files) still
    // plays, at 100 ms a frame.
    UINT size = bitmap.GetPropertyItemSize(PropertyTagFrameDelay);
    if (size == 0)
        return std::vector<unsigned>(frames, 100);
    std::vector<unsigned char> buffer(size);
    auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
    if (bitmap.GetPropertyItem(PropertyTagFrameDelay, size, item) != Gdiplus::Ok)
        return std::vector<unsigned>(frames, 100);
    // The property holds one delay per frame in hundredths of a second.
    UINT count = std::min<UINT>(frames, item->length / 4);
    const auto* values = static_cast<const uint32_t*>(item->value);
    for (UINT i = 0; i < count; ++i)
        delays.push_back(values[i] * 10);
    delays.resize(frames, 100);
    return delays;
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

std::unique_ptr<DecodedImage> ImageCache::Decode(const std::filesystem::path& file) {
    std::error_code ec;
    if (!EnsureGdiPlus() || !std::filesystem::is_regular_file(file, ec))
        return nullptr;
    Gdiplus::Bitmap bitmap(file.wstring().c_str());
    if (bitmap.GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    auto image = std::make_unique<DecodedImage>();
    image->width = static_cast<int>(bitmap.GetWidth());
    image->height = static_cast<int>(bitmap.GetHeight());
    if (image->width <= 0 || image->height <= 0)
        return nullptr;
    GUID dimension = Gdiplus::FrameDimensionTime;
    UINT frames = bitmap.GetFrameCount(&dimension);
    if (frames == 0) {
        frames = 1;
    }
    for (UINT f = 0; f < frames; ++f) {
        if (frames > 1)
            bitmap.SelectActiveFrame(&dimension, f);
        Gdiplus::Rect whole(0, 0, image->width, image->height);
        Gdiplus::BitmapData data{};
        if (bitmap.LockBits(&whole, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) != Gdiplus::Ok)
            return nullptr;
        auto dib = std::make_unique<DibSection>();
        bool made = dib->Create(image->width, image->height);
        if (made) {
            for (int y = 0; y < image->height; ++y)
                std::memcpy(
                    dib->Bits() + static_cast<size_t>(y) * image->width,
                    static_cast<const unsigned char*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride,
                    static_cast<size_t>(image->width) * 4);
        }
        bitmap.UnlockBits(&data);
        if (!made)
            return nullptr;
        image->frames.push_back(std::move(dib));
    }
    image->greyFrames.resize(image->frames.size());
    image->delaysMs = ReadFrameDelays(bitmap, frames);
    return image;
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
    size_t index = static_cast<size_t>(std::max(0, frame)) % image->frames.size();
    if (!grey)
        return image->frames[index].get();
    auto& slot = image->greyFrames[index];
    if (!slot)
        slot = MakeGrey(*image->frames[index]);
    return slot ? slot.get() : image->frames[index].get();
}

std::vector<unsigned> ImageCache::FrameDelays(const std::filesystem::path& file) {
    const DecodedImage* image = Get(file);
    return image ? image->delaysMs : std::vector<unsigned>{};
}

}  // namespace ui::win32
