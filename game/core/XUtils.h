// Small helpers every part of the game uses: XML attributes with a default, easing curves,
// the local calendar day, in-place shuffling, and strict number parsing for loaders.
#pragma once

#include "engine/core/Random.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class XmlNode;
}

class XUtils {
  public:
    // The attribute's value (possibly empty), or `def` when the node has no such attribute.
    static std::string xmlattr(const engine::XmlNode& node, std::string_view name,
                               std::string_view def);

    static bool equals(float a, float b);
    // An ease that overshoots 1 before settling; pop-in scales use it.
    static float cubeFunc(float x);
    static float cubeBoundFunc(float x);
    static float cosFunc(float x);
    static float cos2Func(float x);

    // Whole local seconds since 1970-01-01 00:00 local time.
    static int64_t getCurrentTimestamp();
    // Days change at local midnight.
    static int getDay(int64_t timestamp);
    static int64_t getTimestampFromDay(int day);

    // Fisher-Yates from the last index down; a one-element array draws nothing.
    template <typename Container> static Container& shuffleArray(Container& array) {
        using std::swap;
        for (int i = static_cast<int>(array.size()) - 1; i >= 1; --i) {
            int r = engine::Random::shared().range(0, i);
            swap(array[i], array[r]);
        }
        return array;
    }

    // Decimal integers with optional surrounding blanks and sign; none when the text is not a
    // number or does not fit.
    static std::optional<int> parseInt(std::string_view text);
    static std::optional<int64_t> parseInt64(std::string_view text);
    // "true" / "false" in any case, blanks around allowed.
    static std::optional<bool> parseBool(std::string_view text);
    static std::string_view trim(std::string_view text);
    static std::string toLower(std::string_view text);
    static std::vector<std::string> split(std::string_view text, char separator);

    // Counters stop at the ends of the int range instead of wrapping.
    static int addSaturated(int a, int b);
};
