// Line breaking and glyph placement.
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

#include <cmath>

namespace engine {

namespace {

// Lays text out at one font size by measuring each code point, splitting the text into lines,
// adding up the block's size and, if asked, emitting quads line by line. layoutAt does all of
// this. layout() runs it once at a fixed size, or, for best fit, repeatedly without quads to find
// a size and once more with them. The measured glyphs run parallel to the text, so a line's range
// indexes both.
bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

struct Measured {
    Font* font = nullptr;
    int glyph = 0;
    float advance = 0.0f; // canvas units
};

} // namespace

TextLayout::Result TextLayout::layoutAt(std::u32string_view text, const Settings& s, float fontSize,
                                        bool emitQuads) {
    Result result;
    result.fontSize = fontSize;
    Font* primary = FontLibrary::primary(s.style);
    // Without a font or a positive, finite size the result has no lines at all, so callers can't
    // assume a first one.
    if (!primary || !(fontSize > 0.0f) || !std::isfinite(fontSize))
        return result;

    // Advances of every code point, kerning folded into the previous advance.
    std::vector<Measured> glyphs(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == U'\n' || c == U'\r')
            continue;
        bool tab = c == U'\t';
        auto resolved = FontLibrary::resolve(tab ? U' ' : c, s.style);
        if (!resolved.font)
            continue;
        glyphs[i].font = resolved.font;
        glyphs[i].glyph = resolved.glyph;
        glyphs[i].advance =
            resolved.font->glyphMetrics(resolved.glyph).advance * fontSize * (tab ? 4.0f : 1.0f);
        // Kerning needs both glyphs from the same font. A newline keeps a null font, so no kerning
        // crosses it.
        if (i > 0 && glyphs[i - 1].font == resolved.font && glyphs[i - 1].glyph)
            glyphs[i - 1].advance +=
                resolved.font->kerning(glyphs[i - 1].glyph, resolved.glyph) * fontSize;
    }

    // Lines.
    const bool wrap = s.wrap && s.width > 0.0f;
    const float limit = s.width + 0.001f;
    size_t lineStart = 0;
    float width = 0.0f;
    size_t lastBreak = std::u32string_view::npos; // index of the last space on this line
    auto lineWidth = [&](size_t begin, size_t end) {
        float w = 0.0f;
        size_t last = end;
        while (last > begin && isSpace(text[last - 1]))
            --last;
        for (size_t k = begin; k < last; ++k)
            w += glyphs[k].advance;
        return w;
    };
    auto pushLine = [&](size_t begin, size_t end) {
        result.lines.push_back({begin, end, lineWidth(begin, end)});
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == U'\r')
            continue;
        if (c == U'\n') {
            pushLine(lineStart, i);
            lineStart = i + 1;
            width = 0.0f;
            lastBreak = std::u32string_view::npos;
            continue;
        }
        // Spaces never trigger a wrap, so they may hang past the edge. The i > lineStart test
        // keeps at least one code point on a line, however narrow the rect, so the loop moves on.
        if (wrap && !isSpace(c) && width + glyphs[i].advance > limit && i > lineStart) {
            if (lastBreak != std::u32string_view::npos && lastBreak >= lineStart) {
                // Break after the last space; the word moves to the next line.
                pushLine(lineStart, lastBreak);
                lineStart = lastBreak + 1;
            } else {
                // One word wider than the rect: break inside it.
                pushLine(lineStart, i);
                lineStart = i;
            }
            lastBreak = std::u32string_view::npos;
            width = 0.0f;
            // Counts the part of the word that has already moved down. With advances of 10 and a
            // width of 50, "ab cdef" overflows at e: "ab" is pushed, and c and d carry over as 20.
            for (size_t k = lineStart; k < i; ++k)
                width += glyphs[k].advance;
        }
        if (isSpace(c))
            lastBreak = i;
        width += glyphs[i].advance;
    }
    // Pushed even for empty text, so count is at least 1 and the unsigned count - 1 below can't
    // wrap around.
    pushLine(lineStart, text.size());

    const Font::VMetrics vm = primary->vmetrics();
    const float ascent = vm.ascent * fontSize;
    const float descent = vm.descent * fontSize;
    const float lineHeight = (vm.ascent - vm.descent + vm.lineGap) * fontSize * s.lineSpacing;
    const size_t count = result.lines.size();
    // Line spacing acts only between lines. With ascent 16, descent -4 and a line height of 20,
    // three lines give 20 + 2 * 20 = 60.
    result.height = (ascent - descent) + lineHeight * static_cast<float>(count - 1);
    for (const Line& line : result.lines)
        result.width = std::max(result.width, line.width);
    if (!emitQuads)
        return result;

    // y runs upward from the rect's lower edge, and top is the upper edge of the block. In a rect
    // 100 high, a block of 60 in the middle gets top = 80, leaving 20 above and below.
    float top = s.height;
    if (s.vAlign == VAlign::Middle)
        top = (s.height + result.height) * 0.5f;
    else if (s.vAlign == VAlign::Lower)
        top = result.height;

    const float ppu = s.pixelsPerUnit > 0.0f ? s.pixelsPerUnit : 1.0f;
    // Rounds to whole screen pixels: at 2 pixels per unit, 10.3 becomes 10.5.
    const auto snap = [ppu](float v) { return std::round(v * ppu) / ppu; };
    const int bucket = FontAtlas::bucketFor(fontSize * ppu);
    FontAtlas& atlas = FontLibrary::atlas(bucket);
    // Brings atlas pixels back to canvas units: size 24 drawn from a bucket of 48 is scaled by
    // 0.5.
    const float atlasScale = fontSize / static_cast<float>(bucket);

    for (size_t n = 0; n < count; ++n) {
        const Line& line = result.lines[n];
        float x = 0.0f;
        if (s.hAlign == HAlign::Center)
            x = (s.width - line.width) * 0.5f;
        else if (s.hAlign == HAlign::Right)
            x = s.width - line.width;
        x = snap(x);
        const float baseline = snap(top - ascent - lineHeight * static_cast<float>(n));
        for (size_t i = line.begin; i < line.end; ++i) {
            const Measured& m = glyphs[i];
            if (m.font && m.glyph && !isSpace(text[i])) {
                const FontAtlas::Glyph& g = atlas.glyph(*m.font, m.glyph);
                if (g.visible) {
                    Quad q;
                    q.rect = Rect(x + g.x0 * atlasScale, baseline + g.y0 * atlasScale,
                                  (g.x1 - g.x0) * atlasScale, (g.y1 - g.y0) * atlasScale);
                    q.uvMin = g.uvMin;
                    q.uvMax = g.uvMax;
                    q.bucket = bucket;
                    q.page = g.page;
                    q.index = i;
                    result.quads.push_back(q);
                }
            }
            x += m.advance;
        }
    }
    return result;
}

TextLayout::Result TextLayout::layout(std::u32string_view text, const Settings& s) {
    if (!s.bestFit)
        return layoutAt(text, s, s.fontSize, true);
    int high = static_cast<int>(std::floor(std::max(s.maxSize, 1.0f)));
    int low = static_cast<int>(std::floor(std::clamp(s.minSize, 1.0f, static_cast<float>(high))));
    const auto fits = [&](int size) {
        Result r = layoutAt(text, s, static_cast<float>(size), false);
        if (r.height > s.height + 0.001f)
            return false;
        // With wrapping on, a word that is too long is broken inside, so the height alone decides.
        return s.wrap || r.width <= s.width + 0.001f;
    };
    // The largest size that fits; the smallest allowed when none does.
    int best = low;
    // Bisection takes it that once a size fails, larger ones fail too. For 10..40 with 22 as the
    // answer it tries 25 (no), 17 (yes), 21 (yes), 23 (no) and 22 (yes).
    while (low <= high) {
        int mid = (low + high) / 2;
        if (fits(mid)) {
            best = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return layoutAt(text, s, static_cast<float>(best), true);
}

Vec2 TextLayout::preferredSize(std::u32string_view text, const Settings& s) {
    Settings unwrapped = s;
    unwrapped.wrap = false;
    Result r = layoutAt(text, unwrapped, s.fontSize, false);
    return {r.width, r.height};
}

} // namespace engine
