// Render targets and their read-back.
#include "engine/render/RenderTexture.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstring>

namespace engine {

// Wraps a colour texture marked as GPU-only and copies its pixels back through the device for
// callers that count rows from the top. Both reads ask the device for the target handle first, and
// the destructor gives that handle to the renderer for release.
RenderTexture::RenderTexture(int width, int height, bool depth)
    : mWidth(std::clamp(width, 1, Texture::MAX_SIZE)),
      mHeight(std::clamp(height, 1, Texture::MAX_SIZE)), mDepth(depth),
      mTexture(std::make_shared<Texture>(mWidth, mHeight)) {
    mTexture->setName("render texture");
    mTexture->setGpuOnly(true);
}

RenderTexture::~RenderTexture() {
    // Handle 0 means there is no target to release. The generation lets releaseTarget ignore a
    // handle from a replaced device.
    if (mGpu.handle)
        Renderer::instance().releaseTarget(mGpu.generation, mGpu.handle);
}

std::vector<uint8_t> RenderTexture::readPixels() const {
    RenderDevice& device = Renderer::instance().device();
    std::vector<uint8_t> bottomUp(static_cast<size_t>(mWidth) * mHeight * 4);
    uint32_t target = device.targetHandle(*this);
    if (!target || !device.readPixels(target, 0, 0, mWidth, mHeight, bottomUp.data()))
        return {};
    std::vector<uint8_t> out(bottomUp.size());
    size_t row = static_cast<size_t>(mWidth) * 4;
    // The device delivers the bottom row first: with a height of 3, output row 0 comes from device
    // row 2.
    for (int y = 0; y < mHeight; ++y)
        std::memcpy(&out[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(mHeight - 1 - y) * row], row);
    return out;
}

Color RenderTexture::readPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return Color::clear();
    RenderDevice& device = Renderer::instance().device();
    uint32_t target = device.targetHandle(*this);
    uint8_t p[4] = {0, 0, 0, 0};
    // Mirrors y for the device: in a height of 100, y 0 reads row 99.
    if (!target || !device.readPixels(target, x, mHeight - 1 - y, 1, 1, p))
        return Color::clear();
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

} // namespace engine
