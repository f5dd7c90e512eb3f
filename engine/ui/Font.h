// One TrueType face read with stb_truetype: glyph lookup, metrics and coverage bitmaps. The
// text renderer combines several faces (interface, fallback, icons) through FontLibrary.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Font {
  public:
    struct VMetrics {
        float ascent = 0, descent = 0, lineGap = 0; // per em: ascent > 0, descent < 0
    };
    struct GlyphMetrics {
        float advance = 0; // per em
        float leftSideBearing = 0;
    };
    // A coverage bitmap of one glyph at a pixel size; offsets place its top-left corner
    // relative to the pen on the baseline, y growing downwards as in the font's raster.
    struct Bitmap {
        int width = 0, height = 0;
        int offsetX = 0, offsetY = 0;
        std::vector<uint8_t> pixels;
    };

    // nullptr (logged) when the bytes are not a usable TrueType font.
    static std::shared_ptr<Font> fromBytes(std::vector<uint8_t> bytes, std::string name);
    ~Font();

    const std::string& name() const { return mName; }
    // 0 when the face has no glyph for the code point.
    int glyphIndex(char32_t codePoint) const;
    bool hasGlyph(char32_t codePoint) const { return glyphIndex(codePoint) != 0; }
    VMetrics vmetrics() const { return mVMetrics; }
    GlyphMetrics glyphMetrics(int glyph) const;
    // Horizontal kerning adjustment per em between two glyphs of this face.
    float kerning(int left, int right) const;
    Bitmap rasterize(int glyph, float emPixels) const;

  private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> mImpl;
    std::string mName;
    VMetrics mVMetrics;
    float mUnitsPerEm = 1.0f;
};

} // namespace engine
