// JSON text for the analytics journal.
#include "sdk/core/JsonLine.h"

#include <cmath>
#include <cstdio>

namespace sdk {

// Builds the inside of a JSON object in mBody, and str() adds the outer braces. Every field method
// calls key() first, which writes the comma and the quoted name, then appends its value; quote()
// escapes both names and text. Repeated keys are not checked and both stay in the line.
std::string JsonLine::quote(std::string_view value) {
    std::string out = "\"";
    for (char ch : value) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the control
        // character test below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += ch; // UTF-8 passes through as it is
            }
        }
    }
    return out + "\"";
}

void JsonLine::key(std::string_view key) {
    // An empty body means this is the first field, so no comma is due.
    if (!mBody.empty())
        mBody += ",";
    mBody += quote(key);
    mBody += ":";
}

JsonLine& JsonLine::text(std::string_view k, std::string_view value) {
    key(k);
    mBody += quote(value);
    return *this;
}

JsonLine& JsonLine::number(std::string_view k, double value) {
    key(k);
    if (!std::isfinite(value)) {
        mBody += "null"; // JSON has no NaN or infinity
        return *this;
    }
    char buf[32];
    // Six significant digits: 1234567 becomes 1.23457e+06. Use integer() where every digit counts.
    std::snprintf(buf, sizeof buf, "%.6g", value);
    mBody += buf;
    return *this;
}

JsonLine& JsonLine::integer(std::string_view k, long long value) {
    key(k);
    mBody += std::to_string(value);
    return *this;
}

JsonLine& JsonLine::flag(std::string_view k, bool value) {
    key(k);
    mBody += value ? "true" : "false";
    return *this;
}

JsonLine& JsonLine::object(std::string_view k, const Properties& entries) {
    key(k);
    mBody += "{";
    // mBody already holds the key here, so the nested object needs its own comma flag. No entries
    // give {}.
    bool first = true;
    for (const auto& [name, value] : entries) {
        if (!first)
            mBody += ",";
        first = false;
        mBody += quote(name);
        mBody += ":";
        mBody += quote(value);
    }
    mBody += "}";
    return *this;
}

} // namespace sdk
