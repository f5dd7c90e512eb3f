// Screenshots. The GL entry points come through SDL so the platform code needs no GL library
// of its own; stb_image_write is compiled static here so the renderer may use it too.
#include "engine/platform/sdl/Screenshot.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {
namespace {

constexpr unsigned GL_RGBA_ = 0x1908;
constexpr unsigned GL_UNSIGNED_BYTE_ = 0x1401;
constexpr unsigned GL_PACK_ALIGNMENT_ = 0x0D05;

using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
using PixelStorei = void (*)(unsigned, int);
using Finish = void (*)();

} // namespace

bool Screenshot::capture(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0 || !SDL_GL_GetCurrentContext()) {
        Log::error(logLine("screenshot ", path, ": no picture to read"));
        return false;
    }
    auto readPixels = reinterpret_cast<ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
    auto pixelStorei = reinterpret_cast<PixelStorei>(SDL_GL_GetProcAddress("glPixelStorei"));
    auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));
    if (!readPixels || !pixelStorei || !finish) {
        Log::error(logLine("screenshot ", path, ": GL is not available"));
        return false;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
    finish();
    pixelStorei(GL_PACK_ALIGNMENT_, 1);
    readPixels(0, 0, width, height, GL_RGBA_, GL_UNSIGNED_BYTE_, pixels.data());
    return writePng(path, width, height, pixels);
}

bool Screenshot::writePng(const std::string& path, int width, int height,
                          const std::vector<uint8_t>& rgba) {
    const size_t stride = static_cast<size_t>(width) * 4u;
    if (width <= 0 || height <= 0 || rgba.size() < stride * static_cast<size_t>(height)) {
        Log::error(logLine("screenshot ", path, ": bad image size"));
        return false;
    }
    // GL's rows run bottom-up; a PNG's top-down. The alpha channel is made opaque: a window's
    // picture has no transparency, whatever the framebuffer kept.
    std::vector<uint8_t> flipped(stride * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = rgba.data() + static_cast<size_t>(height - 1 - y) * stride;
        uint8_t* dst = flipped.data() + static_cast<size_t>(y) * stride;
        for (size_t i = 0; i < stride; i += 4) {
            dst[i] = src[i];
            dst[i + 1] = src[i + 1];
            dst[i + 2] = src[i + 2];
            dst[i + 3] = 255;
        }
    }
    // Encoded in memory and written here: the library's own file writer checks neither the
    // writes nor the close, so a full disk passed for a written picture.
    std::vector<uint8_t> png;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        const auto* bytes = static_cast<const uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, flipped.data(),
                                static_cast<int>(stride))) {
        Log::error(logLine("screenshot ", path, ": cannot be encoded"));
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        Log::error(logLine("screenshot ", path, ": cannot be written: ", std::strerror(errno)));
        return false;
    }
    const bool wrote = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!wrote || !closed) {
        Log::error(logLine("screenshot ", path,
                           ": cannot be written: ", std::strerror(wrote ? errno : writeError)));
        return false;
    }
    Log::info(logLine("screenshot written: ", path));
    return true;
}

} // namespace engine
