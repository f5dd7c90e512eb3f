// A device that draws nothing: handles are numbers, uploads are counted and dropped. Headless
// runs, tests and benchmarks use it when there is no GL; the counters match a real frame's.
#pragma once

#include "engine/render/RenderDevice.h"

#include <vector>

namespace engine {

// Stands in for a graphics device by overriding the hooks that RenderDevice calls, so the base
// class still runs its caches, state filtering and counters. Resources are only numbers from one
// running counter. With recording on, each draw that reaches the device is noted with the material
// applied just before it.
class NullRenderDevice : public RenderDevice {
  public:
    const char* name() const override { return "null"; }
    bool drawsPixels() const override { return false; }

    // Increments before returning, so the first handle is 1. The base class reads a zero handle as
    // not created yet.
    uint32_t createTexture(int, int, Texture::Format, const uint8_t*) override { return ++mNext; }
    void updateTexture(uint32_t, int, int, Texture::Format, const uint8_t*) override {}
    void setTextureSampling(uint32_t, Texture::Wrap, Texture::Filter, bool) override {}
    void uploadMipLevel(uint32_t, int, int, int, Texture::Format, const uint8_t*) override {}
    void destroyTexture(uint32_t) override {}
    uint32_t createTarget(uint32_t, int, int, bool) override { return ++mNext; }
    void destroyTarget(uint32_t) override {}
    // False tells the caller that no pixels were written; the output buffer is left untouched.
    bool readPixels(uint32_t, int, int, int, int, uint8_t*) override { return false; }
    uint32_t createBuffer() override { return ++mNext; }
    void uploadBuffer(uint32_t, const Vertex*, size_t vertexCount, const uint32_t*, size_t,
                      bool) override {
        // The base class counts its own mesh buffer uploads; the vertex total is added here, in
        // the device.
        mStats.vertices += static_cast<long long>(vertexCount);
    }
    void destroyBuffer(uint32_t) override {}

    // Tests may record what each draw call used, in order.
    struct Recorded {
        const Material* material = nullptr;
        uint32_t indexCount = 0;
    };
    void setRecording(bool recording) {
        // Switching recording either way empties the list, so read recorded() before turning it
        // off.
        mRecording = recording;
        mRecorded.clear();
    }
    const std::vector<Recorded>& recorded() const { return mRecorded; }

  protected:
    // Never zero in practice, as draw() gives up on a shader whose program handle is zero.
    uint32_t createProgram(const Shader&) override { return ++mNext; }
    void applyPass(const Pass&, uint32_t) override {}
    void applyProgram(uint32_t, const Shader&) override {}
    void applyPipeline(const PipelineState&) override {}
    void applyScissor(bool, const IntRect&) override {}
    void applyTexture(int, uint32_t) override {}
    void applyUniforms(uint32_t, const Shader&, const Material& material, const Mat4&, const Mat4&,
                       float) override {
        // RenderDevice::draw() calls this right before drawIndexed(), which is how the draw learns
        // its material. Only the address is kept, so a recorded material must outlive its use by
        // the reader.
        mLastMaterial = &material;
    }
    void drawIndexed(uint32_t, uint32_t, uint32_t indexCount) override {
        if (mRecording)
            mRecorded.push_back({mLastMaterial, indexCount});
    }

  private:
    uint32_t mNext = 0;
    bool mRecording = false;
    const Material* mLastMaterial = nullptr;
    std::vector<Recorded> mRecorded;
};

} // namespace engine
