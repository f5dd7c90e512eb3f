// The device-independent half of drawing: GPU copies made on demand, redundant state filtered,
// and the frame's counters.
#include "engine/render/RenderDevice.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {

// Turns draw calls into the device operations they need. A frame is beginFrame(), then passes with
// their draws, then endFrame(). draw() finds or creates GPU copies through caches kept on the
// shaders, textures and meshes, compares the wanted state with what was last applied, and calls
// the device's hooks for the differences. Caches carry this device's generation, so a copy made by
// another device is not reused; pixel and mesh versions tell when a copy is out of date.
constexpr uint32_t UNKNOWN = 0xffffffffu;
constexpr int MAX_UNITS = 8;

// Counts from 1, so a cache whose generation is still 0 never matches a device. The counter is
// atomic so that devices made on different threads get different numbers.
uint64_t nextGeneration() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

// Packs both settings into one number to compare: wrap 1 with filter 2 gives 6. The factor 4 keeps
// pairs distinct only while filter values stay below 4.
int samplingKey(const Texture& t) {
    return static_cast<int>(t.wrap()) * 4 + static_cast<int>(t.filter());
}

} // namespace

RenderDevice::RenderDevice() : mGeneration(nextGeneration()), mTextures(MAX_UNITS, UNKNOWN) {}

// Makes the next draw apply its program, pipeline and textures again, even if they are the same as
// before. Zero can stand for no program because draw() never gets as far as using one with that
// handle.
void RenderDevice::invalidateState() {
    mProgram = 0;
    mShader = nullptr;
    mHavePipeline = false;
    mScissor = true; // unknown: the next pass turns it off explicitly
    std::fill(mTextures.begin(), mTextures.end(), UNKNOWN);
}

void RenderDevice::forgetTexture(uint32_t handle) {
    // A driver may give a destroyed texture's number to a new one. If the old number stayed here,
    // draw() would take the new texture as already bound and skip it.
    for (uint32_t& bound : mTextures)
        if (bound == handle)
            bound = UNKNOWN;
}

void RenderDevice::beginFrame() {
    mStats = {};
    invalidateState();
}

void RenderDevice::endFrame() {
    mInPass = false;
    finishFrame();
}

void RenderDevice::beginPass(const Pass& pass) {
    uint32_t target = 0;
    // The pass's own target wins, then the screen target; with neither, 0 is passed to the device.
    if (RenderTexture* rt = pass.target ? pass.target : mScreenTarget)
        target = targetHandle(*rt);
    // Comes before applyPass() because a scissor left on would limit the clear to its rectangle.
    if (mScissor) {
        applyScissor(false, {});
        mScissor = false;
    }
    applyPass(pass, target);
    // Clearing may touch the depth mask; the next draw states its pipeline again.
    mHavePipeline = false;
    mPass = pass;
    mInPass = true;
    ++mStats.passes;
}

void RenderDevice::draw(const DrawCall& call) {
    // A call outside a pass, or one with a part missing, is dropped without being counted.
    if (!mInPass || !call.shader || !call.material || call.indexCount == 0 || !call.buffer)
        return;
    const Shader& shader = *call.shader;
    const Material& material = *call.material;
    uint32_t program = programHandle(shader);
    if (!program)
        return;
    if (program != mProgram) {
        applyProgram(program, shader);
        mProgram = program;
        mShader = &shader;
        ++mStats.shaderChanges;
    }
    PipelineState state{static_cast<int>(material.blend()), material.depthTest(),
                        material.depthWrite(), static_cast<int>(material.cull())};
    if (!mHavePipeline || !(state == mPipeline)) {
        applyPipeline(state);
        mPipeline = state;
        mHavePipeline = true;
        ++mStats.stateChanges;
    }
    // Rectangles are compared only when the call wants scissoring, since a different rectangle
    // changes nothing while it is off.
    if (call.scissor != mScissor || (call.scissor && !(call.scissorRect == mScissorRect))) {
        applyScissor(call.scissor, call.scissorRect);
        mScissor = call.scissor;
        mScissorRect = call.scissorRect;
        ++mStats.stateChanges;
    }
    int unit = 0;
    // Units go to texture properties in declaration order, others skipped: colour, texture, float,
    // texture uses units 0 and 1. Textures past MAX_UNITS are not bound.
    for (const Shader::Property& p : shader.properties()) {
        if (p.type != Shader::PropertyType::Texture || unit >= MAX_UNITS)
            continue;
        const Texture* texture = nullptr;
        // The call's own texture takes the place of the material's main one, so draws with
        // different pictures can share a material.
        if (call.mainTexture && p.name == "_MainTex")
            texture = call.mainTexture;
        else
            texture = material.texture(p.name).get();
        // With no texture set, the property's default decides: exactly 1 in x means white,
        // anything else grey.
        if (!texture)
            texture = p.defaultValue.x == 1.0f ? Texture::white().get() : Texture::grey().get();
        uint32_t handle = textureHandle(*texture);
        if (mTextures[unit] != handle) {
            applyTexture(unit, handle);
            mTextures[unit] = handle;
            ++mStats.textureChanges;
        }
        ++unit;
    }
    // Sent for every draw without filtering, as the model matrix may differ each time. It must
    // stay before drawIndexed(), which uses these values.
    applyUniforms(program, shader, material, mPass.viewProjection, call.model, mTime);
    drawIndexed(call.buffer, call.firstIndex, call.indexCount);
    ++mStats.drawCalls;
    mStats.triangles += call.indexCount / 3;
}

uint32_t RenderDevice::textureHandle(const Texture& texture) {
    Texture::GpuCache& gpu = texture.gpu();
    if (gpu.generation != mGeneration || !gpu.handle) {
        std::vector<uint8_t> pixels = texture.bottomUpPixels();
        // Empty pixels are normal for a GPU-only texture, which is created with null data. For
        // others the CPU copy is gone, so it is reloaded or, failing that, replaced by 255 in
        // every byte: 16 bytes for a 2x2 texture of four-byte pixels.
        if (pixels.empty() && !texture.gpuOnly()) {
            if (const_cast<Texture&>(texture).reloadPixels()) {
                pixels = texture.bottomUpPixels();
            } else {
                Log::warning(
                    logLine("texture ", texture.name(), ": pixels are gone, drawn as white"));
                pixels.assign(static_cast<size_t>(texture.width()) * texture.height() *
                                  texture.pixelSize(),
                              255);
            }
        }
        gpu.generation = mGeneration;
        gpu.handle = createTexture(texture.width(), texture.height(), texture.format(),
                                   pixels.empty() ? nullptr : pixels.data());
        ++mStats.textureUploads;
        gpu.mipmaps = uploadMipmaps(gpu.handle, texture, pixels);
        gpu.uploadedVersion = texture.pixelVersion();
        // No sampling key is -1, so the check at the end sets wrap and filter on the new texture.
        gpu.sampling = -1;
        if (!texture.gpuOnly())
            const_cast<Texture&>(texture).uploaded(drawsPixels());
    } else if (gpu.uploadedVersion != texture.pixelVersion()) {
        std::vector<uint8_t> pixels = texture.bottomUpPixels();
        if (!pixels.empty()) {
            updateTexture(gpu.handle, texture.width(), texture.height(), texture.format(),
                          pixels.data());
            ++mStats.textureUploads;
        }
        gpu.mipmaps = uploadMipmaps(gpu.handle, texture, pixels);
        gpu.uploadedVersion = texture.pixelVersion();
        gpu.sampling = -1; // mipmaps follow the pixels
        const_cast<Texture&>(texture).uploaded(drawsPixels());
    }
    if (gpu.sampling != samplingKey(texture)) {
        setTextureSampling(gpu.handle, texture.wrap(), texture.filter(), gpu.mipmaps);
        gpu.sampling = samplingKey(texture);
    }
    return gpu.handle;
}

// Returns whether the texture now has mipmaps; textureHandle() passes that on to
// setTextureSampling().
bool RenderDevice::uploadMipmaps(uint32_t handle, const Texture& texture,
                                 const std::vector<uint8_t>& pixels) {
    if (texture.filter() != Texture::Filter::Trilinear || pixels.empty())
        return false;
    if (const auto* levels = texture.prebuiltMipmaps()) {
        for (size_t i = 0; i < levels->size(); ++i) {
            const Texture::MipLevel& level = (*levels)[i];
            // The prebuilt list leaves out the full-size image, so entry 0 is level 1.
            uploadMipLevel(handle, static_cast<int>(i) + 1, level.width, level.height,
                           texture.format(), level.rgba.data());
        }
        return true;
    }
    mipmapChain(
        texture.width(), texture.height(), pixels,
        [&](int level, int w, int h, const uint8_t* data) {
            uploadMipLevel(handle, level, w, h, texture.format(), data);
        },
        texture.pixelSize());
    return true;
}

void RenderDevice::mipmapChain(int width, int height, const std::vector<uint8_t>& pixels,
                               const std::function<void(int, int, int, const uint8_t*)>& out,
                               int channels) {
    const size_t n = static_cast<size_t>(channels);
    // A buffer shorter than the stated size produces no levels, which keeps the loops below from
    // reading past its end.
    if (width <= 0 || height <= 0 || channels <= 0 ||
        pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * n)
        return;
    // The first level is read where it lies: a copy would double a painting's upload cost.
    const uint8_t* source = pixels.data();
    std::vector<uint8_t> above, below;
    int w = width, h = height;
    // Halves each side, never below 1, until both are 1: 5x3 gives 2x1 and then 1x1. The data
    // handed to out is valid only during that call, as the buffers are reused.
    for (int level = 1; w > 1 || h > 1; ++level) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        below.assign(static_cast<size_t>(nw) * nh * n, 0);
        for (int y = 0; y < nh; ++y) {
            // An odd size folds its last row or column into the last texel.
            const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int x = 0; x < nw; ++x) {
                // The clamp matters once a side is down to 1: both samples then come from the same
                // column, and the sum of four still divides evenly by weight.
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                const uint8_t* a = &source[(static_cast<size_t>(y0) * w + x0) * n];
                const uint8_t* b = &source[(static_cast<size_t>(y0) * w + x1) * n];
                const uint8_t* c = &source[(static_cast<size_t>(y1) * w + x0) * n];
                const uint8_t* d = &source[(static_cast<size_t>(y1) * w + x1) * n];
                uint8_t* o = &below[(static_cast<size_t>(y) * nw + x) * n];
                // Adding 2 rounds to nearest: 1, 2, 3 and 4 add up to 10 and give 3, where plain
                // division would give 2.
                for (size_t k = 0; k < n; ++k)
                    o[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
            }
        }
        out(level, nw, nh, below.data());
        // The level just made becomes the source of the next. Without the swap, the next assign()
        // would overwrite the pixels being read.
        above.swap(below);
        source = above.data();
        w = nw;
        h = nh;
    }
}

uint32_t RenderDevice::targetHandle(const RenderTexture& target) {
    RenderTexture::GpuCache& gpu = target.gpu();
    if (gpu.generation != mGeneration || !gpu.handle) {
        // The colour texture must exist on the device first, because the target is created around
        // its handle.
        uint32_t color = textureHandle(*target.texture());
        gpu.generation = mGeneration;
        gpu.handle = createTarget(color, target.width(), target.height(), target.hasDepth());
    }
    return gpu.handle;
}

uint32_t RenderDevice::packColor(Color c) {
    auto byte = [](float v) {
        // Clamping keeps values above 1 from spilling into the neighbouring channel, and the added
        // half rounds: 0.5 becomes 128.
        return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    // Red is in the lowest byte and alpha in the highest, so opaque red is 0xff0000ff.
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

std::vector<RenderDevice::Vertex> RenderDevice::meshVertices(const Mesh& mesh) {
    const auto& positions = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& uvs = mesh.uvs();
    const auto& colors = mesh.colors();
    std::vector<Vertex> vertices(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        Vertex& v = vertices[i];
        v.px = positions[i].x;
        v.py = positions[i].y;
        v.pz = positions[i].z;
        // Positions set the vertex count. Where normals, uvs or colours run short, the remaining
        // vertices keep the defaults of Vertex.
        if (i < normals.size()) {
            v.nx = normals[i].x;
            v.ny = normals[i].y;
            v.nz = normals[i].z;
        }
        if (i < uvs.size()) {
            v.u = uvs[i].x;
            v.v = uvs[i].y;
        }
        if (i < colors.size())
            v.color = packColor(colors[i]);
    }
    return vertices;
}

uint32_t RenderDevice::bufferHandle(const Mesh& mesh) {
    Mesh::GpuCache& gpu = mesh.gpu();
    if (gpu.generation != mGeneration || !gpu.handle) {
        gpu.generation = mGeneration;
        gpu.handle = createBuffer();
        // Mesh versions start at 1, so 0 forces the upload below into the new, still empty buffer.
        gpu.uploadedVersion = 0;
    }
    if (gpu.uploadedVersion != mesh.version()) {
        const std::vector<Vertex> vertices = meshVertices(mesh);
        const auto& indices = mesh.checkedIndices();
        uploadBuffer(gpu.handle, vertices.data(), vertices.size(), indices.data(), indices.size(),
                     false);
        ++mStats.bufferUploads;
        gpu.uploadedVersion = mesh.version();
    }
    return gpu.handle;
}

uint32_t RenderDevice::programHandle(const Shader& shader) {
    Shader::GpuCache& gpu = shader.gpu();
    if (gpu.generation != mGeneration) {
        // A program that failed to build stays failed for this device (logged once).
        gpu.generation = mGeneration;
        gpu.handle = createProgram(shader);
        // Forgets the current program, so draw() applies one again after a build, whatever
        // createProgram() left in use.
        mProgram = 0;
    }
    return gpu.handle;
}

} // namespace engine
