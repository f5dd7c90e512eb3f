// A colour that changes over a 0..1 span (a particle's life), given by keys and blended
// linearly between them. Written in content as "t:#rrggbbaa;t:#rrggbbaa".
#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ColorGradient {
  public:
    struct Key {
        float time = 0;
        Color color;
    };

    ColorGradient() = default;
    explicit ColorGradient(std::vector<Key> keys);

    // False (and the gradient unchanged) when any key does not parse.
    bool parse(std::string_view text);
    std::string toString() const;

    // White when there are no keys; the end colours outside the keys.
    Color evaluate(float t) const;
    bool empty() const { return mKeys.empty(); }
    const std::vector<Key>& keys() const { return mKeys; }

  private:
    std::vector<Key> mKeys;
};

} // namespace engine
