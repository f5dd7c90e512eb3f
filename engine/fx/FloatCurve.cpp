// Curve parsing and evaluation.
#include "engine/fx/FloatCurve.h"

#include "engine/anim/ValueParser.h"

#include <algorithm>
#include <cstdio>

namespace engine {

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
        std::snprintf(buf, sizeof buf, "%s%g:%g", out.empty() ? "" : ";", k.time, k.value);
        out += buf;
    }
    return out;
}

float FloatCurve::evaluate(float t, float fallback) const {
    if (mKeys.empty())
        return fallback;
    if (!(t > mKeys.front().time))
        return mKeys.front().value;
    if (t >= mKeys.back().time)
        return mKeys.back().value;
    size_t i = 1;
    while (mKeys[i].time < t)
        ++i;
    const Key& a = mKeys[i - 1];
    const Key& b = mKeys[i];
    const float span = b.time - a.time;
    const float s = span > 1e-9f ? (t - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * s;
}

} // namespace engine
