// A texture cameras can draw into (colour plus an optional depth buffer), then used by
// materials like any other texture, or read back for screenshots and tests.
#pragma once

#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class RenderTexture {
  public:
    // Sizes are clamped to 1..Texture::MAX_SIZE.
    RenderTexture(int width, int height, bool depth = true);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    bool hasDepth() const { return mDepth; }
    // The colour buffer, for materials.
    const std::shared_ptr<Texture>& texture() const { return mTexture; }

    // RGBA8 rows top first, as an image file has them; empty when the device draws no pixels
    // (the null device) or the read fails.
    std::vector<uint8_t> readPixels() const;
    // One pixel, x from the left and y from the top; clear when it cannot be read.
    Color readPixel(int x, int y) const;

    struct GpuCache {
        uint64_t generation = 0;
        uint32_t handle = 0;
    };
    GpuCache& gpu() const { return mGpu; }

  private:
    int mWidth;
    int mHeight;
    bool mDepth;
    std::shared_ptr<Texture> mTexture;
    mutable GpuCache mGpu;
};

} // namespace engine
