// Sprites and the sprite resource format.
#include "engine/render/Sprite.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/io/Xml.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {

// Turns a resource path into a shared sprite: a texture with a pixel rect, pivot, scale and
// border. load() asks the cache first, then treats the path either as an image, which create()
// wraps whole, or as XML, which parseDefinition() reads. Both routes end in the constructor, which
// clamps the rect that uvRect() later divides by the texture size. The cache holds weak pointers,
// so it keeps no sprite alive by itself.
std::map<std::string, std::weak_ptr<Sprite>>& cache() {
    static std::map<std::string, std::weak_ptr<Sprite>> sprites;
    return sprites;
}

// A slash after the last dot means the dot belongs to a folder, so "ui.v2/button" has no
// extension.
bool looksLikeImage(const std::string& path) {
    auto dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return false;
    std::string ext = path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// Answers null when there is nothing to draw: unreadable XML, a wrong root or no texture. A bad
// optional attribute only logs and keeps its default.
std::shared_ptr<Sprite> parseDefinition(const std::string& text, const std::string& path) {
    XmlDocument doc;
    if (!doc.parse(text)) {
        Log::warning(logLine("sprite ", path, ": cannot read (", doc.error(), ")"));
        return nullptr;
    }
    XmlNode root = doc.root();
    if (!root || root.name() != "sprite") {
        Log::warning(logLine("sprite ", path, ": no <sprite> element"));
        return nullptr;
    }
    auto texturePath = root.attribute("texture");
    if (!texturePath || texturePath->empty()) {
        Log::warning(logLine("sprite ", path, ": no texture"));
        return nullptr;
    }
    auto texture = Texture::load(*texturePath);
    if (!texture)
        return nullptr;
    auto bad = [&](const char* what, const std::string& value) {
        Log::warning(logLine("sprite ", path, ": bad ", what, " \"", value, "\", default kept"));
    };
    Rect rect{0, 0, float(texture->width()), float(texture->height())};
    if (auto r = root.attribute("rect")) {
        Vec4 v;
        if (detail::parseValue(*r, v) && v.z > 0 && v.w > 0)
            rect = {v.x, v.y, v.z, v.w};
        else
            bad("rect", *r);
    }
    float ppu = 100.0f;
    if (auto p = root.attribute("pixelsPerUnit")) {
        float v = 0;
        if (detail::parseValue(*p, v) && v > 0)
            ppu = v;
        else
            bad("pixelsPerUnit", *p);
    }
    Vec2 pivot{0.5f, 0.5f};
    if (auto p = root.attribute("pivot"); p && !detail::parseValue(*p, pivot)) {
        bad("pivot", *p);
        // Set again in case the failed parse had already written part of the value.
        pivot = {0.5f, 0.5f};
    }
    Vec4 border;
    if (auto b = root.attribute("border"); b && !detail::parseValue(*b, border)) {
        bad("border", *b);
        border = {};
    }
    return std::make_shared<Sprite>(std::move(texture), rect, pivot, ppu, border);
}

} // namespace

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit,
               Vec4 border)
    : mTexture(texture ? std::move(texture) : Texture::white()), mPivot(pivot),
      mPixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f) {
    // Keep the rect inside the texture so uvs stay in 0..1 and sizes are never negative.
    float tw = float(mTexture->width()), th = float(mTexture->height());
    // On a texture 64 wide, x = 50 with width 30 keeps x and cuts the width to 14.
    float x = std::clamp(rect.x, 0.0f, tw), y = std::clamp(rect.y, 0.0f, th);
    mRect = {x, y, std::clamp(rect.width, 0.0f, tw - x), std::clamp(rect.height, 0.0f, th - y)};
    auto nonNegative = [](float v) { return v > 0 ? v : 0.0f; };
    mBorder = {nonNegative(border.x), nonNegative(border.y), nonNegative(border.z),
               nonNegative(border.w)};
    mName = mTexture->name();
}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    if (!texture)
        texture = Texture::white();
    // The size must be read before the texture is moved away on the next line.
    Rect rect{0, 0, float(texture->width()), float(texture->height())};
    return std::make_shared<Sprite>(std::move(texture), rect, Vec2{0.5f, 0.5f}, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::load(const std::string& path) {
    auto& sprites = cache();
    // An expired entry falls through to a fresh load, which overwrites it below.
    if (auto it = sprites.find(path); it != sprites.end())
        if (auto sprite = it->second.lock())
            return sprite;
    std::shared_ptr<Sprite> sprite;
    if (!looksLikeImage(path) && Resources::exists(path)) {
        auto text = Resources::text(path);
        if (!text)
            return nullptr;
        // Text that neither starts with '<' nor contains "<sprite" is taken for image data; an
        // empty resource goes to the parser instead.
        if (text->size() > 0 && (*text)[0] != '<' && text->find("<sprite") == std::string::npos) {
            // An image stored without an extension.
            if (auto texture = Texture::load(path))
                sprite = create(std::move(texture));
        } else {
            sprite = parseDefinition(*text, path);
        }
    } else if (auto texture = Texture::load(path)) {
        sprite = create(std::move(texture));
    }
    if (!sprite)
        return nullptr;
    // Replaces the texture's name given by the constructor. Failures return before this, so they
    // are not cached and the next call tries again.
    sprite->mName = path;
    sprites[path] = sprite;
    return sprite;
}

// Sprites in use live on, but a later load of the same path makes a separate object.
void Sprite::clearCache() {
    cache().clear();
}

// Rect y counts down from the top while v counts up, hence the flip: in a texture 100 high, y = 10
// with height 30 gives v from 0.6 to 0.9.
Rect Sprite::uvRect() const {
    float tw = float(mTexture->width()), th = float(mTexture->height());
    float u0 = mRect.x / tw, u1 = (mRect.x + mRect.width) / tw;
    float vTop = 1.0f - mRect.y / th, vBottom = 1.0f - (mRect.y + mRect.height) / th;
    return {u0, vBottom, u1 - u0, vTop - vBottom};
}

// The copy shares the texture and keeps the name but is not cached; the constructor clamps the new
// rect.
std::shared_ptr<Sprite> Sprite::withRect(Rect rect) const {
    auto sprite = std::make_shared<Sprite>(mTexture, rect, mPivot, mPixelsPerUnit, mBorder);
    sprite->mName = mName;
    return sprite;
}

} // namespace engine
