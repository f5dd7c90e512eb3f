// Image decoding, pixel orientation and damaged images; sprites cut from textures.
#include "RenderFixture.h"
#include "TestImages.h"

#include "engine/core/Log.h"

#include <cstring>
#include <string>

using namespace engine;
using rendertest::asText;
using rendertest::JPEG_16X8;
using rendertest::PNG_2X2;
using rendertest::RenderTest;

namespace {

// The four pixels of the PNG all differ, so a flipped or transposed decode cannot pass. `pixel(x,
// y)` counts y from the top.
TEST_F(RenderTest, ImagesDecodeWithTheTopRowFirst) {
    auto png = Texture::fromBytes(PNG_2X2, "png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 2);
    EXPECT_EQ(png->pixel(0, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(png->pixel(1, 0), Color(0, 1, 0, 1));
    EXPECT_EQ(png->pixel(0, 1), Color(0, 0, 1, 1));
    EXPECT_NEAR(png->pixel(1, 1).a, 128 / 255.0f, 1e-6f);
    // GL wants the bottom row first.
    EXPECT_EQ(png->bottomUpPixels()[2], 255) << "bottom-left is blue";

    Resources::setMemory("gfx/jpg/halves.jpg", asText(JPEG_16X8, sizeof JPEG_16X8));
    auto jpeg = Texture::load("gfx/jpg/halves.jpg");
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width(), 16);
    EXPECT_EQ(jpeg->height(), 8);
    // JPEG is lossy, so the colours are tested against a threshold. Columns 2 and 13 of 16 lie
    // well inside the red and blue halves, away from the blurred seam.
    EXPECT_GT(jpeg->pixel(2, 4).r, 0.75f);
    EXPECT_GT(jpeg->pixel(13, 4).b, 0.75f);
    EXPECT_EQ(Texture::load("gfx/jpg/halves.jpg"), jpeg) << "one decode, shared";
}

TEST_F(RenderTest, DamagedImagesAreRefusedWithALogLine) {
    // Forty bytes keep the signature and the whole header chunk, 33 bytes together, but end before
    // any pixel data. The size is readable, yet the image must still be refused.
    std::vector<uint8_t> truncated(PNG_2X2, PNG_2X2 + 40);
    std::vector<uint8_t> huge(PNG_2X2, PNG_2X2 + sizeof PNG_2X2);
    // The width is stored big-endian in bytes 16 to 19. Setting byte 17 to 1 adds 65536 to the
    // original 2.
    huge[16] = 0x00, huge[17] = 0x01; // width 65538
    std::vector<uint8_t> garbage(300, 0x5a);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {{"empty", {}}, {"truncated", truncated}, {"huge", huge}, {"garbage", garbage}};
    for (const auto& c : cases) {
        // Each case has its own capture, so the line found must come from that very image.
        LogCapture log;
        EXPECT_FALSE(Texture::fromBytes(c.bytes, c.name)) << c.name;
        EXPECT_TRUE(log.contains(std::string("texture ") + c.name)) << c.name;
    }
    LogCapture log;
    EXPECT_FALSE(Texture::load("gfx/nothing_here"));
    // A 2x2 RGBA image needs 16 bytes, so 15 is one short.
    EXPECT_FALSE(Texture::fromPixels(2, 2, std::vector<uint8_t>(15)));
    EXPECT_FALSE(Texture::fromPixels(-1, 2, {}));
    auto t = Texture::fromPixels(2, 2, std::vector<uint8_t>(16, 0));
    // The data has the right length here, but a 2x2 region starting at (1, 1) would reach column
    // and row 3 of a 2x2 texture.
    EXPECT_FALSE(t->updateRegion(1, 1, 2, 2, std::vector<uint8_t>(16)));
    // This region is the right-hand column, one texel in each row. With 8 bytes to a row, those
    // texels start at bytes 4 and 12.
    EXPECT_TRUE(t->updateRegion(1, 0, 1, 2, std::vector<uint8_t>{9, 9, 9, 9, 7, 7, 7, 7}));
    EXPECT_EQ(t->pixels()[4], 9);
    EXPECT_EQ(t->pixels()[12], 7);
}

TEST_F(RenderTest, SpritesComeFromDefinitionsOrPlainImages) {
    Resources::setMemory("ui/skin/halves.png", asText(PNG_2X2, sizeof PNG_2X2));
    Resources::setMemory("ui/skin/corner",
                         "<sprite texture=\"ui/skin/halves.png\" rect=\"1,0,1,2\" "
                         "pixelsPerUnit=\"2\" border=\"0,1,0,0\" pivot=\"0,1\"/>");
    auto corner = Sprite::load("ui/skin/corner");
    ASSERT_TRUE(corner);
    // The rect is in pixels and the size in units: 1x2 pixels at 2 pixels per unit give 0.5x1. The
    // uvs divide by the 2x2 texture, so the right half starts at u = 0.5.
    EXPECT_EQ(corner->rect(), (Rect{1, 0, 1, 2}));
    EXPECT_EQ(corner->size(), (Vec2{0.5f, 1}));
    EXPECT_EQ(corner->pivot(), (Vec2{0, 1}));
    EXPECT_TRUE(corner->hasBorder());
    EXPECT_EQ(corner->uvRect(), (Rect{0.5f, 0, 0.5f, 1}));

    auto whole = Sprite::load("ui/skin/halves.png");
    ASSERT_TRUE(whole);
    // A plain image has no definition to set its scale and gets 100 pixels per unit: 2 / 100 =
    // 0.02.
    EXPECT_EQ(whole->size(), (Vec2{0.02f, 0.02f}));
    // The top-left pixel's uv is near v = 1: rows are counted from the top.
    EXPECT_EQ(whole->withRect({0, 0, 1, 1})->uvRect(), (Rect{0, 0.5f, 0.5f, 0.5f}));

    // A sprite cannot exist without its texture, so a missing one fails the load. An unreadable
    // rect or a negative scale only falls back to the default.
    LogCapture log;
    Resources::setMemory("ui/skin/broken", "<sprite texture=\"ui/skin/none.png\"/>");
    EXPECT_FALSE(Sprite::load("ui/skin/broken"));
    Resources::setMemory("ui/skin/odd", "<sprite texture=\"ui/skin/halves.png\" rect=\"a\" "
                                        "pixelsPerUnit=\"-4\"/>");
    auto odd = Sprite::load("ui/skin/odd");
    ASSERT_TRUE(odd) << "bad values keep their defaults";
    EXPECT_EQ(odd->pixelsPerUnit(), 100.0f);
    EXPECT_TRUE(log.contains("bad rect"));
}

} // namespace
