// Picture images: the configuration's path names a JPEG under "gfx/jpg".
#include "game/core/TextureLoader.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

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

std::shared_ptr<engine::Texture> TextureLoader::GetTextureFromGfx(const std::string& path) {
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
