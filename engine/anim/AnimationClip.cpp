// Clip loading and sampling. Content mistakes cost only the track or key they are in: the rest
// of the clip still plays, and the log says what was dropped.
#include "engine/anim/AnimationClip.h"

#include "engine/anim/ValueParser.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/io/Xml.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Turns clip XML into tracks of time-sorted keys and a list of events, and computes a track's
// values at a given time. Loading goes through a cache keyed by resource path, which hands every
// caller the same read-only clip. Parsing settles what sampling relies on: a stored track has at
// least one key, its keys are in time order, and each key holds as many values as the track has
// components. Sampling clamps outside the keys and otherwise blends the two keys around the time.
std::map<std::string, std::shared_ptr<const AnimationClip>>& cache() {
    static std::map<std::string, std::shared_ptr<const AnimationClip>> c;
    return c;
}

// An unknown word leaves out untouched, so the caller keeps the default it put there: linear or
// constant for a track, the track's own mode for a key.
bool parseInterpolation(std::string_view text, AnimationClip::Interpolation& out) {
    if (text == "linear")
        out = AnimationClip::Interpolation::Linear;
    else if (text == "constant" || text == "step")
        out = AnimationClip::Interpolation::Constant;
    else if (text == "smooth")
        out = AnimationClip::Interpolation::Smooth;
    else
        return false;
    return true;
}

// Slope at key i for smooth segments: flat at the ends (so a two-key smooth track eases in and
// out), through the neighbours in between so a chain of keys has no kinks.
float tangent(const std::vector<AnimationClip::Keyframe>& keys, size_t i, int c) {
    // A lone key also ends here, since it has no neighbour on either side.
    if (i == 0 || i + 1 >= keys.size())
        return 0.0f;
    const float dt = keys[i + 1].time - keys[i - 1].time;
    // Keys may share a time, and three at the same moment would divide by zero. Otherwise keys at
    // 0, 1 and 3 with values 0, 2 and 6 give the middle one a slope of 6 / 3 = 2 per unit of time.
    if (dt <= 1e-6f)
        return 0.0f;
    return (keys[i + 1].value[c] - keys[i - 1].value[c]) / dt;
}

} // namespace

// Fills in what a track drives and which components of it: "position" gives first 0 and count 3,
// "position.y" gives first 1 and count 1. The track may be partly written when this returns false,
// so the caller must discard it.
bool AnimationClip::parseProperty(std::string_view text, Track& track) {
    struct Named {
        std::string_view name;
        Property property;
        int components;
    };
    static constexpr Named VECTORS[] = {
        {"position", Property::Position, 3},   {"rotation", Property::Rotation, 3},
        {"scale", Property::Scale, 3},         {"anchoredPosition", Property::AnchoredPosition, 2},
        {"sizeDelta", Property::SizeDelta, 2},
    };
    if (text == "alpha") {
        track.property = Property::Alpha;
        track.firstComponent = 0;
        track.componentCount = 1;
        return true;
    }
    if (text == "active") {
        track.property = Property::Active;
        track.firstComponent = 0;
        track.componentCount = 1;
        return true;
    }
    // Without a dot, find returns npos and substr takes the whole text as the head.
    const size_t dot = text.find('.');
    const std::string_view head = text.substr(0, dot);
    for (const auto& v : VECTORS) {
        if (head != v.name)
            continue;
        track.property = v.property;
        if (dot == std::string_view::npos) {
            track.firstComponent = 0;
            track.componentCount = v.components;
            return true;
        }
        const std::string_view axis = text.substr(dot + 1);
        const int index = axis == "x" ? 0 : axis == "y" ? 1 : axis == "z" ? 2 : -1;
        // A bad axis on a known vector fails here and does not fall through to the component field
        // form below. "sizeDelta.z" is refused because its index 2 is not below its 2 components.
        if (index < 0 || index >= v.components)
            return false;
        track.firstComponent = index;
        track.componentCount = 1;
        return true;
    }
    // "Type.field": a float field of a component found by its registered type name.
    if (dot != std::string_view::npos && dot > 0 && dot + 1 < text.size() &&
        text.find('.', dot + 1) == std::string_view::npos) {
        // Only one dot with text on both sides gets this far, so ".x" and "A.b.c" are refused.
        // Whether the type and field exist is not checked here.
        track.property = Property::Float;
        track.componentType = std::string(head);
        track.field = std::string(text.substr(dot + 1));
        track.firstComponent = 0;
        track.componentCount = 1;
        return true;
    }
    return false;
}

// Returns null only when the XML is unreadable or its root is wrong. A clip with no usable tracks
// is still returned, and where serves as its name if it has none.
std::shared_ptr<AnimationClip> AnimationClip::parse(std::string_view xml,
                                                    const std::string& where) {
    XmlDocument doc;
    if (!doc.parse(xml)) {
        Log::error(logLine("animation clip ", where, ": unreadable (", doc.error(), ")"));
        return nullptr;
    }
    const XmlNode root = doc.root();
    if (!root || root.name() != "clip") {
        Log::error(logLine("animation clip ", where, ": the root element is not <clip>"));
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->mName = root.attribute("name", where);
    if (auto loop = root.attribute("loop"); loop && !ValueParser::parseBool(*loop, clip->mLoop))
        Log::warning(logLine("animation clip ", where, ": bad loop \"", *loop, "\""));

    float lastTime = 0;
    for (const XmlNode& node : root.children("track")) {
        Track track;
        track.path = node.attribute("path", "");
        const std::string property = node.attribute("property", "");
        if (!parseProperty(property, track)) {
            Log::warning(logLine("animation clip ", where, ": unknown property \"", property,
                                 "\", track skipped"));
            continue;
        }
        // An on/off track has nothing to blend, so it holds each key's state until the next one.
        Interpolation trackInterpolation =
            track.property == Property::Active ? Interpolation::Constant : Interpolation::Linear;
        if (auto text = node.attribute("interpolation");
            text && !parseInterpolation(*text, trackInterpolation))
            Log::warning(
                logLine("animation clip ", where, ": unknown interpolation \"", *text, "\""));
        for (const XmlNode& keyNode : node.children("key")) {
            Keyframe key;
            key.interpolation = trackInterpolation;
            const std::string t = keyNode.attribute("t", "");
            const std::string v = keyNode.attribute("v", "");
            if (!ValueParser::parseFloat(t, key.time) || key.time < 0) {
                Log::warning(
                    logLine("animation clip ", where, ": bad key time \"", t, "\" on ", property));
                continue;
            }
            bool valueOk;
            if (track.property == Property::Active) {
                bool on = false;
                valueOk = ValueParser::parseBool(v, on);
                key.value[0] = on ? 1.0f : 0.0f;
            } else {
                // The count must match exactly, so two numbers on a "position" track drop the key.
                // Values are stored from slot 0 even for a single axis: "position.y" keeps its
                // number in value[0], and firstComponent says where it belongs.
                valueOk =
                    ValueParser::parseFloats(v, key.value, MAX_COMPONENTS) == track.componentCount;
            }
            if (!valueOk) {
                Log::warning(
                    logLine("animation clip ", where, ": bad key value \"", v, "\" on ", property));
                continue;
            }
            if (auto text = keyNode.attribute("interpolation");
                text && !parseInterpolation(*text, key.interpolation))
                Log::warning(
                    logLine("animation clip ", where, ": unknown interpolation \"", *text, "\""));
            // This overrides whatever the track or key asked for, so an "active" value is never a
            // fraction between off and on.
            if (track.property == Property::Active)
                key.interpolation = Interpolation::Constant;
            track.keys.push_back(key);
        }
        if (track.keys.empty()) {
            Log::warning(logLine("animation clip ", where, ": track ", property, " on \"",
                                 track.path, "\" has no usable keys, skipped"));
            continue;
        }
        // Sampling searches the keys by time, so they must be sorted. The stable sort keeps keys
        // of equal time in file order, which makes a jump possible: with linear values 0, 5, 9, 9
        // at times 0, 1, 1, 2 the track climbs towards 5 and is 9 from time 1 on.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
        lastTime = std::max(lastTime, track.keys.back().time);
        clip->mTracks.push_back(std::move(track));
    }
    for (const XmlNode& node : root.children("event")) {
        Event event;
        const std::string t = node.attribute("t", "");
        event.name = node.attribute("name", "");
        if (!ValueParser::parseFloat(t, event.time) || event.time < 0 || event.name.empty()) {
            Log::warning(logLine("animation clip ", where, ": bad event (t=\"", t, "\", name=\"",
                                 event.name, "\"), skipped"));
            continue;
        }
        // An event after the last key lengthens the clip, so its time still lies within it.
        lastTime = std::max(lastTime, event.time);
        clip->mEvents.push_back(std::move(event));
    }
    // Events at the same time keep their file order.
    std::stable_sort(clip->mEvents.begin(), clip->mEvents.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });

    // With a last key at 1.5 and an event at 2 the length is 2. A valid length attribute replaces
    // that, longer or shorter, and leaves the keys and events beyond it in place.
    clip->mLength = lastTime;
    if (auto text = root.attribute("length")) {
        float length = 0;
        if (ValueParser::parseFloat(*text, length) && length >= 0)
            clip->mLength = length;
        else
            Log::warning(logLine("animation clip ", where, ": bad length \"", *text,
                                 "\", using the last key time"));
    }
    return clip;
}

// Returns null for a clip that is missing or could not be parsed, so callers have to check.
std::shared_ptr<const AnimationClip> AnimationClip::load(const std::string& resourcePath) {
    auto& c = cache();
    if (auto it = c.find(resourcePath); it != c.end())
        return it->second;
    std::shared_ptr<const AnimationClip> clip;
    if (auto text = Resources::text(resourcePath))
        clip = parse(*text, resourcePath);
    else
        Log::error(logLine("animation clip not found: ", resourcePath));
    // Failures are remembered too, so a missing clip is reported once, not every state entry.
    c[resourcePath] = clip;
    return clip;
}

// Clips still held by callers stay alive through their shared pointers. The next load of a path
// reads it again, including one whose failure was remembered.
void AnimationClip::clearCache() {
    cache().clear();
}

// Writes componentCount floats, so out needs room for that many; they start at out[0] whatever
// firstComponent is.
void AnimationClip::sample(const Track& track, float time, float* out) {
    const auto& keys = track.keys;
    const int n = track.componentCount;
    if (keys.empty()) {
        for (int c = 0; c < n; ++c)
            out[c] = 0;
        return;
    }
    // Written as a negation so that a NaN time also takes the first key. Past this test at least
    // one key is at or before the time, which keeps keys[i - 1] below in range.
    if (!(time > keys.front().time)) {
        for (int c = 0; c < n; ++c)
            out[c] = keys.front().value[c];
        return;
    }
    // This guarantees a key strictly after the time for the search below, so keys[i] exists. A
    // track with one key has returned by now.
    if (time >= keys.back().time) {
        for (int c = 0; c < n; ++c)
            out[c] = keys.back().value[c];
        return;
    }
    // First key strictly after `time`; the segment is [i - 1, i].
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Keyframe& k) { return t < k.time; });
    const size_t i = static_cast<size_t>(after - keys.begin());
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    const float span = b.time - a.time;
    // The share of the segment already passed: between keys at 1 and 3, time 1.5 gives 0.5 / 2 =
    // 0.25. A span too small to divide by goes straight to the later key.
    const float s = span > 1e-9f ? (time - a.time) / span : 1.0f;
    // The earlier key's mode governs the segment, so the last key's mode has no effect.
    switch (a.interpolation) {
    case Interpolation::Constant:
        for (int c = 0; c < n; ++c)
            out[c] = a.value[c];
        break;
    case Interpolation::Linear:
        for (int c = 0; c < n; ++c)
            out[c] = a.value[c] + (b.value[c] - a.value[c]) * s;
        break;
    case Interpolation::Smooth: {
        // Cubic Hermite weights. The slopes are per unit of time while s runs from 0 to 1, hence
        // the factor span. With two keys both slopes are 0, so going from 0 to 10 at s = 0.25
        // gives h01 = 0.15625 and a value of 1.5625, where linear would give 2.5.
        const float s2 = s * s, s3 = s2 * s;
        const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
        const float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
        for (int c = 0; c < n; ++c)
            out[c] = h00 * a.value[c] + h10 * span * tangent(keys, i - 1, c) + h01 * b.value[c] +
                     h11 * span * tangent(keys, i, c);
        break;
    }
    }
}

} // namespace engine
