// The OpenGL ES 3.0 device (WebGL2 in the browser: only what both offer is used). It needs a
// context made current by the platform before it is created and for as long as it lives.
#pragma once

#include "engine/render/RenderDevice.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class GLRenderDevice : public RenderDevice {
  public:
    GLRenderDevice();
    ~GLRenderDevice() override;

    // False (logged) when no usable context is current; the device must then not be used.
    bool valid() const { return mValid; }
    const std::string& description() const { return mDescription; }

    const char* name() const override { return "gl"; }
    bool drawsPixels() const override { return true; }
    size_t textureBytes() const override { return mTextureBytes; }

    uint32_t createTexture(int width, int height, Texture::Format format,
                           const uint8_t* pixels) override;
    void updateTexture(uint32_t handle, int width, int height, Texture::Format format,
                       const uint8_t* pixels) override;
    void setTextureSampling(uint32_t handle, Texture::Wrap wrap, Texture::Filter filter,
                            bool mipmapsUploaded) override;
    void uploadMipLevel(uint32_t handle, int level, int width, int height, Texture::Format format,
                        const uint8_t* pixels) override;
    void destroyTexture(uint32_t handle) override;
    uint32_t createTarget(uint32_t colorTexture, int width, int height, bool depth) override;
    void destroyTarget(uint32_t handle) override;
    bool readPixels(uint32_t target, int x, int y, int width, int height, uint8_t* out) override;
    uint32_t createBuffer() override;
    void uploadBuffer(uint32_t handle, const Vertex* vertices, size_t vertexCount,
                      const uint32_t* indices, size_t indexCount, bool stream) override;
    void destroyBuffer(uint32_t handle) override;

  protected:
    uint32_t createProgram(const Shader& shader) override;
    void applyPass(const Pass& pass, uint32_t target) override;
    void applyProgram(uint32_t program, const Shader& shader) override;
    void applyPipeline(const PipelineState& state) override;
    void applyScissor(bool enabled, const IntRect& rect) override;
    void applyTexture(int unit, uint32_t handle) override;
    void applyUniforms(uint32_t program, const Shader& shader, const Material& material,
                       const Mat4& viewProjection, const Mat4& model, float time) override;
    void drawIndexed(uint32_t buffer, uint32_t firstIndex, uint32_t indexCount) override;
    void finishFrame() override;

  private:
    struct Uniform {
        int location = -1;
        int scaleOffset = -1; // "<name>_ST" for textures
        Vec4 value;
        Vec4 valueSt;
        bool known = false;
    };
    struct Program {
        unsigned id = 0;
        int viewProjection = -1;
        int model = -1;
        int time = -1;
        std::vector<Uniform> uniforms; // in the shader's property order
        Mat4 cachedViewProjection;
        Mat4 cachedModel;
        float cachedTime = -1;
        bool matricesKnown = false;
    };
    struct Buffer {
        unsigned vao = 0, vbo = 0, ibo = 0;
    };
    struct Target {
        unsigned fbo = 0, depth = 0;
        int width = 0, height = 0;
    };

    void bindFramebuffer(unsigned fbo);
    // Binds on a unit the draw state never uses, so uploads leave the draw bindings alone.
    void bindScratchTexture(unsigned id);
    // glTexImage2D / glTexSubImage2D of a whole level in the texture's format.
    void uploadLevel(int level, int width, int height, Texture::Format format,
                     const uint8_t* pixels, bool replace);
    void countLevel(uint32_t id, int level, int width, int height, Texture::Format format);

    bool mValid = false;
    std::string mDescription;
    std::unordered_map<uint32_t, Program> mPrograms;
    std::unordered_map<uint32_t, Buffer> mBuffers;
    std::unordered_map<uint32_t, Target> mTargets;
    // Textures still alive when the device goes are deleted with it: their owners' handles
    // are stale from then on. Each with the bytes of its levels.
    std::unordered_map<uint32_t, std::vector<size_t>> mTextures;
    size_t mTextureBytes = 0;
    uint32_t mNextBuffer = 0;
    uint32_t mNextTarget = 0;
    unsigned mFramebuffer = 0xffffffffu;
    unsigned mBoundVao = 0xffffffffu;
    Program* mCurrent = nullptr;
#ifndef __EMSCRIPTEN__
    // The GLsync of the frame last finished (see finishFrame).
    void* mFrameFence = nullptr;
    bool mFenceLogged = false;
#endif
};

} // namespace engine
