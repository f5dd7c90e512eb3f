// A number that changes over a 0..1 span (a particle's life), given by keys and blended
// linearly between them. Written in content as "t:v;t:v".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FloatCurve {
  public:
    struct Key {
        float time = 0;
        float value = 0;
    };

    FloatCurve() = default;
    explicit FloatCurve(std::vector<Key> keys);

    // False (and the curve unchanged) when any key does not parse.
    bool parse(std::string_view text);
    std::string toString() const;

    // `fallback` when there are no keys; the end values outside the keys.
    float evaluate(float t, float fallback = 1.0f) const;
    bool empty() const { return mKeys.empty(); }
    const std::vector<Key>& keys() const { return mKeys; }

  private:
    std::vector<Key> mKeys;
};

} // namespace engine
