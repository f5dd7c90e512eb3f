// How a surface is drawn: a shader and named properties ("_MainTex", "_Color", "_TintColor",
// "_DistortionIntensity"...), texture scale and offset, render queue and blending. A Material is
// a value: copies share their data until one of them changes (copy on write), so handing every
// tile its own copy costs nothing until a tile is faded. Equal content batches together, even
// across copies. Material resources are XML files under "mat/" (format in docs/rendering.md).
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Shader.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;

class Material {
  public:
    // "unlit/texture" with no properties set.
    Material();
    explicit Material(std::string_view shaderName);

    // A material resource ("mat/background_white"), parsed once and shared while any copy of
    // that parse is alive (its textures with it: a scene's materials go when the scene does).
    // None (logged) when it is missing or not a material; a bad value inside is logged and
    // skipped.
    static std::optional<Material> load(const std::string& path);
    static void clearCache();
    // Parses material XML text; `source` names it in log lines.
    static std::optional<Material> parse(std::string_view xml, std::string_view source);

    const Shader& shader() const { return *mData->shader; }
    const std::string& shaderName() const { return mData->shader->name(); }
    // Unknown names fall back to "unlit/texture" (logged). Resets queue, blend and depth
    // settings to the shader's.
    void setShader(std::string_view name);
    const std::string& name() const { return mData->name; }
    void setName(std::string name);

    // Textures; "_MainTex" is the main one. A missing texture draws as the shader's default.
    void setTexture(std::string_view property, std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& texture(std::string_view property) const;
    const std::shared_ptr<Texture>& mainTexture() const { return texture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture> texture) {
        setTexture("_MainTex", std::move(texture));
    }
    void setTextureScale(std::string_view property, Vec2 scale);
    void setTextureOffset(std::string_view property, Vec2 offset);
    Vec2 textureScale(std::string_view property) const;
    Vec2 textureOffset(std::string_view property) const;
    Vec2 mainTextureScale() const { return textureScale("_MainTex"); }
    Vec2 mainTextureOffset() const { return textureOffset("_MainTex"); }
    void setMainTextureScale(Vec2 s) { setTextureScale("_MainTex", s); }
    void setMainTextureOffset(Vec2 o) { setTextureOffset("_MainTex", o); }

    // Colours, floats and vectors. Reading a property never set answers the shader's default,
    // or white / 0 / zero when the shader does not know it either.
    void setColor(std::string_view property, Color color);
    Color color(std::string_view property) const;
    // The main colour, "_Color".
    Color color() const { return color("_Color"); }
    void setColor(Color color) { setColor("_Color", color); }
    void setFloat(std::string_view property, float value);
    float getFloat(std::string_view property) const;
    void setVector(std::string_view property, Vec4 value);
    Vec4 vector(std::string_view property) const;
    // Set on this material or known to its shader.
    bool hasProperty(std::string_view property) const;

    int renderQueue() const { return mData->queue; }
    void setRenderQueue(int queue);
    bool transparent() const { return mData->queue >= Shader::TRANSPARENT_QUEUE; }
    Shader::Blend blend() const { return mData->blend; }
    void setBlend(Shader::Blend blend);
    bool depthWrite() const { return mData->depthWrite; }
    void setDepthWrite(bool enabled);
    bool depthTest() const { return mData->depthTest; }
    void setDepthTest(bool enabled);
    Shader::Cull cull() const { return mData->cull; }
    void setCull(Shader::Cull cull);

    // Same shader, state and property values (textures by identity): draws identically.
    bool sameContent(const Material& other) const;
    // A hash of the content; equal content, equal hash.
    uint64_t contentHash() const;
    // True when both copies still share one set of data.
    bool sharesDataWith(const Material& other) const { return mData == other.mData; }

    // For the render device: the stored value of a property, or nullptr.
    struct Value {
        std::string name;
        Shader::PropertyType type = Shader::PropertyType::Float;
        Vec4 value;                       // colours and vectors; x for floats
        std::shared_ptr<Texture> texture; // textures
        Vec4 scaleOffset{1, 1, 0, 0};     // textures
        bool operator==(const Value& other) const {
            return name == other.name && type == other.type && value == other.value &&
                   texture == other.texture && scaleOffset == other.scaleOffset;
        }
    };
    const Value* find(std::string_view property) const;
    const std::vector<Value>& values() const { return mData->values; }

  private:
    struct Data {
        const Shader* shader = nullptr;
        std::string name;
        std::vector<Value> values;
        int queue = Shader::OPAQUE_QUEUE;
        Shader::Blend blend = Shader::Blend::Opaque;
        bool depthWrite = true;
        bool depthTest = true;
        Shader::Cull cull = Shader::Cull::Off;
        mutable uint64_t hash = 0;
        mutable bool hashValid = false;
        // The parse load() shares: never changed in place, even by its last holder.
        bool resource = false;
    };
    explicit Material(std::shared_ptr<Data> data) : mData(std::move(data)) {}
    static std::map<std::string, std::weak_ptr<Data>>& resources();
    Data& edit();
    // True when `value` is the shader's default for the property (then nothing is stored).
    bool storeDefault(std::string_view property, Vec4 value);
    Value& slot(std::string_view property, Shader::PropertyType type);

    std::shared_ptr<Data> mData;
};

} // namespace engine
