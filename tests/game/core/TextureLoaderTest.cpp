// Picture images: the configuration's path names a JPEG under "gfx/jpg", decoded with clamped
// wrapping.
#include "CoreFixture.h"

#include "engine/core/Log.h"
#include "engine/render/ImageDecodeQueue.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/core/TextureLoader.h"

#include <chrono>
#include <thread>
#include <vector>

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
    // A missing file holds nothing.
    EXPECT_FALSE(TextureLoader::isPrefetched("gfx/missing"));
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

namespace {

// Frames until the worker's decode lands, with a generous bound so a stuck decode fails the
// test instead of hanging it; the bound is no speed requirement.
bool becomesReady(const std::string& path) {
    for (int i = 0; i < 2000 && !TextureLoader::isReady(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        engine::ImageDecodeQueue::poll();
    }
    return TextureLoader::isReady(path);
}

} // namespace

// Several pictures are held at once (the gallery asks for a collection); past the limit the
// one asked for longest ago goes, and a decode error waits for the take to be logged there.
TEST_F(TextureLoaderTest, PrefetchHoldsABoundedSetAndCarriesErrorsToTheTake) {
    const size_t limit = TextureLoader::MAX_PREFETCHED;
    std::vector<std::string> paths;
    for (size_t i = 0; i <= limit; ++i) {
        paths.push_back("gfx/p" + std::to_string(i));
        engine::Resources::setMemory(TextureLoader::jpgResourcePath(paths.back()),
                                     i == 3 ? std::string("not a jpeg") : coreTestFile("tiny.jpg"));
    }
    EXPECT_FALSE(TextureLoader::isReady("gfx/p0"));
    for (size_t i = 0; i < limit; ++i)
        TextureLoader::prefetch(paths[i]);
    // Asked again, p0 is now the freshest: the next one past the limit drops p1, not p0.
    TextureLoader::prefetch(paths[0]);
    TextureLoader::prefetch(paths[limit]);
    EXPECT_FALSE(TextureLoader::isPrefetched(paths[1]));
    for (size_t i = 0; i <= limit; ++i)
        EXPECT_EQ(TextureLoader::isPrefetched(paths[i]), i != 1) << paths[i];

    ASSERT_TRUE(becomesReady(paths[3]));
    engine::LogCapture log;
    EXPECT_EQ(TextureLoader::GetTextureFromGfx(paths[3]), nullptr);
    EXPECT_TRUE(log.contains("texture gfx/jpg/p3.jpg: cannot decode"));
    EXPECT_FALSE(TextureLoader::isReady(paths[3]));

    ASSERT_TRUE(becomesReady(paths[limit]));
    auto texture = TextureLoader::GetTextureFromGfx(paths[limit]);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 4);
    EXPECT_FALSE(TextureLoader::isPrefetched(paths[limit]));
}
