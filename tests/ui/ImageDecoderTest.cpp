// The skin's image decoder: pixels premultiplied as AlphaBlend needs them, every GIF frame
// with its delay, and nothing read outside a damaged file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include "ui/ImageDecoder.h"

namespace {

std::vector<unsigned char> SkinFile(const char* name) {
    std::ifstream in(std::filesystem::path(TALVORAN_SKIN_DIR) / "Image" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}

// A two-frame GIF of 1x1 pixel: the first frame has a graphic control block of `delayCs`
// hundredths of a second, the second none.
std::vector<unsigned char> TwoFrameGif(unsigned char delayCs) {
    std::vector<unsigned char> gif = {
        'G',  'I', 'F', '8', '9', 'a', 1,   0,   1,  0,
        0x80, 0,   0,   0,   0,   0,   255, 255, 255};  // global table of 2 colours
    const std::vector<unsigned char> image = {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0};
    gif.insert(gif.end(), {0x21, 0xF9, 4, 0, delayCs, 0, 0, 0});
    gif.insert(gif.end(), image.begin(), image.end());
    gif.insert(gif.end(), image.begin(), image.end());
    gif.push_back(0x3B);
    return gif;
}

}  // namespace

TEST(ImageDecoderTest, PngPixelsArePremultipliedAndRoundedToNearest) {
    // Straight RGBA pixels in, as a PNG file; premultiplied ARGB out.
    const unsigned char rgba[] = {255, 255, 255, 255, 255, 128, 0, 128, 10, 20, 30, 0, 130, 2, 255, 100};
    std::vector<unsigned char> png;
    ASSERT_TRUE(stbi_write_png_to_func(Append, &png, 2, 2, 4, rgba, 8));
    std::optional<ui::ImagePixels> image = ui::DecodeImage(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->frames, 1);
    // 130 x 100 / 255 = 50.98 gives 51, 2 x 100 / 255 = 0.78 gives 1.
    const std::vector<uint32_t> expected = {0xFFFFFFFF, 0x80804000, 0x00000000, 0x64330164};
    EXPECT_EQ(image->pixels, expected);
}

TEST(ImageDecoderTest, SkinGifsGiveEveryFrameAndItsDelay) {
    struct Case {
        const char* file;
        int width, height, frames;
        unsigned delayMs;
    };
    // The lighting animation and the busy indicator, as an image viewer reports them.
    for (const Case& c : {Case{"mouse_led.gif", 96, 144, 12, 100}, Case{"busy.gif", 24, 24, 8, 80},
                          Case{"busy@2x.gif", 48, 48, 8, 80}}) {
        SCOPED_TRACE(c.file);
        const std::vector<unsigned char> bytes = SkinFile(c.file);
        std::optional<ui::ImagePixels> image = ui::DecodeImage(bytes);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        EXPECT_EQ(image->frames, c.frames);
        EXPECT_EQ(image->pixels.size(), static_cast<size_t>(c.width) * c.height * c.frames);
        EXPECT_EQ(ui::GifFrameDelays(bytes), std::vector<unsigned>(c.frames, c.delayMs));
        // An animation: not every frame is the first again.
        EXPECT_FALSE(std::equal(image->Frame(0), image->Frame(1), image->Frame(1)));
    }
}

TEST(ImageDecoderTest, GifDelaysComeFromEachFramesControlBlockOr100Ms) {
    EXPECT_EQ(ui::GifFrameDelays(TwoFrameGif(7)), (std::vector<unsigned>{70, 100}));
    std::optional<ui::ImagePixels> image = ui::DecodeImage(TwoFrameGif(7));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->frames, 2);
    // A still image has no delays: nothing to animate.
    EXPECT_TRUE(ui::GifFrameDelays(SkinFile("btn_hot.png")).empty());
}

TEST(ImageDecoderTest, DamagedOrForeignBytesGiveNothingAndReadNothingOutside) {
    EXPECT_FALSE(ui::DecodeImage({}));
    const std::vector<unsigned char> text = {'<', 'W', 'i', 'n', 'd', 'o', 'w', '>'};
    EXPECT_FALSE(ui::DecodeImage(text));
    EXPECT_TRUE(ui::GifFrameDelays(text).empty());
    // Every cut of a real GIF and PNG (under the sanitizers a read past the end fails here).
    for (const char* file : {"busy.gif", "check_on.png"}) {
        const std::vector<unsigned char> whole = SkinFile(file);
        ASSERT_FALSE(whole.empty()) << file;
        for (size_t n = 0; n < whole.size(); n += 7) {
            const std::vector<unsigned char> cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(n));
            std::optional<ui::ImagePixels> image = ui::DecodeImage(cut);
            if (image) {
                EXPECT_EQ(image->pixels.size(),
                          static_cast<size_t>(image->width) * image->height * image->frames);
            }
            EXPECT_LE(ui::GifFrameDelays(cut).size(), 8u);
        }
    }
}
