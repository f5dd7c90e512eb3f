// Picture images: the configuration's path names a JPEG under "gfx/jpg".
#include "game/core/TextureLoader.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <future>

namespace {

struct Decoded {
    std::shared_ptr<engine::Texture> texture;
    std::string error;
};

struct Prefetch {
    std::string path;
    std::future<Decoded> decoded;
};

// Oldest ask first.
std::deque<Prefetch> sPrefetches;

std::deque<Prefetch>::iterator findPrefetch(const std::string& path) {
    return std::find_if(sPrefetches.begin(), sPrefetches.end(),
                        [&](const Prefetch& p) { return p.path == path; });
}

void dropPrefetches() {
    // A running decode is waited for: its future owns the worker's result.
    sPrefetches.clear();
}

const engine::StaticState::Registration registration{
    "TextureLoader", engine::StaticState::Stage::Values, dropPrefetches};

// The browser build has no threads: there the decode runs when the picture is taken, which is
// still never on the first frame, since only a later level's picture is prefetched.
#ifdef __EMSCRIPTEN__
constexpr std::launch DECODE_LAUNCH = std::launch::deferred;
#else
constexpr std::launch DECODE_LAUNCH = std::launch::async;
#endif

} // namespace

std::string TextureLoader::jpgResourcePath(const std::string& path) {
    static const std::string from = "gfx";
    static const std::string to = "gfx/jpg";
    std::string out;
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
        start = at + from.size();
    }
    out += ".jpg";
    return out;
}

std::optional<std::vector<uint8_t>> TextureLoader::loadJpegBytes(const std::string& path) {
    return engine::Resources::bytes(jpgResourcePath(path));
}

void TextureLoader::prefetch(const std::string& path) {
    if (auto held = findPrefetch(path); held != sPrefetches.end()) {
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
    while (sPrefetches.size() >= MAX_PREFETCHED)
        sPrefetches.pop_front();
    Prefetch& added = sPrefetches.emplace_back();
    added.path = path;
    added.decoded = std::async(DECODE_LAUNCH, [bytes = std::move(*bytes), resource]() -> Decoded {
        Decoded out;
        out.texture = engine::Texture::fromBytesQuiet(bytes, resource, out.error);
        if (out.texture)
            out.texture->setWrap(engine::Texture::Wrap::Clamp);
        return out;
    });
}

bool TextureLoader::isPrefetched(const std::string& path) {
    return findPrefetch(path) != sPrefetches.end();
}

bool TextureLoader::isReady(const std::string& path) {
    auto held = findPrefetch(path);
    if (held == sPrefetches.end())
        return false;
    // A deferred decode (no threads) answers "deferred": it runs at the take.
    return held->decoded.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

std::shared_ptr<engine::Texture> TextureLoader::GetTextureFromGfx(const std::string& path) {
    if (auto held = findPrefetch(path); held != sPrefetches.end()) {
        Decoded decoded = held->decoded.get();
        sPrefetches.erase(held);
        if (!decoded.error.empty())
            engine::Log::warning(decoded.error);
        return decoded.texture;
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

std::shared_ptr<engine::Sprite> TextureLoader::GetSpriteFromGfx(const std::string& path) {
    auto texture = GetTextureFromGfx(path);
    if (!texture)
        return nullptr;
    return engine::Sprite::create(std::move(texture), 100.0f);
}
