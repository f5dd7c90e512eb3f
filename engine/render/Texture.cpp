// Texture decoding (the one place stb_image is compiled), pixel storage and the shared cache of
// image resources.
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>

// Static: the decoder stays private to this file, so no other object's copy can clash.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
// The same limit as Texture::MAX_SIZE, enforced inside the decoder as well.
#define STBI_MAX_DIMENSIONS 8192
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

namespace {

// Weak pointers let a texture die with its last user. The expired entry stays in the map until
// load() replaces it or clearCache() empties it.
std::map<std::string, std::weak_ptr<Texture>>& cache() {
    static std::map<std::string, std::weak_ptr<Texture>> textures;
    return textures;
}

bool hasImageExtension(const std::string& path) {
    auto ends = [&](const char* ext) {
        size_t n = std::strlen(ext);
        if (path.size() < n)
            return false;
        // Only the path is lowered, so the extensions passed in must be lower case. The cast
        // matters because tolower is undefined for negative char values.
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != ext[i])
                return false;
        return true;
    };
    return ends(".png") || ends(".jpg") || ends(".jpeg");
}

} // namespace

Texture::Texture(int width, int height) : mWidth(width), mHeight(height) {}

Texture::~Texture() {
    // A zero handle means there is no GPU copy, so a texture without one never touches the
    // renderer.
    if (mGpu.handle)
        Renderer::instance().releaseTexture(mGpu.generation, mGpu.handle);
}

std::shared_ptr<Texture> Texture::decode(std::span<const uint8_t> bytes, std::string_view name,
                                         std::string* error) {
    // The single way out for failures: with an error string nothing is logged, which is what makes
    // the quiet variant usable on a worker thread.
    auto fail = [&](std::string line) -> std::shared_ptr<Texture> {
        if (error)
            *error = std::move(line);
        else
            Log::warning(line);
        return nullptr;
    };
    // The decoder takes its length as an int, so the size must fit one before the cast below.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        return fail(logLine("texture ", name, ": no image data"));
    }
    int w = 0, h = 0, channels = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int length = static_cast<int>(bytes.size());
    // Reads only the header, so an oversized image is turned away before memory for its pixels is
    // allocated.
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
        return fail(logLine("texture ", name, ": cannot decode (", stbi_failure_reason(), ")"));
    }
    if (w <= 0 || h <= 0 || w > MAX_SIZE || h > MAX_SIZE) {
        return fail(logLine("texture ", name, ": size ", w, "x", h, " refused"));
    }
    // The final 4 asks for RGBA whatever the file holds; channels still reports the file's own
    // count and is not used for sizes.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels) {
        return fail(logLine("texture ", name, ": cannot decode (", stbi_failure_reason(), ")"));
    }
    auto texture = std::make_shared<Texture>(w, h);
    texture->mName = std::string(name);
    // The pixels are copied into the texture's own vector because the decoder's buffer has to go
    // back through stbi_image_free.
    texture->mPixels.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return texture;
}

bool Texture::probe(std::span<const uint8_t> bytes, int& width, int& height) {
    // Cleared first, so the early return for unusable input leaves 0x0 rather than old values.
    width = height = 0;
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX))
        return false;
    int channels = 0;
    return stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                 static_cast<int>(bytes.size()), &width, &height, &channels) != 0;
}

std::shared_ptr<Texture> Texture::fromBytes(std::span<const uint8_t> bytes, std::string_view name) {
    return decode(bytes, name, nullptr);
}

std::shared_ptr<Texture> Texture::fromBytesQuiet(std::span<const uint8_t> bytes,
                                                 std::string_view name, std::string& error) {
    return decode(bytes, name, &error);
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<uint8_t> rgba) {
    // The byte count must match exactly: a 2x2 image needs 16 bytes. Later row and pixel offsets
    // are computed from the size alone and depend on this.
    if (width <= 0 || height <= 0 || width > MAX_SIZE || height > MAX_SIZE ||
        rgba.size() != static_cast<size_t>(width) * height * 4) {
        Log::warning(logLine("texture: ", width, "x", height, " does not match ", rgba.size(),
                             " bytes of pixels"));
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(width, height);
    texture->mName = "pixels";
    texture->mPixels = std::move(rgba);
    return texture;
}

std::shared_ptr<Texture> Texture::fromAlpha(int width, int height, std::span<const uint8_t> alpha) {
    if (width <= 0 || height <= 0 || width > MAX_SIZE || height > MAX_SIZE ||
        alpha.size() != static_cast<size_t>(width) * height) {
        Log::warning(logLine("texture: ", width, "x", height, " does not match ", alpha.size(),
                             " bytes of coverage"));
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(width, height);
    texture->mName = "coverage";
    texture->mFormat = Format::Coverage;
    texture->mPixels.assign(alpha.begin(), alpha.end());
    return texture;
}

std::shared_ptr<Texture> Texture::load(const std::string& path) {
    auto& textures = cache();
    // An entry whose texture has died fails to lock and falls through to a fresh decode, which
    // overwrites it below.
    if (auto it = textures.find(path); it != textures.end())
        if (auto texture = it->second.lock())
            return texture;
    std::optional<std::vector<uint8_t>> bytes;
    // A path with an image extension, or one that exists as written, is read directly. Otherwise
    // "ui/icon" is tried as ui/icon.png, ui/icon.jpg and ui/icon.jpeg, and the first that exists
    // wins.
    if (hasImageExtension(path) || Resources::exists(path)) {
        bytes = Resources::bytes(path);
    } else {
        for (const char* ext : {".png", ".jpg", ".jpeg"})
            if (Resources::exists(path + ext)) {
                bytes = Resources::bytes(path + ext);
                break;
            }
        if (!bytes)
            Log::warning(logLine("texture ", path, ": not found"));
    }
    if (!bytes)
        return nullptr;
    auto texture = decode(*bytes, path, nullptr);
    if (!texture)
        return nullptr;
    // Having a source path is what allows uploaded() to drop the CPU copy. Failures return before
    // this point and are not cached, so the next call tries again.
    texture->mSourcePath = path;
    textures[path] = texture;
    return texture;
}

void Texture::clearCache() {
    // Textures still in use live on with their owners, but a later load() of the same path decodes
    // a separate copy.
    cache().clear();
}

const std::shared_ptr<Texture>& Texture::white() {
    static const std::shared_ptr<Texture> texture = [] {
        auto t = fromPixels(1, 1, {255, 255, 255, 255});
        t->mName = "white";
        t->mReadable = true;
        return t;
    }();
    return texture;
}

const std::shared_ptr<Texture>& Texture::grey() {
    static const std::shared_ptr<Texture> texture = [] {
        auto t = fromPixels(1, 1, {128, 128, 128, 255});
        t->mName = "grey";
        t->mReadable = true;
        return t;
    }();
    return texture;
}

void Texture::setWrap(Wrap wrap) {
    // Sampling moves only mVersion. mPixelVersion stays, so the GPU pixels and any prebuilt
    // mipmaps remain valid.
    if (wrap != mWrap) {
        mWrap = wrap;
        ++mVersion;
    }
}

void Texture::setFilter(Filter filter) {
    if (filter != mFilter) {
        mFilter = filter;
        ++mVersion;
    }
}

Color Texture::pixel(int x, int y) const {
    // Outside the image, or once the CPU copy is gone, the answer is the clear colour rather than
    // an error.
    if (mPixels.empty() || x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return Color::clear();
    // Rows run top first: in a texture 4 wide, pixel (1,2) has index 9, which is byte 36 in RGBA
    // and byte 9 in coverage.
    const size_t at = static_cast<size_t>(y) * mWidth + x;
    if (mFormat == Format::Coverage)
        return {1, 1, 1, mPixels[at] / 255.0f};
    const uint8_t* p = &mPixels[at * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Texture::setPixels(std::span<const uint8_t> rgba) {
    if (rgba.size() != static_cast<size_t>(mWidth) * mHeight * 4) {
        Log::warning(logLine("texture ", mName, ": ", rgba.size(), " bytes for a ", mWidth, "x",
                             mHeight, " image"));
        return false;
    }
    if (mFormat == Format::Coverage) {
        // Resized because the CPU copy may be empty by now. Each pixel then takes the fourth byte
        // of its RGBA group, so pixel 2 reads byte 11.
        mPixels.resize(rgba.size() / 4);
        for (size_t i = 0; i < mPixels.size(); ++i)
            mPixels[i] = rgba[i * 4 + 3];
    } else {
        mPixels.assign(rgba.begin(), rgba.end());
    }
    // There are CPU pixels again, so the texture no longer counts as GPU-only. Moving
    // mPixelVersion marks the GPU copy and the prebuilt mipmaps as stale.
    mGpuOnly = false;
    ++mVersion;
    ++mPixelVersion;
    return true;
}

bool Texture::updateRegion(int x, int y, int width, int height, std::span<const uint8_t> rgba) {
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > mWidth || y + height > mHeight ||
        rgba.size() != static_cast<size_t>(width) * height * 4) {
        Log::warning(logLine("texture ", mName, ": region ", x, ",", y, " ", width, "x", height,
                             " does not fit"));
        return false;
    }
    // Without a source to reload from, the image starts as zeros, and only the updated region gets
    // content.
    if (mPixels.empty()) {
        // The CPU copy went with the upload; a region update needs it back.
        if (!reloadPixels())
            mPixels.assign(static_cast<size_t>(mWidth) * mHeight * pixelSize(), 0);
    }
    for (int row = 0; row < height; ++row) {
        const uint8_t* from = &rgba[static_cast<size_t>(row) * width * 4];
        // The source rows are packed at the region's width while the target steps by the full
        // texture width. In an RGBA texture 8 wide, a region at (2,1) starts at byte (8 + 2) * 4 =
        // 40.
        uint8_t* to = &mPixels[(static_cast<size_t>(y + row) * mWidth + x) * pixelSize()];
        if (mFormat == Format::Coverage) {
            for (int col = 0; col < width; ++col)
                to[col] = from[col * 4 + 3];
        } else {
            std::memcpy(to, from, static_cast<size_t>(width) * 4);
        }
    }
    mGpuOnly = false;
    ++mVersion;
    ++mPixelVersion;
    return true;
}

void Texture::buildMipmaps() {
    std::vector<MipLevel> levels;
    const size_t channels = static_cast<size_t>(pixelSize());
    // The chain starts from flipped rows, so its levels come out bottom first as the upload
    // expects. Each level is copied into a vector of its own.
    RenderDevice::mipmapChain(
        mWidth, mHeight, bottomUpPixels(),
        [&](int, int w, int h, const uint8_t* data) {
            levels.push_back({w, h, std::vector<uint8_t>(data, data + size_t(w) * h * channels)});
        },
        pixelSize());
    mMipmaps = std::move(levels);
    // mPixelVersion starts at 1 and only grows, so 0 can never match it.
    mMipmapsVersion = mMipmaps.empty() ? 0 : mPixelVersion;
}

bool Texture::setMipmaps(std::vector<MipLevel> levels) {
    int w = mWidth, h = mHeight;
    bool fits = !levels.empty();
    for (const MipLevel& level : levels) {
        // Each level halves the one before, rounding down but never below 1: 8x2 is followed by
        // 4x1, 2x1 and 1x1.
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        fits = fits && level.width == w && level.height == h &&
               level.rgba.size() == static_cast<size_t>(w) * h * pixelSize();
    }
    // The chain must also be complete, ending at 1x1. A refused chain leaves the current mipmaps
    // untouched.
    fits = fits && w == 1 && h == 1;
    if (!fits) {
        Log::warning(logLine("texture ", mName, ": ", levels.size(), " mipmap levels do not fit a ",
                             mWidth, "x", mHeight, " image"));
        return false;
    }
    mMipmaps = std::move(levels);
    mMipmapsVersion = mPixelVersion;
    return true;
}

const std::vector<Texture::MipLevel>* Texture::prebuiltMipmaps() const {
    // Comparing versions makes a chain stale as soon as the pixels change, without the setters
    // having to clear it.
    return !mMipmaps.empty() && mMipmapsVersion == mPixelVersion ? &mMipmaps : nullptr;
}

// Swapping with an empty vector gives the memory back, which clear() would not. Pixels go only if
// the texture is not readable and has a source path to decode them from again; textures made from
// pixels or coverage keep theirs.
void Texture::uploaded(bool toRealGpu) {
    // The GPU holds the chain now; the next one, if the pixels change, is built at upload.
    std::vector<MipLevel>().swap(mMipmaps);
    // Pixels a texture was updated from region by region must survive: the next region
    // update rebuilds the upload from them.
    if (toRealGpu && !mReadable && !mSourcePath.empty())
        std::vector<uint8_t>().swap(mPixels);
}

std::vector<uint8_t> Texture::bottomUpPixels() const {
    std::vector<uint8_t> out;
    if (mPixels.empty())
        return out;
    out.resize(mPixels.size());
    size_t row = static_cast<size_t>(mWidth) * pixelSize();
    // Copies whole rows in reverse order: with a height of 3, row 0 lands in row 2 and row 1 stays
    // in place.
    for (int y = 0; y < mHeight; ++y)
        std::memcpy(&out[static_cast<size_t>(mHeight - 1 - y) * row],
                    &mPixels[static_cast<size_t>(y) * row], row);
    return out;
}

bool Texture::reloadPixels() {
    // With no resource behind the texture, success just means that the CPU copy is still there.
    if (mSourcePath.empty())
        return !mPixels.empty();
    auto bytes = Resources::bytes(mSourcePath);
    if (!bytes)
        return false;
    // Decoded into a separate texture, bypassing the cache, so a failure leaves this one's pixels
    // alone. The size must match because mWidth and mHeight stay fixed and every offset is derived
    // from them.
    auto fresh = decode(*bytes, mSourcePath, nullptr);
    if (!fresh || fresh->mWidth != mWidth || fresh->mHeight != mHeight) {
        Log::warning(logLine("texture ", mSourcePath, ": changed on disk, not reloaded"));
        return false;
    }
    // Neither version moves here; updateRegion() raises both itself after writing its region.
    mPixels = std::move(fresh->mPixels);
    return true;
}

} // namespace engine
