// Material values with copy on write, their content hash for batching, and the material
// resource format.
#include "engine/render/Material.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/io/Xml.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace engine {

namespace {

// Gives texture() something that outlives the call to return by reference when the property has no
// stored value.
const std::shared_ptr<Texture>& noTexture() {
    static const std::shared_ptr<Texture> none;
    return none;
}

// Folds the bytes into h one at a time, xor before multiply, so the result depends on their order.
// Chaining calls, each fed the previous result, hashes several fields as one sequence.
uint64_t mix(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}
// Hashes the object representation of v, so it suits only types without padding bytes, whose
// contents would be unspecified and could make equal values hash differently.
template <class T> uint64_t mixValue(uint64_t h, const T& v) {
    return mix(h, &v, sizeof v);
}

// Matches are exact and case-sensitive. An empty result lets parse() log the text and leave the
// blend the shader already set.
std::optional<Shader::Blend> parseBlend(std::string_view text) {
    if (text == "opaque" || text == "off")
        return Shader::Blend::Opaque;
    if (text == "alpha")
        return Shader::Blend::Alpha;
    if (text == "premultiplied")
        return Shader::Blend::Premultiplied;
    if (text == "additive")
        return Shader::Blend::Additive;
    if (text == "multiply")
        return Shader::Blend::Multiply;
    return std::nullopt;
}

std::optional<Shader::Cull> parseCull(std::string_view text) {
    if (text == "off" || text == "none")
        return Shader::Cull::Off;
    if (text == "back")
        return Shader::Cull::Back;
    if (text == "front")
        return Shader::Cull::Front;
    return std::nullopt;
}

} // namespace

Material::Material() : Material("unlit/texture") {}

// Starts from an empty Data whose shader is still null. setShader() fills it in before anyone can
// read it, and the accessors rely on that because they dereference the shader unchecked.
Material::Material(std::string_view shaderName) : mData(std::make_shared<Data>()) {
    setShader(shaderName);
}

// Maps a resource path to the parse that load() shares. The weak pointers don't count towards
// use_count(), which is why edit() needs the separate resource flag.
std::map<std::string, std::weak_ptr<Material::Data>>& Material::resources() {
    static std::map<std::string, std::weak_ptr<Data>> materials;
    return materials;
}

// Every change to a material goes through here. The reference is good for writing only until the
// next copy or edit, so setters fetch it afresh, and pointers from find() must not be kept across
// the call.
Material::Data& Material::edit() {
    // A sole owner may normally write in place, but not to a loaded resource: load() can still
    // reach that data through its weak pointer and would hand the change to the next caller. The
    // private copy drops the flag, so later edits to it happen in place.
    if (mData.use_count() > 1 || mData->resource) {
        mData = std::make_shared<Data>(*mData);
        mData->resource = false;
    }
    // The copy also took over the cached hash, so it is invalidated on both paths before the
    // caller writes.
    mData->hashValid = false;
    return *mData;
}

void Material::setShader(std::string_view name) {
    const Shader* shader = Shader::find(name);
    if (!shader) {
        Log::warning(logLine("material: unknown shader \"", name, "\", using unlit/texture"));
        shader = &Shader::fallback();
    }
    // Overwrites any queue, blend and depth values set earlier, so overrides must come after the
    // shader. Cull mode and stored property values are left as they were.
    Data& d = edit();
    d.shader = shader;
    d.queue = shader->queue();
    d.blend = shader->blend();
    d.depthWrite = shader->depthWrite();
    d.depthTest = shader->depthTest();
}

void Material::setName(std::string name) {
    edit().name = std::move(name);
}

// Finds or creates the stored value while keeping the list sorted by name. With "_Color" and
// "_MainTex" stored, "_Glow" is inserted between them. Two materials given the same properties in
// a different order therefore hold identical lists, which sameContent() and contentHash() depend
// on. The returned reference is invalidated by the next insertion or erasure.
Material::Value& Material::slot(std::string_view property, Shader::PropertyType type) {
    Data& d = edit();
    auto it = std::lower_bound(d.values.begin(), d.values.end(), property,
                               [](const Value& v, std::string_view n) { return v.name < n; });
    if (it == d.values.end() || it->name != property) {
        Value v;
        v.name = std::string(property);
        v.type = type;
        it = d.values.insert(it, std::move(v));
    }
    // An existing entry may have been stored as another type. Only the type changes here; the
    // fields the caller doesn't write keep their old contents.
    it->type = type;
    return *it;
}

const Material::Value* Material::find(std::string_view property) const {
    const auto& values = mData->values;
    auto it = std::lower_bound(values.begin(), values.end(), property,
                               [](const Value& v, std::string_view n) { return v.name < n; });
    // The search stops at the first name not less than the one asked for, which can be a different
    // property, so the name still has to be compared.
    return it != values.end() && it->name == property ? &*it : nullptr;
}

// The shader is asked too because a property set to its default has no stored entry.
bool Material::hasProperty(std::string_view property) const {
    return find(property) != nullptr || mData->shader->property(property) != nullptr;
}

void Material::setTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    // Leaving early when the same texture object is already stored avoids edit(), so copies go on
    // sharing data and the cached hash stays valid. Passing null to a stored property clears the
    // texture but keeps the entry with its scale and offset.
    if (const Value* v = find(property); v && v->texture == texture)
        return;
    slot(property, Shader::PropertyType::Texture).texture = std::move(texture);
}

const std::shared_ptr<Texture>& Material::texture(std::string_view property) const {
    const Value* v = find(property);
    return v ? v->texture : noTexture();
}

// Scale occupies x and y of scaleOffset and offset z and w, so either can be set without
// disturbing the other. On a new entry, scale (2, 2) followed by offset (0.5, 0) gives (2, 2, 0.5,
// 0). The entry is created even if no texture has been set yet.
void Material::setTextureScale(std::string_view property, Vec2 scale) {
    Value& v = slot(property, Shader::PropertyType::Texture);
    v.scaleOffset.x = scale.x;
    v.scaleOffset.y = scale.y;
}

void Material::setTextureOffset(std::string_view property, Vec2 offset) {
    Value& v = slot(property, Shader::PropertyType::Texture);
    v.scaleOffset.z = offset.x;
    v.scaleOffset.w = offset.y;
}

Vec2 Material::textureScale(std::string_view property) const {
    const Value* v = find(property);
    return v ? Vec2{v->scaleOffset.x, v->scaleOffset.y} : Vec2{1, 1};
}

Vec2 Material::textureOffset(std::string_view property) const {
    const Value* v = find(property);
    return v ? Vec2{v->scaleOffset.z, v->scaleOffset.w} : Vec2{0, 0};
}

// A true result means the setter is finished; false means it must store the value itself.
// Properties unknown to the shader have no default to compare with and so are stored. If a colour
// defaults to white, setting red stores an entry and setting white again removes it.
bool Material::storeDefault(std::string_view property, Vec4 value) {
    const Shader::Property* p = mData->shader->property(property);
    if (!p || p->type == Shader::PropertyType::Texture || !(p->defaultValue == value))
        return false;
    // A value equal to the shader's default is not stored, so a material set back to its
    // default is the same content as one never changed, and the two still batch.
    if (find(property)) {
        // edit() is called only when there is an entry to remove, so setting a default on an
        // untouched material doesn't detach it from its copies.
        Data& d = edit();
        d.values.erase(std::remove_if(d.values.begin(), d.values.end(),
                                      [&](const Value& v) { return v.name == property; }),
                       d.values.end());
    }
    return true;
}

void Material::setColor(std::string_view property, Color color) {
    Vec4 value{color.r, color.g, color.b, color.a};
    // The type is compared as well as the numbers, because it counts in equality and in the hash:
    // the same four numbers stored as a vector must be stored again as a colour.
    if (const Value* v = find(property);
        v && v->type == Shader::PropertyType::Color && v->value == value)
        return;
    if (storeDefault(property, value))
        return;
    slot(property, Shader::PropertyType::Color).value = value;
}

Color Material::color(std::string_view property) const {
    if (const Value* v = find(property))
        return {v->value.x, v->value.y, v->value.z, v->value.w};
    if (const Shader::Property* p = mData->shader->property(property))
        return {p->defaultValue.x, p->defaultValue.y, p->defaultValue.z, p->defaultValue.w};
    return Color::white();
}

void Material::setFloat(std::string_view property, float value) {
    if (const Value* v = find(property);
        v && v->type == Shader::PropertyType::Float && v->value.x == value)
        return;
    // A float is widened to (value, 0, 0, 0) both here and when stored, so the default test
    // compares all four components in that form.
    if (storeDefault(property, {value, 0, 0, 0}))
        return;
    slot(property, Shader::PropertyType::Float).value = {value, 0, 0, 0};
}

float Material::getFloat(std::string_view property) const {
    if (const Value* v = find(property))
        return v->value.x;
    if (const Shader::Property* p = mData->shader->property(property))
        return p->defaultValue.x;
    return 0.0f;
}

void Material::setVector(std::string_view property, Vec4 value) {
    if (storeDefault(property, value))
        return;
    slot(property, Shader::PropertyType::Vector).value = value;
}

Vec4 Material::vector(std::string_view property) const {
    if (const Value* v = find(property))
        return v->value;
    if (const Shader::Property* p = mData->shader->property(property))
        return p->defaultValue;
    return {};
}

void Material::setRenderQueue(int queue) {
    edit().queue = queue;
}
void Material::setBlend(Shader::Blend blend) {
    edit().blend = blend;
}
void Material::setDepthWrite(bool enabled) {
    edit().depthWrite = enabled;
}
void Material::setDepthTest(bool enabled) {
    edit().depthTest = enabled;
}
void Material::setCull(Shader::Cull cull) {
    edit().cull = cull;
}

// Compares by value once the shared-data shortcut fails. The name is left out, so materials loaded
// from different paths can still match. Shaders and textures are compared by address.
bool Material::sameContent(const Material& other) const {
    if (mData == other.mData)
        return true;
    const Data& a = *mData;
    const Data& b = *other.mData;
    return a.shader == b.shader && a.queue == b.queue && a.blend == b.blend &&
           a.depthWrite == b.depthWrite && a.depthTest == b.depthTest && a.cull == b.cull &&
           a.values == b.values;
}

// Computed on first request and kept until edit() clears it. Different contents can share a hash,
// so a match needs sameContent() to confirm it.
uint64_t Material::contentHash() const {
    const Data& d = *mData;
    if (!d.hashValid) {
        uint64_t h = 14695981039346656037ull;
        // The address is hashed, as it is for textures below, so the result has meaning only
        // within the running process and must not be saved.
        h = mixValue(h, d.shader);
        h = mixValue(h, d.queue);
        h = mixValue(h, d.blend);
        h = mixValue(h, d.cull);
        // Packs both flags into one byte with distinct results: write off and test on gives 1,
        // both on gives 3.
        h = mixValue(h, static_cast<unsigned char>(d.depthWrite * 2 + d.depthTest));
        for (const Value& v : d.values) {
            h = mix(h, v.name.data(), v.name.size());
            h = mixValue(h, v.type);
            h = mixValue(h, v.value);
            h = mixValue(h, v.texture.get());
            h = mixValue(h, v.scaleOffset);
        }
        d.hash = h;
        d.hashValid = true;
    }
    return d.hash;
}

// Unreadable XML or a wrong root element gives no material. Past those two checks, a bad value is
// only logged and the setting keeps what it had.
std::optional<Material> Material::parse(std::string_view xml, std::string_view source) {
    XmlDocument doc;
    if (!doc.parse(xml)) {
        Log::warning(logLine("material ", source, ": cannot read (", doc.error(), ")"));
        return std::nullopt;
    }
    XmlNode root = doc.root();
    if (!root || root.name() != "material") {
        Log::warning(logLine("material ", source, ": no <material> element"));
        return std::nullopt;
    }
    auto bad = [&](std::string_view what, std::string_view value) {
        Log::warning(logLine("material ", source, ": bad ", what, " \"", value, "\", skipped"));
    };
    // The shader goes first because setting it resets the queue, blend and depth state that the
    // attributes below override.
    Material m(root.attribute("shader", "unlit/texture"));
    m.setName(std::string(source));
    if (auto q = root.attribute("queue")) {
        int queue = 0;
        // The queue is given as one of two names or as a number.
        if (*q == "opaque")
            m.setRenderQueue(Shader::OPAQUE_QUEUE);
        else if (*q == "transparent")
            m.setRenderQueue(Shader::TRANSPARENT_QUEUE);
        else if (detail::parseValue(*q, queue))
            m.setRenderQueue(queue);
        else
            bad("queue", *q);
    }
    if (auto b = root.attribute("blend")) {
        if (auto blend = parseBlend(*b))
            m.setBlend(*blend);
        else
            bad("blend", *b);
    }
    if (auto c = root.attribute("cull")) {
        if (auto cull = parseCull(*c))
            m.setCull(*cull);
        else
            bad("cull", *c);
    }
    for (const char* flag : {"depthWrite", "depthTest"}) {
        // A missing flag leaves the shader's own depth setting in place.
        if (auto text = root.attribute(flag)) {
            bool value = true;
            if (!detail::parseValue(*text, value))
                bad(flag, *text);
            else if (std::strcmp(flag, "depthWrite") == 0)
                m.setDepthWrite(value);
            else
                m.setDepthTest(value);
        }
    }
    // Elements are applied in document order through the public setters, so when two set the same
    // field of one property, the later one wins.
    for (const XmlNode& node : root.children()) {
        std::string name = node.attribute("name", "");
        if (name.empty()) {
            bad(std::string(node.name()) + " name", "");
            continue;
        }
        std::string value = node.attribute("value", "");
        if (node.name() == "texture") {
            if (auto path = node.attribute("path")) {
                if (auto texture = Texture::load(*path)) {
                    // Wrap and filter are set on the texture object, not stored in the material,
                    // so everything holding that texture sees them and they play no part in the
                    // material's hash.
                    if (auto wrap = node.attribute("wrap")) {
                        if (*wrap == "repeat")
                            texture->setWrap(Texture::Wrap::Repeat);
                        else if (*wrap == "clamp")
                            texture->setWrap(Texture::Wrap::Clamp);
                        else
                            bad("wrap", *wrap);
                    }
                    if (auto filter = node.attribute("filter")) {
                        if (*filter == "point")
                            texture->setFilter(Texture::Filter::Point);
                        else if (*filter == "bilinear")
                            texture->setFilter(Texture::Filter::Bilinear);
                        else if (*filter == "trilinear")
                            texture->setFilter(Texture::Filter::Trilinear);
                        else
                            bad("filter", *filter);
                    }
                    m.setTexture(name, std::move(texture));
                }
            }
            // Scale and offset are applied even if the path is missing or the texture didn't load.
            Vec2 v;
            if (auto s = node.attribute("scale")) {
                if (detail::parseValue(*s, v))
                    m.setTextureScale(name, v);
                else
                    bad("scale", *s);
            }
            if (auto o = node.attribute("offset")) {
                if (detail::parseValue(*o, v))
                    m.setTextureOffset(name, v);
                else
                    bad("offset", *o);
            }
        } else if (node.name() == "color") {
            Color c;
            if (detail::parseValue(value, c))
                m.setColor(name, c);
            else
                bad("color", value);
        } else if (node.name() == "float") {
            float f = 0;
            if (detail::parseValue(value, f))
                m.setFloat(name, f);
            else
                bad("float", value);
        } else if (node.name() == "vector") {
            Vec4 v;
            if (detail::parseValue(value, v))
                m.setVector(name, v);
            else
                bad("vector", value);
        } else {
            bad("element", node.name());
        }
    }
    return m;
}

std::optional<Material> Material::load(const std::string& path) {
    // Weak, like the texture cache: a parse kept here for good would keep its textures (their
    // GPU copies too) long after the last scene that showed them.
    auto& materials = resources();
    if (auto it = materials.find(path); it != materials.end()) {
        // Locking both tests for and takes ownership of a live parse. An expired entry falls
        // through to a new parse, which replaces it under the same path.
        if (std::shared_ptr<Data> data = it->second.lock())
            return Material(std::move(data));
    }
    if (!Resources::exists(path)) {
        Log::warning(logLine("material ", path, ": not found"));
        return std::nullopt;
    }
    auto text = Resources::text(path);
    if (!text)
        return std::nullopt;
    auto material = parse(*text, path);
    // Failures aren't remembered, so each load of a broken file parses and logs it again.
    if (material) {
        // Written directly rather than through edit(), since the data being marked must be the
        // very object the map points to and the caller receives.
        material->mData->resource = true;
        materials[path] = material->mData;
    }
    return material;
}

// Materials already handed out keep their data, and still copy it before a change. The next load
// of a path parses afresh and no longer shares data with them.
void Material::clearCache() {
    resources().clear();
}

} // namespace engine
