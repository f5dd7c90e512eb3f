// A 2D RGBA8 image for drawing: decoded from JPEG or PNG bytes, made from pixels, or the colour
// buffer of a render texture. Pixels are handed over and read back top row first, like image
// files; the GPU copy is made when the texture is first drawn. Once uploaded to a real GPU the
// CPU copy is dropped unless the texture was made readable; a texture that came from a resource
// is decoded again if the GL context is ever replaced.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RenderDevice;

class Texture {
  public:
    enum class Wrap { Clamp, Repeat };
    enum class Filter { Point, Bilinear, Trilinear };
    // `Coverage` keeps one byte a pixel and draws as white carrying it as alpha (glyph pages:
    // a quarter of the RGBA copy in memory, half of it on the GPU).
    enum class Format { Rgba, Coverage };

    // Larger images are refused as damaged content rather than allocated.
    static constexpr int MAX_SIZE = 8192;

    Texture(int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // JPEG or PNG; nullptr (logged with `name`) when the bytes are not an image we can read.
    static std::shared_ptr<Texture> fromBytes(std::span<const uint8_t> bytes,
                                              std::string_view name = "bytes");
    // The size an image's header announces, without decoding it; false when the bytes are not
    // a JPEG or PNG.
    static bool probe(std::span<const uint8_t> bytes, int& width, int& height);
    // fromBytes for a worker thread: the log is the main thread's, so a failure is written to
    // `error` for the caller to log.
    static std::shared_ptr<Texture> fromBytesQuiet(std::span<const uint8_t> bytes,
                                                   std::string_view name, std::string& error);
    // RGBA8, rows top first; nullptr (logged) when the size and the data disagree.
    static std::shared_ptr<Texture> fromPixels(int width, int height, std::vector<uint8_t> rgba);
    // Coverage only (a glyph atlas): white pixels carrying the given alpha, kept as one byte a
    // pixel (format `Coverage`).
    static std::shared_ptr<Texture> fromAlpha(int width, int height,
                                              std::span<const uint8_t> alpha);
    // An image resource ("gfx/jpg/monet_water.jpg"; ".png" and ".jpg" are tried when the path
    // has no extension), decoded once and shared. nullptr (logged) when missing or damaged.
    static std::shared_ptr<Texture> load(const std::string& path);
    // Forgets the shared textures of load() (tests, memory pressure).
    static void clearCache();
    // The 1x1 white texture materials fall back to.
    static const std::shared_ptr<Texture>& white();
    // 1x1 mid grey: the neutral value of a detail texture.
    static const std::shared_ptr<Texture>& grey();

    int width() const { return mWidth; }
    Format format() const { return mFormat; }
    // Bytes a pixel of the CPU copy: 4 for RGBA, 1 for coverage.
    int pixelSize() const { return mFormat == Format::Coverage ? 1 : 4; }
    int height() const { return mHeight; }
    Vec2 size() const { return {float(mWidth), float(mHeight)}; }
    const std::string& name() const { return mName; }
    void setName(std::string name) { mName = std::move(name); }

    Wrap wrap() const { return mWrap; }
    void setWrap(Wrap wrap);
    Filter filter() const { return mFilter; }
    void setFilter(Filter filter);

    // Keeps the CPU copy after upload so pixels() and pixel() keep answering.
    bool readable() const { return mReadable; }
    void setReadable(bool readable) { mReadable = readable; }
    // Rows top first, pixelSize() bytes a pixel; empty once the copy was dropped.
    const std::vector<uint8_t>& pixels() const { return mPixels; }
    Color pixel(int x, int y) const;

    // Replaces the image (same size) or a region of it; RGBA rows top first (a coverage
    // texture keeps their alpha). False when the sizes disagree (logged).
    bool setPixels(std::span<const uint8_t> rgba);
    bool updateRegion(int x, int y, int width, int height, std::span<const uint8_t> rgba);

    // Levels 1 and up of the mipmap chain, rows bottom first as GL wants them (pixelSize()
    // bytes a pixel), built ahead
    // (on a decode worker) so the upload has nothing to compute. They belong to the pixels
    // they were built from: a pixel change makes them stale, and the upload drops them.
    struct MipLevel {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
    };
    // Builds the chain from the current pixels (any thread that owns the texture).
    void buildMipmaps();
    // Takes a chain built elsewhere; false (logged) when its levels do not fit this size.
    bool setMipmaps(std::vector<MipLevel> levels);
    // The chain when it is still that of the current pixels, else nullptr.
    const std::vector<MipLevel>* prebuiltMipmaps() const;

    // Bumped on every change of pixels or sampling, so cached frames notice.
    uint64_t version() const { return mVersion; }
    // Bumped when the pixels change (not the sampling): the GPU copy is stale.
    uint64_t pixelVersion() const { return mPixelVersion; }

    // GPU bookkeeping for the render device.
    struct GpuCache {
        uint64_t generation = 0;
        uint32_t handle = 0;
        uint64_t uploadedVersion = 0;
        int sampling = -1;
        bool mipmaps = false; // levels below the first uploaded from the CPU copy
    };
    GpuCache& gpu() const { return mGpu; }
    // The render device calls this after uploading; drops the CPU copy when allowed.
    void uploaded(bool toRealGpu);
    // Rows bottom first, as GL wants them, pixelSize() bytes a pixel; empty when there is no
    // CPU copy.
    std::vector<uint8_t> bottomUpPixels() const;
    // Pixels again from the resource this came from, after a context change.
    bool reloadPixels();
    // Marks a texture whose pixels live only on the GPU (render targets).
    void setGpuOnly(bool gpuOnly) { mGpuOnly = gpuOnly; }
    bool gpuOnly() const { return mGpuOnly; }

  private:
    static std::shared_ptr<Texture> decode(std::span<const uint8_t> bytes, std::string_view name,
                                           std::string* error);

    int mWidth = 0;
    int mHeight = 0;
    std::string mName;
    std::string mSourcePath;
    Wrap mWrap = Wrap::Clamp;
    Filter mFilter = Filter::Bilinear;
    Format mFormat = Format::Rgba;
    bool mReadable = false;
    bool mGpuOnly = false;
    std::vector<uint8_t> mPixels;
    std::vector<MipLevel> mMipmaps;
    uint64_t mMipmapsVersion = 0;
    uint64_t mVersion = 1;
    uint64_t mPixelVersion = 1;
    mutable GpuCache mGpu;
};

} // namespace engine
