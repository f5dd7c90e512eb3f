// Event properties and analytics data: key-value text in the order they were given, so what a
// service receives (and what the journal shows) reads in the order the game wrote it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sdk {

using Properties = std::vector<std::pair<std::string, std::string>>;

inline const std::string* findProperty(const Properties& properties, std::string_view key) {
    for (const auto& [k, v] : properties)
        if (k == key)
            return &v;
    return nullptr;
}

} // namespace sdk
