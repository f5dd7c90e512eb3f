// Small text helpers shared by the loaders of every layer.
#pragma once

#include <cctype>
#include <string_view>

namespace engine {

// Without leading and trailing white space (the C locale's: space, tab, line breaks, \v, \f).
inline std::string_view trimSpace(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

} // namespace engine
