// Filling "{0}" patterns of the language files.
#include "game/level/hud/HudText.h"

// Searches only the pattern, moving past each placeholder, so a "{0}" inside the value is copied
// as it stands and never expanded again.
std::string HudText::format(std::string_view pattern, std::string_view value) {
    std::string out;
    out.reserve(pattern.size() + value.size());
    size_t from = 0;
    for (size_t at = pattern.find("{0}"); at != std::string_view::npos;
         at = pattern.find("{0}", from)) {
        out.append(pattern.substr(from, at - from));
        out.append(value);
        from = at + 3;
    }
    out.append(pattern.substr(from));
    return out;
}
