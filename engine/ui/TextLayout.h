// Lays text out in a rectangle: line breaks (explicit and by wrapping at spaces), nine-way
// alignment, line spacing and best fit. The result is glyph quads in the rectangle's space
// (origin at its lower-left corner, canvas units), ready to be turned into geometry; it is
// plain data, so the Text component and the tests share it.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/FontLibrary.h"

#include <string_view>
#include <vector>

namespace engine {

class TextLayout {
  public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Upper, Middle, Lower };

    struct Settings {
        FontLibrary::Style style = FontLibrary::Style::Regular;
        float fontSize = 24.0f;     // canvas units per em
        float pixelsPerUnit = 1.0f; // screen pixels per canvas unit (picks the atlas size)
        float width = 0.0f, height = 0.0f;
        bool wrap = true; // break lines wider than `width` at spaces
        HAlign hAlign = HAlign::Left;
        VAlign vAlign = VAlign::Upper;
        float lineSpacing = 1.0f;
        // Largest whole size from maxSize down to minSize at which the text fits the rect.
        bool bestFit = false;
        float minSize = 10.0f, maxSize = 40.0f;
    };
    struct Quad {
        Rect rect;
        Vec2 uvMin, uvMax;
        int bucket = 0; // atlas pixel size
        int page = 0;
        size_t index = 0; // position of the code point in the text
    };
    struct Line {
        size_t begin = 0, end = 0; // code point range, the break character excluded
        float width = 0.0f;        // trailing spaces excluded
    };
    struct Result {
        std::vector<Quad> quads;
        std::vector<Line> lines;
        float fontSize = 0.0f; // the size used (best fit may shrink it)
        float height = 0.0f;   // height of the block of lines
        float width = 0.0f;    // widest line
    };

    static Result layout(std::u32string_view text, const Settings& settings);
    // The size the text needs on one line per explicit break (no wrapping).
    static Vec2 preferredSize(std::u32string_view text, const Settings& settings);

  private:
    static Result layoutAt(std::u32string_view text, const Settings& settings, float fontSize,
                           bool emitQuads);
};

} // namespace engine
