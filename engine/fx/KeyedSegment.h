// Where a time falls among keys sorted by time, shared by curves and gradients.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

struct KeyedSegment {
    size_t from = 0; // the key at or before the time
    size_t to = 0;   // the key after it (equal to `from` when the time is outside the keys)
    float blend = 0; // 0 at `from`, 1 at `to`
};

// Keys need `time`; an empty list answers the zero segment, which callers treat as "no keys".
template <class Key> KeyedSegment keyedSegment(const std::vector<Key>& keys, float t) {
    if (keys.empty() || !(t > keys.front().time))
        return {};
    if (t >= keys.back().time)
        return {keys.size() - 1, keys.size() - 1, 0.0f};
    size_t i = 1;
    while (keys[i].time < t)
        ++i;
    const float span = keys[i].time - keys[i - 1].time;
    return {i - 1, i, span > 1e-9f ? (t - keys[i - 1].time) / span : 1.0f};
}

} // namespace engine
