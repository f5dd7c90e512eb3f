// Hand-written number parsing: the C library's is locale-dependent and the web build's
// standard library has no floating-point from_chars.
#include "engine/anim/ValueParser.h"

#include <cmath>
#include <cstdint>

namespace engine {

// Turns short texts into numbers, booleans and lists by walking the characters by hand. Each
// parser trims its input first, and the scalar ones accept a text only if all of it is consumed.
// Failure shows in the return value alone, and the scalar parsers write their output only on
// success. The two list parsers cut the text at separators and pass the pieces to the float
// parser, so anything already delivered before a bad piece stays delivered.
std::string_view ValueParser::trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' ||
                             text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' ||
                             text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

bool ValueParser::parseFloat(std::string_view text, float& out) {
    text = trim(text);
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    uint64_t mantissa = 0;
    int exponent = 0;
    int digits = 0;
    // Builds the number as mantissa and exponent: "1.25" gives 125 and -2. A dropped whole digit
    // raises the exponent, a dropped fraction digit changes nothing. The limit keeps the mantissa
    // below 10^18, well inside 64 bits.
    auto takeDigit = [&](char c, bool fraction) {
        // Digits beyond 18 cannot change a float; keep the magnitude through the exponent.
        if (mantissa < 100000000000000000ULL) {
            mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
            if (fraction)
                --exponent;
        } else if (!fraction) {
            ++exponent;
        }
        ++digits;
    };
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        takeDigit(text[i++], false);
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            takeDigit(text[i++], true);
    }
    // Refuses "", "-", "." and "e5", while "5." and ".5" pass.
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            expNegative = text[i++] == '-';
        int e = 0, expDigits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            // Stops growing at five digits so the int cannot overflow, yet still consumes the rest
            // of the exponent.
            if (e < 10000)
                e = e * 10 + (text[i] - '0');
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
        exponent += expNegative ? -e : e;
    }
    if (i != text.size())
        return false;
    // "1.5e3" arrives as 15 and exponent 2, giving 1500. A huge exponent yields infinity, or NaN
    // for a zero mantissa, and both are refused below; a very negative one becomes 0 and is
    // accepted.
    double value = static_cast<double>(mantissa) * std::pow(10.0, exponent);
    if (!std::isfinite(value) || std::fabs(value) > 3.0e38)
        return false;
    out = static_cast<float>(negative ? -value : value);
    return true;
}

int ValueParser::parseFloats(std::string_view text, float* out, int capacity) {
    text = trim(text);
    if (text.empty())
        return 0;
    int count = 0;
    while (true) {
        const size_t comma = text.find(',');
        const std::string_view piece = text.substr(0, comma);
        // Capacity is tested before out[count] is touched. An empty piece is not a number, so
        // "1,,2" and "1," give -1.
        if (count >= capacity || !parseFloat(piece, out[count]))
            return -1;
        ++count;
        if (comma == std::string_view::npos)
            return count;
        text.remove_prefix(comma + 1);
    }
}

bool ValueParser::parseBool(std::string_view text, bool& out) {
    text = trim(text);
    // Only the text is lowered, so the word passed in must already be lower case.
    auto equalsWord = [&](std::string_view word) {
        if (text.size() != word.size())
            return false;
        for (size_t i = 0; i < word.size(); ++i) {
            char c = text[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != word[i])
                return false;
        }
        return true;
    };
    if (text == "1" || equalsWord("true")) {
        out = true;
        return true;
    }
    if (text == "0" || equalsWord("false")) {
        out = false;
        return true;
    }
    return false;
}

bool ValueParser::parseInt(std::string_view text, int& out) {
    text = trim(text);
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        return false;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
        // The bound is one above the largest int so that "-2147483648" gets through; the check
        // after the loop refuses the same digits without a minus. Stopping here also keeps the
        // 64-bit value from overflowing on long input.
        if (value > 2147483648LL)
            return false;
    }
    value = negative ? -value : value;
    if (value > 2147483647LL || value < -2147483648LL)
        return false;
    out = static_cast<int>(value);
    return true;
}

bool ValueParser::parseKeyed(std::string_view text,
                             const std::function<bool(float, std::string_view)>& key) {
    text = trim(text);
    while (!text.empty()) {
        const size_t semi = text.find(';');
        const std::string_view piece = trim(text.substr(0, semi));
        // Advances before the piece is examined, so skipping an empty piece still makes progress:
        // "0:1;;1:0;" calls key twice.
        text = semi == std::string_view::npos ? std::string_view{} : text.substr(semi + 1);
        if (piece.empty())
            continue;
        const size_t colon = piece.find(':');
        float time = 0.0f;
        // The first colon splits the piece, so the value may hold further colons or be empty. key
        // runs only once the time has parsed, in text order without sorting.
        if (colon == std::string_view::npos || !parseFloat(piece.substr(0, colon), time) ||
            !key(time, trim(piece.substr(colon + 1))))
            return false;
    }
    return true;
}

} // namespace engine
