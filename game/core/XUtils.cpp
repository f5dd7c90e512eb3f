// Shared helpers: attributes, easing, calendar days, strict parsing, saturating counters.
#include "game/core/XUtils.h"

#include "engine/core/Clock.h"
#include "engine/io/Xml.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

// Pure static helpers with no state of their own. The parsers share one path: trim cuts the
// blanks, then parseInteger or toLower does the rest, and text that does not match in full gives
// an empty optional instead of a guess. The easing functions map 0 to 0 and 1 to about 1, and the
// day functions convert between local seconds and whole day numbers.
std::string XUtils::xmlattr(const engine::XmlNode& node, std::string_view name,
                            std::string_view def) {
    return node.attribute(name, def);
}

bool XUtils::equals(float a, float b) {
    return std::fabs(a - b) < 0.0001f;
}

float XUtils::cubeFunc(float x) {
    return 2.9444f * x * x * x - 6.8167f * x * x + 4.8722f * x;
}

float XUtils::cubeBoundFunc(float x) {
    float v = cubeFunc(x);
    return v <= 1.0f ? v : 2.0f - v;
}

float XUtils::cosFunc(float x) {
    return (1.0f - std::cos(std::numbers::pi_v<float> * x)) / 2.0f;
}

// A polynomial close to cosFunc without the cosine: at 0.25 it gives 0.156 where cosFunc gives
// 0.146.
float XUtils::cos2Func(float x) {
    return 3.0f * x * x - 2.0f * x * x * x;
}

int64_t XUtils::getCurrentTimestamp() {
    return engine::Clock::localNow();
}

// Integer division drops the time of day: 86399 is still day 0, 86400 is day 1.
int XUtils::getDay(int64_t timestamp) {
    return static_cast<int>(timestamp / 86400);
}

int64_t XUtils::getTimestampFromDay(int day) {
    // Widened before multiplying, because an int product would overflow past day 24855.
    return static_cast<int64_t>(day) * 86400;
}

// The result is a view into the caller's text, so it must not outlive it.
std::string_view XUtils::trim(std::string_view text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Changes ASCII letters only, whatever the locale; other bytes pass through.
std::string XUtils::toLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Empty parts are kept: "a,,b" gives three parts, and an empty text gives one empty part.
std::vector<std::string> XUtils::split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

namespace {

template <typename T> std::optional<T> parseInteger(std::string_view text) {
    text = XUtils::trim(text);
    // from_chars takes a minus but not a plus sign.
    if (!text.empty() && text.front() == '+') {
        // With the plus gone, from_chars would accept the minus of "+-5", so a second sign is
        // refused here.
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both checks are needed: ec reports overflow or no digits, while the end pointer catches
    // trailing text such as "12a".
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<int> XUtils::parseInt(std::string_view text) {
    return parseInteger<int>(text);
}

std::optional<int64_t> XUtils::parseInt64(std::string_view text) {
    return parseInteger<int64_t>(text);
}

std::optional<bool> XUtils::parseBool(std::string_view text) {
    std::string value = toLower(trim(text));
    if (value == "true")
        return true;
    if (value == "false")
        return false;
    return std::nullopt;
}

int XUtils::addSaturated(int a, int b) {
    int result;
    if (!__builtin_add_overflow(a, b, &result))
        return result;
    // A sum overflows only when both operands have the same sign, so the sign of b tells which end
    // was passed.
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
