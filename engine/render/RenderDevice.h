// The drawing back end behind the renderer: a GL device for real frames and a null device for
// headless runs. The renderer speaks only to this interface. Redundant state is filtered here,
// once, so both devices count draw calls and state changes the same way and a headless
// benchmark or test sees the numbers a real frame would have.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Material;
class Mesh;
class RenderTexture;
class Shader;

class RenderDevice {
  public:
    // The one vertex layout: position, normal, uv and an RGBA8 colour (red in the low byte).
    struct Vertex {
        float px = 0, py = 0, pz = 0;
        float nx = 0, ny = 0, nz = -1;
        float u = 0, v = 0;
        uint32_t color = 0xffffffffu;
    };
    // A colour in the vertex layout's RGBA8, each channel clamped to 0..1.
    static uint32_t packColor(Color c);
    // A mesh's vertices in the one layout; missing normals, uvs or colours keep the defaults.
    static std::vector<Vertex> meshVertices(const Mesh& mesh);

    struct IntRect {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const IntRect&) const = default;
    };

    // One camera (or the interface overlay) drawing into one target.
    struct Pass {
        RenderTexture* target = nullptr; // nullptr: the screen (or the renderer's screen target)
        IntRect viewport;
        bool clearColor = false;
        bool clearDepth = false;
        Color background = Color::black();
        Mat4 viewProjection;
    };

    struct DrawCall {
        const Shader* shader = nullptr;
        const Material* material = nullptr;
        // Replaces the material's "_MainTex" (sprites and interface quads bring their own).
        const Texture* mainTexture = nullptr;
        uint32_t buffer = 0; // from createBuffer()
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        Mat4 model;
        bool scissor = false;
        IntRect scissorRect;
    };

    struct Stats {
        int drawCalls = 0;
        int passes = 0;
        int shaderChanges = 0;
        int textureChanges = 0;
        int stateChanges = 0; // blend, depth, cull and scissor switches
        int bufferUploads = 0;
        int textureUploads = 0; // whole images, made or replaced (mipmap levels not counted)
        long long triangles = 0;
        long long vertices = 0; // uploaded this frame
    };

    RenderDevice();
    virtual ~RenderDevice() = default;
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    virtual const char* name() const = 0;
    // True for the GL device: pixels really land somewhere.
    virtual bool drawsPixels() const = 0;
    // Unique per device instance; GPU objects made by an older device are stale.
    uint64_t generation() const { return mGeneration; }

    // Textures. Rows arrive bottom-up, as GL stores them, in the texture's format (RGBA8, or
    // one coverage byte a pixel); null pixels leave them undefined.
    virtual uint32_t createTexture(int width, int height, Texture::Format format,
                                   const uint8_t* pixels) = 0;
    virtual void updateTexture(uint32_t handle, int width, int height, Texture::Format format,
                               const uint8_t* pixels) = 0;
    // `mipmapsUploaded`: the levels below the first came with uploadMipLevel, so trilinear
    // filtering needs no mipmaps made on the GPU.
    virtual void setTextureSampling(uint32_t handle, Texture::Wrap wrap, Texture::Filter filter,
                                    bool mipmapsUploaded) = 0;
    // One level (1 and up) of a texture's mipmap chain; rows bottom-up.
    virtual void uploadMipLevel(uint32_t handle, int level, int width, int height,
                                Texture::Format format, const uint8_t* pixels) = 0;
    // Calls `out(level, width, height, pixels)` for every level below the first of `pixels`
    // (bottom-up rows of `channels` bytes a pixel), each a box-filtered half of the one above,
    // down to 1x1.
    static void mipmapChain(int width, int height, const std::vector<uint8_t>& pixels,
                            const std::function<void(int, int, int, const uint8_t*)>& out,
                            int channels = 4);
    virtual void destroyTexture(uint32_t handle) = 0;

    // Render targets draw into a texture made by createTexture.
    virtual uint32_t createTarget(uint32_t colorTexture, int width, int height, bool depth) = 0;
    virtual void destroyTarget(uint32_t handle) = 0;
    // Bottom-up RGBA rows of the target (0: the screen); false when nothing can be read.
    virtual bool readPixels(uint32_t target, int x, int y, int width, int height, uint8_t* out) = 0;

    // Vertex and index storage; upload replaces the whole content.
    virtual uint32_t createBuffer() = 0;
    virtual void uploadBuffer(uint32_t handle, const Vertex* vertices, size_t vertexCount,
                              const uint32_t* indices, size_t indexCount, bool stream) = 0;
    virtual void destroyBuffer(uint32_t handle) = 0;

    void beginFrame();
    void beginPass(const Pass& pass);
    void draw(const DrawCall& call);
    void endFrame();
    const Stats& stats() const { return mStats; }
    // Bytes of texture storage this device holds now (mipmap levels included); 0 when it
    // keeps none.
    virtual size_t textureBytes() const { return 0; }

    // The handle of the GPU copy of a texture or shader, made or refreshed on demand.
    uint32_t textureHandle(const Texture& texture);
    uint32_t targetHandle(const RenderTexture& target);
    uint32_t bufferHandle(const class Mesh& mesh);
    uint32_t programHandle(const Shader& shader);

    // The screen's framebuffer size, when the renderer draws into a render texture instead.
    void setScreenTarget(RenderTexture* target) { mScreenTarget = target; }
    RenderTexture* screenTarget() const { return mScreenTarget; }

    // The time shaders see ("_Time"), set by the renderer each frame.
    void setTime(float time) { mTime = time; }
    // Forgets the bound state, after someone else touched GL.
    void invalidateState();
    // A texture is about to be destroyed: its name may come back for a new texture, which
    // must not pass for already bound.
    void forgetTexture(uint32_t handle);

  protected:
    // Pipeline state a material asks for; compared whole to find state changes.
    struct PipelineState {
        int blend = 0;
        bool depthTest = true;
        bool depthWrite = true;
        int cull = 0;
        bool operator==(const PipelineState&) const = default;
    };

    virtual uint32_t createProgram(const Shader& shader) = 0;
    // With trilinear filtering, the levels below the first from the CPU copy; false when the
    // texture needs none or has no CPU copy.
    bool uploadMipmaps(uint32_t handle, const Texture& texture, const std::vector<uint8_t>& pixels);

    virtual void applyPass(const Pass& pass, uint32_t target) = 0;
    virtual void applyProgram(uint32_t program, const Shader& shader) = 0;
    virtual void applyPipeline(const PipelineState& state) = 0;
    virtual void applyScissor(bool enabled, const IntRect& rect) = 0;
    virtual void applyTexture(int unit, uint32_t handle) = 0;
    // Uploads the uniforms of the material (and view-projection, model) that changed.
    virtual void applyUniforms(uint32_t program, const Shader& shader, const Material& material,
                               const Mat4& viewProjection, const Mat4& model, float time) = 0;
    virtual void drawIndexed(uint32_t buffer, uint32_t firstIndex, uint32_t indexCount) = 0;
    virtual void finishFrame() {}

    Stats mStats;

  private:
    uint64_t mGeneration;
    RenderTexture* mScreenTarget = nullptr;
    Pass mPass;
    uint32_t mProgram = 0;
    const Shader* mShader = nullptr;
    bool mHavePipeline = false;
    PipelineState mPipeline;
    bool mScissor = false;
    IntRect mScissorRect;
    std::vector<uint32_t> mTextures; // bound per unit
    float mTime = 0;
    bool mInPass = false;
};

} // namespace engine
