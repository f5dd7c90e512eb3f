// UTF-8 to code points for the text renderer. Content comes from files anyone may edit, so a
// damaged sequence becomes U+FFFD instead of being trusted.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Utf8 {
  public:
    static constexpr char32_t REPLACEMENT = 0xFFFD;

    // Every code point of `text`; malformed, overlong and surrogate sequences each give one
    // REPLACEMENT and decoding resumes at the next byte that can start a sequence.
    static std::u32string decode(std::string_view text);
    // The code point at `pos`, advancing `pos` past it; REPLACEMENT for a bad sequence.
    static char32_t next(std::string_view text, size_t& pos);
    static std::string encode(char32_t codePoint);
};

} // namespace engine
