// Text helpers of the level HUD: filling "{0}" patterns of the language files.
#pragma once

#include <string>
#include <string_view>

class HudText {
  public:
    // Every "{0}" in `pattern` replaced by `value`.
    static std::string format(std::string_view pattern, std::string_view value);
};
