// Names for the Material Design Icons glyphs the interface uses. Icons are ordinary text: the
// code points live in the private use area, where the icon face is the only one with glyphs,
// so any label may mix them with words ("\uF178 250" is a coin and a number).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Icons {
  public:
    // 0 for an unknown name.
    static char32_t codePoint(std::string_view name);
    // The icon as UTF-8 text, "" for an unknown name.
    static std::string text(std::string_view name);
    // "{coin} 250" -> the coin glyph and " 250"; unknown names and lone braces stay as written.
    static std::string expand(std::string_view text);
    static const std::vector<std::pair<std::string_view, char32_t>>& table();
};

} // namespace engine
