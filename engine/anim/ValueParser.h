// Strict parsing of the small numeric texts that animation and particle content is written in
// ("0.5", "1,2,3", "true"). Locale-independent, rejects NaN, infinities and trailing junk, so a
// damaged content file cannot feed non-finite numbers into the simulation.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

class ValueParser {
  public:
    static bool parseFloat(std::string_view text, float& out);
    // Comma-separated floats; answers how many were read, or -1 when any piece is not a number
    // or there are more than `capacity`.
    static int parseFloats(std::string_view text, float* out, int capacity);
    // "true"/"false"/"1"/"0" (case-insensitive for the words).
    static bool parseBool(std::string_view text, bool& out);
    static bool parseInt(std::string_view text, int& out);
    static std::string_view trim(std::string_view text);
    // "time: value; time: value" keyed lists (curves, gradients): hands each time and its trimmed
    // value text to `key`; false when a piece has no time, or `key` refuses its value.
    static bool parseKeyed(std::string_view text,
                           const std::function<bool(float time, std::string_view value)>& key);
};

} // namespace engine
