// Picture images: the configuration's path names a JPEG under "gfx/jpg".
#include "game/core/TextureLoader.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/io/Resources.h"
#include "engine/render/ImageDecodeQueue.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

namespace {

// Maps picture paths to JPEG resources and decodes them either ahead of need or on demand.
// prefetch reads the file and queues a decode, landed stores the result on the entry with the same
// ticket, and GetTextureFromGfx removes the entry and hands out its texture, or decodes directly
// when there is none. All of them share sPrefetches, which has no lock and so belongs to the main
// thread. An entry nobody takes stays until it is evicted, forgotten or reset.
struct Prefetch {
    std::string path;
    engine::ImageDecodeQueue::Ticket ticket = 0;
    int width = 0; // from the image's header
    int height = 0;
    // Set on the main thread when the decode lands (a poll, or the take's own finish).
    std::optional<engine::ImageDecodeQueue::Result> decoded;
};

// Oldest ask first.
std::deque<Prefetch> sPrefetches;

std::deque<Prefetch>::iterator findPrefetch(const std::string& path) {
    return std::find_if(sPrefetches.begin(), sPrefetches.end(),
                        [&](const Prefetch& p) { return p.path == path; });
}

// Cancels a decode that has not landed but leaves the entry in the deque; the caller has to remove
// it.
void drop(Prefetch& prefetch) {
    if (!prefetch.decoded)
        engine::ImageDecodeQueue::cancel(prefetch.ticket);
}

void dropPrefetches() {
    for (Prefetch& p : sPrefetches)
        drop(p);
    sPrefetches.clear();
}

const engine::StaticState::Registration registration{
    "TextureLoader", engine::StaticState::Stage::Values, dropPrefetches};

void landed(engine::ImageDecodeQueue::Result result) {
    // Matched by ticket, not path: a path that was forgotten and asked for again has a new entry,
    // which an old result must not fill.
    auto it = std::find_if(sPrefetches.begin(), sPrefetches.end(),
                           [&](const Prefetch& p) { return p.ticket == result.ticket; });
    if (it == sPrefetches.end())
        return;
    // Main-thread time is rounded to two decimals: 1.237 ms gives lround(123.7) = 124, logged as
    // 1.24.
    if (result.texture)
        engine::Log::info(engine::logLine(
            "painting decoded: ", it->path, ": ", std::lround(result.mainThreadMs * 100.0) / 100.0,
            " ms main thread, ", std::lround(result.totalMs), " ms total",
            result.offMainThread ? "" : " (on the main thread)"));
    // Failed decodes are stored too, so isReady turns true for them and GetTextureFromGfx reports
    // the error. The move comes after the log line, which still reads the result.
    it->decoded = std::move(result);
}

} // namespace

// Every "gfx" in the path is replaced and ".jpg" is appended, so "gfx/a/b" becomes
// "gfx/jpg/a/b.jpg". The path must come without an extension.
std::string TextureLoader::jpgResourcePath(const std::string& path) {
    static const std::string from = "gfx";
    static const std::string to = "gfx/jpg";
    std::string out;
    // Eight extra characters cover one replacement (four for "/jpg") and the four of ".jpg".
    out.reserve(path.size() + 8);
    size_t start = 0;
    for (;;) {
        size_t at = path.find(from, start);
        if (at == std::string::npos) {
            out.append(path, start, std::string::npos);
            break;
        }
        out.append(path, start, at - start);
        out += to;
        // The search continues in the source path, so the "gfx" inside the inserted text is not
        // replaced again.
        start = at + from.size();
    }
    out += ".jpg";
    return out;
}

std::optional<std::vector<uint8_t>> TextureLoader::loadJpegBytes(const std::string& path) {
    return engine::Resources::bytes(jpgResourcePath(path));
}

void TextureLoader::prefetch(const std::string& path, bool withMipmaps) {
    if (auto held = findPrefetch(path); held != sPrefetches.end()) {
        // A repeated ask starts no second decode and ignores withMipmaps; it only moves the entry
        // to the back, where it is evicted last. The entry is moved out first because erase
        // invalidates the iterator.
        Prefetch again = std::move(*held);
        sPrefetches.erase(held);
        sPrefetches.push_back(std::move(again));
        return;
    }
    const std::string resource = jpgResourcePath(path);
    // A missing file is left to GetTextureFromGfx, which logs it where it is needed.
    if (!engine::Resources::exists(resource))
        return;
    // The file is read here: the resources are the main thread's; only the decode moves.
    auto bytes = engine::Resources::bytes(resource);
    if (!bytes)
        return;
    // Room is made before the new entry is added, so the deque does not grow past MAX_PREFETCHED.
    // The longest-unrequested picture goes first, even if its decode has finished.
    while (sPrefetches.size() >= MAX_PREFETCHED) {
        drop(sPrefetches.front());
        sPrefetches.pop_front();
    }
    Prefetch& added = sPrefetches.emplace_back();
    added.path = path;
    // The header has to be read before the bytes are moved into the queue below. This lets
    // prefetchedSize answer while the decode is still running.
    engine::Texture::probe(*bytes, added.width, added.height);
    engine::ImageDecodeQueue::Options options;
    options.mipmaps = withMipmaps;
    added.ticket = engine::ImageDecodeQueue::submit(std::move(*bytes), resource, options, landed);
}

bool TextureLoader::isPrefetched(const std::string& path) {
    return findPrefetch(path) != sPrefetches.end();
}

bool TextureLoader::isReady(const std::string& path) {
    auto held = findPrefetch(path);
    return held != sPrefetches.end() && held->decoded.has_value();
}

void TextureLoader::forget(const std::string& path) {
    if (auto held = findPrefetch(path); held != sPrefetches.end()) {
        drop(*held);
        sPrefetches.erase(held);
    }
}

size_t TextureLoader::prefetchedCount() {
    return sPrefetches.size();
}

// Both outputs are set to 0 when the path is not held.
bool TextureLoader::prefetchedSize(const std::string& path, int& width, int& height) {
    auto held = findPrefetch(path);
    width = held != sPrefetches.end() ? held->width : 0;
    height = held != sPrefetches.end() ? held->height : 0;
    return width > 0 && height > 0;
}

std::shared_ptr<engine::Texture> TextureLoader::GetTextureFromGfx(const std::string& path) {
    if (auto held = findPrefetch(path); held != sPrefetches.end()) {
        if (!held->decoded)
            engine::ImageDecodeQueue::finish(held->ticket);
        // The result is moved out before the erase destroys its entry. A prefetch therefore serves
        // one call; the next one for this path decodes again.
        std::optional<engine::ImageDecodeQueue::Result> decoded = std::move(held->decoded);
        sPrefetches.erase(held);
        FRESCO_ASSERT(decoded.has_value(), "finish delivers the decode before it returns");
        if (!decoded)
            return nullptr;
        if (!decoded->error.empty())
            engine::Log::warning(decoded->error);
        if (decoded->texture)
            decoded->texture->setWrap(engine::Texture::Wrap::Clamp);
        // The texture is a member of a local, not a local itself, so without the explicit move it
        // would be copied.
        return std::move(decoded->texture);
    }
    const std::string resource = jpgResourcePath(path);
    auto bytes = engine::Resources::bytes(resource);
    if (!bytes)
        return nullptr;
    auto texture = engine::Texture::fromBytes(*bytes, resource);
    if (!texture)
        return nullptr;
    texture->setWrap(engine::Texture::Wrap::Clamp);
    return texture;
}

// Takes its texture through GetTextureFromGfx, so it uses up a prefetched entry as well.
std::shared_ptr<engine::Sprite> TextureLoader::GetSpriteFromGfx(const std::string& path) {
    auto texture = GetTextureFromGfx(path);
    if (!texture)
        return nullptr;
    return engine::Sprite::create(std::move(texture), 100.0f);
}
