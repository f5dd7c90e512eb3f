// Gradient parsing and evaluation.
#include "engine/fx/ColorGradient.h"

#include "engine/anim/ValueParser.h"
#include "engine/fx/KeyedSegment.h"

#include <algorithm>
#include <cstdio>

namespace engine {

// Keeps colour keys in time order, converts them from and to text, and blends the two keys that
// keyedSegment picks for a time. Parsed keys pass through this constructor too, so evaluate finds
// them sorted; the sort is stable, so keys with equal times stay in the order given.
ColorGradient::ColorGradient(std::vector<Key> keys) : mKeys(std::move(keys)) {
    std::stable_sort(mKeys.begin(), mKeys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

bool ColorGradient::parse(std::string_view text) {
    std::vector<Key> keys;
    const bool parsed = ValueParser::parseKeyed(text, [&keys](float time, std::string_view value) {
        Key key{};
        key.time = time;
        // Copied because Color::parse takes a C string and a string_view need not end in a null.
        const std::string colour(value);
        if (!Color::parse(colour.c_str(), key.color))
            return false;
        keys.push_back(key);
        return true;
    });
    if (!parsed)
        return false;
    *this = ColorGradient(std::move(keys));
    return true;
}

std::string ColorGradient::toString() const {
    std::string out;
    for (const Key& k : mKeys) {
        char buf[64];
        // Clamps, then rounds to the nearest byte: 0.5 becomes 128, written as 80.
        auto byte = [](float v) { return static_cast<unsigned>(clamp01(v) * 255.0f + 0.5f); };
        std::snprintf(buf, sizeof buf, "%s%g:#%02x%02x%02x%02x", out.empty() ? "" : ";", k.time,
                      byte(k.color.r), byte(k.color.g), byte(k.color.b), byte(k.color.a));
        out += buf;
    }
    return out;
}

Color ColorGradient::evaluate(float t) const {
    if (mKeys.empty())
        return Color::white();
    const KeyedSegment at = keyedSegment(mKeys, t);
    return Color::lerp(mKeys[at.from].color, mKeys[at.to].color, at.blend);
}

} // namespace engine
