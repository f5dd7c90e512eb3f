// The built-in shaders. One vertex program serves all of them: positions through the model and
// view-projection matrices, the first uv through "_MainTex_ST" (texture scale and offset), the
// raw uv kept for second textures and for shading along u.
#include "engine/render/Shader.h"

#include "engine/core/Log.h"

#include <map>
#include <memory>

namespace engine {

namespace {

// Pairs the one vertex source with several fragment sources in a fixed table of shaders, each with
// its own property list, blend, queue and depth flags. The table is filled on the first call to
// registry(), and find(), fallback() and names() all read it from there. Nothing here compiles a
// program: a Shader keeps pointers to its source text. The stages link by name, so vUv, vRawUv and
// vColor must be spelled and typed alike in the vertex outputs and the fragment inputs.
const char* VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform vec4 _MainTex_ST;
out vec2 vUv;
out vec2 vRawUv;
out vec4 vColor;
void main() {
    vRawUv = aUv;
    vUv = aUv * _MainTex_ST.xy + _MainTex_ST.zw;
    vColor = aColor;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// A macro, so that it joins the raw string after it into one literal. The version directive has to
// open the source, so nothing may come before it, and a fragment stage has no default float
// precision, hence the precision line.
#define FRAGMENT_HEAD                                                                              \
    "#version 300 es\n"                                                                            \
    "precision mediump float;\n"                                                                   \
    "in vec2 vUv;\n"                                                                               \
    "in vec2 vRawUv;\n"                                                                            \
    "in vec4 vColor;\n"                                                                            \
    "out vec4 fragColor;\n"

// Serves "unlit/texture", "unlit/transparent" and "sprite"; those differ only in the state given
// in the table, so an edit here changes all three.
const char* UNLIT_TEXTURE = FRAGMENT_HEAD R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() { fragColor = texture(_MainTex, vUv) * _Color * vColor; }
)";

const char* UNLIT_COLOR = FRAGMENT_HEAD R"(
uniform vec4 _Color;
void main() { fragColor = _Color * vColor; }
)";

// A tile's side body: u runs from 0 at the face to 1 at the back, and the colour darkens
// towards "_ShadeColor" along it.
const char* UNLIT_DEPTH = FRAGMENT_HEAD R"(
uniform vec4 _Color;
uniform vec4 _ShadeColor;
void main() {
    vec4 back = _Color * _ShadeColor;
    fragColor = mix(_Color, back, clamp(vRawUv.x, 0.0, 1.0)) * vColor;
}
)";

// A detail texture tiles over the main one; mid grey leaves the main colour as it is.
const char* UNLIT_DETAIL = FRAGMENT_HEAD R"(
uniform sampler2D _MainTex;
uniform sampler2D _DetailTex;
uniform vec4 _DetailTex_ST;
uniform vec4 _Color;
void main() {
    vec4 detail = texture(_DetailTex, vRawUv * _DetailTex_ST.xy + _DetailTex_ST.zw);
    vec4 c = texture(_MainTex, vUv) * _Color * vColor;
    fragColor = vec4(c.rgb * detail.rgb * 2.0, c.a);
}
)";

// The mask's alpha cuts the main texture; sliding the mask's offset reveals or hides it.
const char* UNLIT_MASKED = FRAGMENT_HEAD R"(
uniform sampler2D _MainTex;
uniform sampler2D _MaskTex;
uniform vec4 _MaskTex_ST;
uniform vec4 _Color;
void main() {
    float mask = texture(_MaskTex, vRawUv * _MaskTex_ST.xy + _MaskTex_ST.zw).a;
    vec4 c = texture(_MainTex, vUv) * _Color * vColor;
    fragColor = vec4(c.rgb, c.a * mask);
}
)";

// Same arithmetic as UNLIT_TEXTURE, but the colour uniform is "_TintColor"; a "_Color" value has
// no effect on shaders built from it.
const char* TINTED = FRAGMENT_HEAD R"(
uniform sampler2D _MainTex;
uniform vec4 _TintColor;
void main() { fragColor = texture(_MainTex, vUv) * _TintColor * vColor; }
)";

// A heat-haze wobble whose strength is "_DistortionIntensity".
const char* DISTORTION = FRAGMENT_HEAD R"(
uniform sampler2D _MainTex;
uniform vec4 _TintColor;
uniform float _DistortionIntensity;
uniform float _Time;
void main() {
    vec2 wobble = vec2(sin(vRawUv.y * 23.0 + _Time * 3.1), cos(vRawUv.x * 19.0 + _Time * 2.3));
    vec4 c = texture(_MainTex, vUv + wobble * _DistortionIntensity * 0.05);
    fragColor = c * _TintColor * vColor;
}
)";

// Interface quads: texture times vertex colour, nothing else.
const char* UI = FRAGMENT_HEAD R"(
uniform sampler2D _MainTex;
void main() { fragColor = texture(_MainTex, vUv) * vColor; }
)";

using P = Shader::Property;
using T = Shader::PropertyType;
using B = Shader::Blend;

// These hold std::string names and are constructed during static initialisation, so registry(),
// which copies them, must first run after that and not from another source file's static
// initialiser.
const P MAIN_TEX{"_MainTex", T::Texture, {1, 1, 1, 1}};
const P COLOR{"_Color", T::Color, {1, 1, 1, 1}};
const P TINT{"_TintColor", T::Color, {1, 1, 1, 1}};

// The lambda runs once, on the first call. std::less<> lets find() look up a string_view without
// building a string, and the unique_ptr keeps each Shader at a fixed address.
std::map<std::string, std::unique_ptr<Shader>, std::less<>>& registry() {
    static std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders = [] {
        std::map<std::string, std::unique_ptr<Shader>, std::less<>> s;
        // Names must be unique: a second add with the same name would replace the first shader and
        // destroy it.
        auto add = [&](const char* name, const char* fragment, std::vector<P> props, B blend,
                       int queue, bool depthWrite, bool depthTest, bool animated = false) {
            s[name] = std::make_unique<Shader>(name, VERTEX, fragment, std::move(props), blend,
                                               queue, depthWrite, depthTest, animated);
        };
        // Each Q entry below leaves depth writing off, since a see-through surface that wrote
        // depth would hide what is drawn behind it later.
        const int O = Shader::OPAQUE_QUEUE, Q = Shader::TRANSPARENT_QUEUE;
        add("unlit/texture", UNLIT_TEXTURE, {MAIN_TEX, COLOR}, B::Opaque, O, true, true);
        add("unlit/transparent", UNLIT_TEXTURE, {MAIN_TEX, COLOR}, B::Alpha, Q, false, true);
        add("unlit/color", UNLIT_COLOR, {COLOR}, B::Opaque, O, true, true);
        // With a white "_Color" the default shade gives 1 at u = 0, 0.675 at u = 0.5 and 0.35 at u
        // = 1.
        add("unlit/depth", UNLIT_DEPTH,
            {COLOR, {"_ShadeColor", T::Color, {0.35f, 0.35f, 0.35f, 1}}}, B::Opaque, O, true, true);
        add("unlit/texture_detail", UNLIT_DETAIL,
            {MAIN_TEX, {"_DetailTex", T::Texture, {0.5f, 0.5f, 0.5f, 1}}, COLOR}, B::Opaque, O,
            true, true);
        add("unlit/masked", UNLIT_MASKED, {MAIN_TEX, {"_MaskTex", T::Texture, {1, 1, 1, 1}}, COLOR},
            B::Alpha, Q, false, true);
        add("sprite", UNLIT_TEXTURE, {MAIN_TEX, COLOR}, B::Alpha, Q, false, true);
        // Without a depth test, interface quads cover whatever depth the cameras left, and draw
        // order alone decides which is on top.
        add("ui", UI, {MAIN_TEX}, B::Alpha, Q, false, false);
        add("particles/additive", TINTED, {MAIN_TEX, TINT}, B::Additive, Q, false, true);
        add("particles/alpha", TINTED, {MAIN_TEX, TINT}, B::Alpha, Q, false, true);
        // The default intensity of 0 multiplies the wobble away, leaving a plain tinted texture.
        // The last argument marks the shader as animated, because it reads "_Time".
        add("fx/distortion", DISTORTION,
            {MAIN_TEX, TINT, {"_DistortionIntensity", T::Float, {0, 0, 0, 0}}}, B::Alpha, Q, false,
            true, true);
        return s;
    }();
    return shaders;
}

} // namespace

// The source pointers are stored, not copied, so the text must outlive the shader; string literals
// do.
Shader::Shader(std::string name, const char* vertex, const char* fragment,
               std::vector<Property> properties, Blend blend, int queue, bool depthWrite,
               bool depthTest, bool animated)
    : mName(std::move(name)), mVertex(vertex), mFragment(fragment),
      mProperties(std::move(properties)), mBlend(blend), mQueue(queue), mDepthWrite(depthWrite),
      mDepthTest(depthTest), mAnimated(animated) {}

// The match is exact, case included, and null means unknown. The registry keeps ownership of the
// result.
const Shader* Shader::find(std::string_view name) {
    auto& shaders = registry();
    auto it = shaders.find(name);
    return it == shaders.end() ? nullptr : it->second.get();
}

// Dereferences without a check, so "unlit/texture" must stay in the table.
const Shader& Shader::fallback() {
    return *find("unlit/texture");
}

// Follows the map's order, sorted by name, not the order of the add calls.
std::vector<std::string> Shader::names() {
    std::vector<std::string> out;
    for (auto& [name, shader] : registry())
        out.push_back(name);
    return out;
}

// A linear scan, enough for lists of at most three entries. Uniforms that no list declares, such
// as "_MainTex_ST" or "_Time", answer null.
const Shader::Property* Shader::property(std::string_view name) const {
    for (const auto& p : mProperties)
        if (p.name == name)
            return &p;
    return nullptr;
}

} // namespace engine
