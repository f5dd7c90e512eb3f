// Curve parsing and evaluation.
#include "engine/fx/FloatCurve.h"

#include "engine/anim/ValueParser.h"
#include "engine/fx/KeyedSegment.h"

#include <algorithm>
#include <cstdio>

namespace engine {

// Keeps number keys in time order, converts them from and to text, and interpolates between the
// two keys that keyedSegment picks. Parsed keys are collected aside and enter through this
// constructor, whose stable sort leaves keys with equal times in the order given.
FloatCurve::FloatCurve(std::vector<Key> keys) : mKeys(std::move(keys)) {
    std::stable_sort(mKeys.begin(), mKeys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

bool FloatCurve::parse(std::string_view text) {
    std::vector<Key> keys;
    const bool parsed = ValueParser::parseKeyed(text, [&keys](float time, std::string_view value) {
        Key key{};
        key.time = time;
        if (!ValueParser::parseFloat(value, key.value))
            return false;
        keys.push_back(key);
        return true;
    });
    if (!parsed)
        return false;
    *this = FloatCurve(std::move(keys));
    return true;
}

std::string FloatCurve::toString() const {
    std::string out;
    for (const Key& k : mKeys) {
        char buf[64];
        // %g writes six significant digits, so a longer value is rounded: 0.12345678 comes out as
        // 0.123457.
        std::snprintf(buf, sizeof buf, "%s%g:%g", out.empty() ? "" : ";", k.time, k.value);
        out += buf;
    }
    return out;
}

float FloatCurve::evaluate(float t, float fallback) const {
    if (mKeys.empty())
        return fallback;
    const KeyedSegment at = keyedSegment(mKeys, t);
    const float a = mKeys[at.from].value, b = mKeys[at.to].value;
    // Between values 1 and 3, a blend of 0.25 gives 1.5.
    return a + (b - a) * at.blend;
}

} // namespace engine
