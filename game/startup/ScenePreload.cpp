// Loading a scene's images, programs and faces ahead of the scene.
#include "game/startup/ScenePreload.h"

#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/io/Resources.h"
#include "engine/io/Xml.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Icons.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

#include <chrono>
#include <utility>

namespace {

// Templates instance templates; content nested deeper than this is left to the scene build.
constexpr int MAX_DEPTH = 8;

// Whether an image or sprite path names something on disk, as the loaders resolve it: a file
// without an extension may be a ".png", ".jpg" or ".jpeg".
bool imageExists(const std::string& path) {
    if (engine::Resources::exists(path))
        return true;
    for (const char* ext : {".png", ".jpg", ".jpeg"})
        if (engine::Resources::exists(path + ext))
            return true;
    return false;
}

std::string textKey(const engine::TextLayout::Settings& settings, const std::string& glyphs) {
    return "text:" + std::to_string(static_cast<int>(settings.style)) + ":" +
           std::to_string(settings.fontSize) + ":" + glyphs;
}

engine::Material warmMaterial(const char* shader, std::shared_ptr<engine::Texture> texture) {
    engine::Material material(shader);
    material.setMainTexture(std::move(texture));
    return material;
}

} // namespace

void ScenePreload::begin(const std::string& scene) {
    release();
    walk("scenes/" + scene, 0);
    // Interface quads without an image draw with the white texture.
    mWork.push_back([] { engine::Renderer::instance().prepare(engine::Material("ui")); });
    // Before the texts' items, which lay out with them.
    mWork.insert(mWork.begin(), [] { engine::FontLibrary::loadFaces(); });
    // Last, once the texts have put their glyphs in: every page they touched goes up whole,
    // so later glyphs only update a region of it.
    mWork.push_back([this] {
        for (int size : mGlyphSizes) {
            engine::FontAtlas& atlas = engine::FontLibrary::atlas(size);
            for (size_t page = 0; page < atlas.pages().size(); ++page)
                engine::Renderer::instance().prepare(
                    warmMaterial("ui", atlas.texture(static_cast<int>(page))));
        }
    });
}

void ScenePreload::queueText(const engine::XmlNode& component) {
    std::string text = component.attribute("text", "");
    if (std::optional<std::string> icon = component.attribute("icon"))
        text = engine::Icons::text(*icon);
    engine::TextLayout::Settings settings;
    if (!engine::FontLibrary::parseStyle(component.attribute("font", "regular"), settings.style))
        return;
    // As the text would draw on a root canvas of this screen (the interface's own scale).
    settings.fontSize = 28.0f;
    if (std::optional<std::string> size = component.attribute("fontSize"))
        settings.fontSize = std::strtof(size->c_str(), nullptr);
    if (!(settings.fontSize > 0.0f) || settings.fontSize > 1000.0f)
        return;
    settings.pixelsPerUnit = engine::Canvas::computeScale(
        {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())},
        {engine::Canvas::REFERENCE_WIDTH, engine::Canvas::REFERENCE_HEIGHT},
        engine::Canvas::ScreenMatchMode::Expand, 0.5f);
    settings.wrap = false;
    mGlyphSizes.insert(engine::FontAtlas::bucketFor(settings.fontSize * settings.pixelsPerUnit));
    // Counters (moves, level, gold) show digits that no scene file spells out.
    const std::string glyphs = engine::Icons::expand(text) + "0123456789";
    if (!mSeen.insert(textKey(settings, glyphs)).second)
        return;
    mWork.push_back(
        [settings, glyphs] { engine::TextLayout::layout(engine::Utf8::decode(glyphs), settings); });
}

void ScenePreload::walk(const std::string& resource, int depth) {
    if (depth > MAX_DEPTH || !mSeen.insert("file:" + resource).second ||
        !engine::Resources::exists(resource))
        return;
    const std::optional<std::string> text = engine::Resources::text(resource);
    engine::XmlDocument doc;
    if (!text || !doc.parse(*text))
        return;
    // The scene build reads the same template again; this parse is kept for it.
    if (depth > 0)
        engine::Template::exists(resource);
    std::vector<engine::XmlNode> pending{doc.root()};
    while (!pending.empty()) {
        const engine::XmlNode node = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        if (node.name() == "component") {
            const std::string type = node.attribute("type", "");
            for (const auto& [name, value] : node.attributes())
                queueField(type, name, value);
            if (type == "Text")
                queueText(node);
        } else if (node.name() == "instance") {
            if (std::optional<std::string> path = node.attribute("template"))
                walk(*path, depth + 1);
        }
        for (const engine::XmlNode& child : node.children())
            pending.push_back(child);
    }
}

void ScenePreload::queueField(const std::string& component, const std::string& field,
                              const std::string& value) {
    if (value.empty() || !mSeen.insert(component + "." + field + ":" + value).second)
        return;
    if (field == "material") {
        mWork.push_back([this, value] {
            if (!engine::Resources::exists(value))
                return;
            if (std::optional<engine::Material> material = engine::Material::load(value)) {
                mMaterials.push_back(*material);
                const size_t at = mMaterials.size() - 1;
                mWork.push_back(
                    [this, at] { engine::Renderer::instance().prepare(mMaterials[at]); });
            }
        });
    } else if (field == "sprite") {
        // A sprite renderer draws with the sprite shader, an interface image with the ui one.
        const char* shader = component == "SpriteRenderer" ? "sprite" : "ui";
        mWork.push_back([this, value, shader] {
            if (!imageExists(value))
                return;
            if (std::shared_ptr<engine::Sprite> sprite = engine::Sprite::load(value)) {
                mSprites.push_back(sprite);
                mWork.push_back([shader, texture = sprite->texture()] {
                    engine::Renderer::instance().prepare(warmMaterial(shader, texture));
                });
            }
        });
    } else if (field == "texture") {
        const char* shader = component == "RawImage" ? "ui" : "unlit/texture";
        mWork.push_back([this, value, shader] {
            if (!imageExists(value))
                return;
            if (std::shared_ptr<engine::Texture> texture = engine::Texture::load(value)) {
                mTextures.push_back(texture);
                mWork.push_back([shader, texture] {
                    engine::Renderer::instance().prepare(warmMaterial(shader, texture));
                });
            }
        });
    }
}

bool ScenePreload::step(double budgetMs) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    while (mNext < mWork.size()) {
        // Items queue further items; the running one must not move under its own feet.
        std::function<void()> item = std::move(mWork[mNext++]);
        item();
        const std::chrono::duration<double, std::milli> spent = Clock::now() - start;
        if (spent.count() >= budgetMs)
            break;
    }
    return done();
}

void ScenePreload::release() {
    mSeen.clear();
    mWork.clear();
    mNext = 0;
    mMaterials.clear();
    mSprites.clear();
    mTextures.clear();
}
