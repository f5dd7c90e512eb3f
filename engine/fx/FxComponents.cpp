// Registers this module's component types. Particle settings are attributes of the component
// element; ranges are "v" or "min..max", gradients "t:#rrggbbaa;...", curves "t:v;...", bursts
// "t:count;t:min..max" (docs/animation.md).
#include "engine/anim/ValueParser.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineComponents.h"
#include "engine/fx/ParticleSystem.h"

#include <string>

namespace engine {
namespace {

using Settings = ParticleSimulation::Settings;
using Builder = ComponentRegistry::Builder<ParticleSystem>;

// Binds the attribute names of a particle system element to parsers that write into the component
// or its settings. registerFxComponents makes one builder; the setting overloads, chosen by the
// type of the member pointer, add a lambda to it that applies an attribute's text to a given
// ParticleSystem. A parser answers false for text it cannot use. parseInto and parseBursts fill a
// local value first, so their target keeps its old content on failure.
template <class V> bool parseInto(std::string_view text, V& out) {
    V value{};
    if (!detail::parseValue(text, value))
        return false;
    out = value;
    return true;
}

void setting(Builder& b, const char* name, float Settings::*member) {
    // The member pointer is captured by value, so the lambda does not depend on this call's
    // arguments staying alive.
    b.custom(name, [member](ParticleSystem& p, std::string_view text) {
        return ValueParser::parseFloat(text, p.settings().*member);
    });
}

void setting(Builder& b, const char* name, bool Settings::*member) {
    b.custom(name, [member](ParticleSystem& p, std::string_view text) {
        return ValueParser::parseBool(text, p.settings().*member);
    });
}

void setting(Builder& b, const char* name, Vec3 Settings::*member) {
    b.custom(name, [member](ParticleSystem& p, std::string_view text) {
        // Goes through parseInto, so a vector that fails to parse partway leaves the setting as it
        // was.
        return parseInto(text, p.settings().*member);
    });
}

void setting(Builder& b, const char* name, ParticleSimulation::Range Settings::*member) {
    b.custom(name, [member](ParticleSystem& p, std::string_view text) {
        return (p.settings().*member).parse(text);
    });
}

// Reads a list such as "0:10;0.5:5..8" into two bursts, at 0 and at 0.5. One bad piece refuses the
// whole list. Blank text is valid and gives an empty list, which clears earlier bursts.
bool parseBursts(std::string_view text, std::vector<ParticleSimulation::Burst>& out) {
    std::vector<ParticleSimulation::Burst> bursts;
    text = ValueParser::trim(text);
    while (!text.empty()) {
        const size_t semi = text.find(';');
        const std::string_view piece = ValueParser::trim(text.substr(0, semi));
        // Without a further semicolon the rest becomes empty, which ends the loop after this
        // piece.
        text = semi == std::string_view::npos ? std::string_view{} : text.substr(semi + 1);
        // Lets a trailing or doubled semicolon pass.
        if (piece.empty())
            continue;
        const size_t colon = piece.find(':');
        ParticleSimulation::Burst burst;
        // The missing colon must be tested first: npos + 1 wraps to 0, so the count would
        // otherwise be read from the whole piece. Both ends of the count are checked because it
        // may be a range.
        if (colon == std::string_view::npos ||
            !ValueParser::parseFloat(piece.substr(0, colon), burst.time) || burst.time < 0 ||
            !burst.count.parse(piece.substr(colon + 1)) || burst.count.min < 0 ||
            burst.count.max < 0)
            return false;
        bursts.push_back(burst);
    }
    // Replaces the list instead of adding to it, so parsing the same attribute again does not
    // double the bursts.
    out = std::move(bursts);
    return true;
}

} // namespace

void registerFxComponents() {
    using Shape = ParticleSimulation::Shape;
    using Space = ParticleSimulation::Space;
    auto b = ComponentRegistry::add<ParticleSystem>("ParticleSystem");
    // These attributes belong to the component itself, not to its simulation settings. The two
    // sorting attributes go through setters, the others name members directly.
    b.field("playOnAwake", &ParticleSystem::mPlayOnAwake)
        .field("unscaledTime", &ParticleSystem::mUnscaledTime)
        .field("texture", &ParticleSystem::mTexturePath) // the material is made in onCreate
        .field("sortingOrder", &ParticleSystem::setSortingOrder)
        .field("sortingLayer", &ParticleSystem::setSortingLayer)
        .enumField("blend", &ParticleSystem::mBlend,
                   {{"alpha", ParticleSystem::Blend::Alpha},
                    {"additive", ParticleSystem::Blend::Additive}})
        .enumField("stopAction", &ParticleSystem::mStopAction,
                   {{"none", ParticleSystem::StopAction::None},
                    {"disable", ParticleSystem::StopAction::Disable},
                    {"destroy", ParticleSystem::StopAction::Destroy}});
    // From here on the attributes fill the simulation settings; b is passed by reference, so each
    // call extends the same registration.
    setting(b, "duration", &Settings::duration);
    setting(b, "looping", &Settings::looping);
    setting(b, "prewarm", &Settings::prewarm);
    setting(b, "startLifetime", &Settings::startLifetime);
    setting(b, "startSpeed", &Settings::startSpeed);
    setting(b, "startSize", &Settings::startSize);
    setting(b, "startRotation", &Settings::startRotation);
    b.custom("startColor", [](ParticleSystem& p, std::string_view text) {
        return p.settings().startColor.parse(text);
    });
    setting(b, "rateOverTime", &Settings::rateOverTime);
    b.custom("bursts", [](ParticleSystem& p, std::string_view text) {
        return parseBursts(text, p.settings().bursts);
    });
    b.custom("shape", [](ParticleSystem& p, std::string_view text) {
        static constexpr std::pair<std::string_view, Shape> SHAPES[] = {
            {"point", Shape::Point}, {"sphere", Shape::Sphere}, {"circle", Shape::Circle},
            {"cone", Shape::Cone},   {"box", Shape::Box},       {"edge", Shape::Edge}};
        // Names must match exactly, including case and spaces: "Sphere" is refused and the shape
        // stays as it was.
        for (const auto& [name, shape] : SHAPES)
            if (text == name) {
                p.settings().shape = shape;
                return true;
            }
        return false;
    });
    setting(b, "shapeRadius", &Settings::shapeRadius);
    setting(b, "shapeAngle", &Settings::shapeAngle);
    setting(b, "shapeBox", &Settings::shapeBox);
    setting(b, "shapeRotation", &Settings::shapeRotation);
    setting(b, "randomDirection", &Settings::randomDirection);
    setting(b, "velocity", &Settings::velocity);
    setting(b, "gravity", &Settings::gravity);
    setting(b, "drag", &Settings::drag);
    b.custom("colorOverLifetime", [](ParticleSystem& p, std::string_view text) {
        return p.settings().colorOverLifetime.parse(text);
    });
    b.custom("sizeOverLifetime", [](ParticleSystem& p, std::string_view text) {
        return p.settings().sizeOverLifetime.parse(text);
    });
    setting(b, "rotationOverLifetime", &Settings::rotationOverLifetime);
    b.custom("space", [](ParticleSystem& p, std::string_view text) {
        // As with shapes, an unknown word is refused and leaves the current space in place.
        if (text == "local")
            p.settings().space = Space::Local;
        else if (text == "world")
            p.settings().space = Space::World;
        else
            return false;
        return true;
    });
    b.custom("maxParticles", [](ParticleSystem& p, std::string_view text) {
        int n = 0;
        if (!ValueParser::parseInt(text, n) || n < 0)
            return false;
        // A negative count is refused, but one above the limit is lowered to it and still
        // accepted. Zero is allowed.
        p.settings().maxParticles = std::min(n, ParticleSimulation::MAX_PARTICLES_LIMIT);
        return true;
    });
}

} // namespace engine
