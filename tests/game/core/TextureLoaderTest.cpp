// Picture images: the configuration's path names a JPEG under "gfx/jpg", decoded with clamped
// wrapping.
#include "CoreFixture.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/core/TextureLoader.h"

TEST(TextureLoader, PicturePathNamesAJpegUnderGfxJpg) {
    EXPECT_EQ(TextureLoader::jpgResourcePath("gfx/monet_water"), "gfx/jpg/monet_water.jpg");
    // Every "gfx" is replaced, not only the folder.
    EXPECT_EQ(TextureLoader::jpgResourcePath("gfx/gfx_a"), "gfx/jpg/gfx/jpg_a.jpg");
    EXPECT_EQ(TextureLoader::jpgResourcePath("other/b"), "other/b.jpg");
}

class TextureLoaderTest : public CoreFixture {};

TEST_F(TextureLoaderTest, DecodesThePictureOrAnswersNone) {
    engine::Resources::setMemory("gfx/jpg/tiny_red.jpg", coreTestFile("tiny.jpg"));
    engine::Resources::setMemory("gfx/jpg/broken_one.jpg", "not a jpeg");

    auto texture = TextureLoader::GetTextureFromGfx("gfx/tiny_red");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->wrap(), engine::Texture::Wrap::Clamp);

    auto sprite = TextureLoader::GetSpriteFromGfx("gfx/tiny_red");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect().width, 4.0f);
    EXPECT_EQ(sprite->pivot().x, 0.5f);
    EXPECT_EQ(sprite->pixelsPerUnit(), 100.0f);

    engine::LogCapture log;
    EXPECT_EQ(TextureLoader::GetTextureFromGfx("gfx/broken_one"), nullptr);
    EXPECT_EQ(TextureLoader::GetSpriteFromGfx("gfx/missing"), nullptr);
    EXPECT_TRUE(log.contains("gfx/jpg/missing.jpg"));
    EXPECT_EQ(TextureLoader::loadJpegBytes("gfx/tiny_red")->size(),
              coreTestFile("tiny.jpg").size());
}

TEST_F(TextureLoaderTest, PrefetchedPictureIsTakenOnceAndMissingFilesStayLogged) {
    engine::Resources::setMemory("gfx/jpg/tiny_red.jpg", coreTestFile("tiny.jpg"));
    TextureLoader::prefetch("gfx/tiny_red");
    TextureLoader::prefetch("gfx/missing");
    // A second prefetch replaced the first; a missing file holds nothing.
    EXPECT_FALSE(TextureLoader::isPrefetched("gfx/tiny_red"));
    EXPECT_FALSE(TextureLoader::isPrefetched("gfx/missing"));

    TextureLoader::prefetch("gfx/tiny_red");
    ASSERT_TRUE(TextureLoader::isPrefetched("gfx/tiny_red"));
    auto texture = TextureLoader::GetTextureFromGfx("gfx/tiny_red");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->wrap(), engine::Texture::Wrap::Clamp);
    EXPECT_FALSE(TextureLoader::isPrefetched("gfx/tiny_red"));
    // Taken once: the next ask decodes its own copy.
    EXPECT_NE(TextureLoader::GetTextureFromGfx("gfx/tiny_red"), texture);

    engine::LogCapture log;
    EXPECT_EQ(TextureLoader::GetTextureFromGfx("gfx/missing"), nullptr);
    EXPECT_TRUE(log.contains("gfx/jpg/missing.jpg"));
}
