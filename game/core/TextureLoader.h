// Loads a picture's image: picture paths from the configuration name JPEG resources under
// "gfx/jpg".
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Sprite;
class Texture;
} // namespace engine

class TextureLoader {
  public:
    // "gfx/monet_water" -> "gfx/jpg/monet_water.jpg": every "gfx" becomes "gfx/jpg".
    static std::string jpgResourcePath(const std::string& path);
    // The JPEG bytes of a picture, or none (logged by the resources) when missing.
    static std::optional<std::vector<uint8_t>> loadJpegBytes(const std::string& path);
    // Pictures held for a later take at most; a decoded painting is a few MiB of pixels.
    static constexpr size_t MAX_PREFETCHED = 8;
    // Starts decoding a picture the game will soon ask for (the next level's, the gallery's),
    // off the main thread where there are threads; the next GetTextureFromGfx of the same path
    // takes it. Up to MAX_PREFETCHED are held: beyond that the one asked for longest ago and
    // not taken is dropped. Asking again for a held picture counts as a fresh ask.
    // `withMipmaps`: it will be drawn small and trilinear (the gallery), so its mipmap chain is
    // built with the decode.
    static void prefetch(const std::string& path, bool withMipmaps = false);
    // True while a prefetched picture for `path` waits to be taken.
    static bool isPrefetched(const std::string& path);
    // True once the prefetched picture for `path` is decoded (or its decode failed), so a take
    // costs the main thread no decode. Decodes land at the start of a frame (the engine polls
    // the decode queue), so this turns true between frames, never within one.
    static bool isReady(const std::string& path);
    // Drops a held picture nobody will take (its asker went away).
    static void forget(const std::string& path);
    // Pictures held now, ready or not; a caller with many to ask for (the gallery) keeps this
    // under MAX_PREFETCHED, so its own asks never drop each other.
    static size_t prefetchedCount();
    // The size the held picture's image header announces, known before its decode lands, so
    // its place can be laid out at once; false when `path` is not held.
    static bool prefetchedSize(const std::string& path, int& width, int& height);
    // The decoded picture with clamped wrapping, or none when missing or not an image.
    static std::shared_ptr<engine::Texture> GetTextureFromGfx(const std::string& path);
    // The same picture as a sprite over the whole image, pivot at its centre, 100 pixels a unit.
    static std::shared_ptr<engine::Sprite> GetSpriteFromGfx(const std::string& path);
};
