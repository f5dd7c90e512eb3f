// The mipmap levels made from a texture's CPU copy (trilinear textures get them at upload
// instead of from the GPU): every level down to 1x1, odd sizes included, each texel the
// rounded mean of the four above it.
#include "engine/render/RenderDevice.h"

#include <gtest/gtest.h>

#include <vector>

using engine::RenderDevice;

namespace {

struct Level {
    int level, width, height;
    std::vector<uint8_t> pixels;
};

std::vector<Level> chain(int w, int h, const std::vector<uint8_t>& rgba) {
    std::vector<Level> out;
    RenderDevice::mipmapChain(w, h, rgba, [&](int level, int lw, int lh, const uint8_t* p) {
        out.push_back({level, lw, lh, std::vector<uint8_t>(p, p + size_t(lw) * lh * 4)});
    });
    return out;
}

TEST(MipmapChainTest, EveryLevelDownToOneTexel) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> sizes;
    };
    const Case cases[] = {
        {4, 4, {{2, 2}, {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
        {1, 8, {{1, 4}, {1, 2}, {1, 1}}},
        {1, 1, {}},
    };
    for (const Case& c : cases) {
        const auto levels = chain(c.w, c.h, std::vector<uint8_t>(size_t(c.w) * c.h * 4, 7));
        ASSERT_EQ(levels.size(), c.sizes.size()) << c.w << "x" << c.h;
        for (size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].level, int(i) + 1);
            EXPECT_EQ(levels[i].width, c.sizes[i].first) << c.w << "x" << c.h;
            EXPECT_EQ(levels[i].height, c.sizes[i].second) << c.w << "x" << c.h;
            for (uint8_t v : levels[i].pixels)
                ASSERT_EQ(v, 7) << "a flat colour stays flat";
        }
    }
}

TEST(MipmapChainTest, TexelsAreTheMeanOfTheFourAbove) {
    // 2x2: red channel 0, 10, 20, 31; alpha 255 throughout.
    std::vector<uint8_t> rgba = {0, 0, 0, 255, 10, 0, 0, 255, 20, 0, 0, 255, 31, 0, 0, 255};
    const auto levels = chain(2, 2, rgba);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].pixels, (std::vector<uint8_t>{15, 0, 0, 255}));
    // Too few pixels for the size: nothing, never a read past the end.
    EXPECT_TRUE(chain(4, 4, rgba).empty());

    // Coverage: one byte a texel. 4x2 -> 2x1 -> 1x1.
    std::vector<Level> coverage;
    RenderDevice::mipmapChain(
        4, 2, {0, 40, 100, 100, 80, 0, 200, 0},
        [&](int level, int lw, int lh, const uint8_t* p) {
            coverage.push_back({level, lw, lh, std::vector<uint8_t>(p, p + size_t(lw) * lh)});
        },
        1);
    ASSERT_EQ(coverage.size(), 2u);
    EXPECT_EQ(coverage[0].pixels, (std::vector<uint8_t>{30, 100}));
    EXPECT_EQ(coverage[1].pixels, (std::vector<uint8_t>{65}));
}

} // namespace
