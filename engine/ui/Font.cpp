// The stb_truetype implementation lives here, compiled once for the whole engine.
#include "engine/ui/Font.h"

#include "engine/core/Log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <cmath>

namespace engine {

// Loads a TrueType font from memory, checks it before stb_truetype uses it, and then serves
// metrics and glyph bitmaps. fromBytes() returns either a fully set up font or null with a logged
// error. Metrics are returned in ems, independent of pixel size, and rasterize() alone takes a
// size.
struct Font::Impl {
    std::vector<uint8_t> bytes;
    stbtt_fontinfo info{};
    bool hasKerning = false;
};

Font::~Font() = default;

namespace {

uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) |
           b[at + 3];
}
uint16_t be16(const std::vector<uint8_t>& b, size_t at) {
    return uint16_t((b[at] << 8) | b[at + 1]);
}

// stb_truetype trusts the table directory; check that it and every table lie in the file.
bool tablesInside(const std::vector<uint8_t>& bytes, size_t offset) {
    // The fixed header takes 12 bytes and each table record 16, so 10 tables need 172 bytes from
    // the offset. Both checks come before the reads they cover.
    if (offset + 12 > bytes.size())
        return false;
    const size_t tables = be16(bytes, offset + 4);
    if (offset + 12 + tables * 16 > bytes.size())
        return false;
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = offset + 12 + i * 16;
        // 64-bit sums keep two large 32-bit values from wrapping: 0xFFFFFFF0 plus 0x20 would
        // otherwise become 0x10 and pass.
        const uint64_t start = be32(bytes, record + 8), length = be32(bytes, record + 12);
        if (start + length > bytes.size())
            return false;
    }
    return true;
}

} // namespace

std::shared_ptr<Font> Font::fromBytes(std::vector<uint8_t> bytes, std::string name) {
    // stb_truetype reads tables by offsets it finds in the file; refuse what is obviously not a
    // font before handing it over.
    if (bytes.size() < 16) {
        Log::error(logLine("font ", name, ": file too small"));
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->bytes = std::move(bytes);
    // Taken after the move, because stb_truetype keeps this pointer in info. The bytes must stay
    // unchanged for as long as info is used, so both live in Impl.
    const unsigned char* data = impl->bytes.data();
    int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0) {
        Log::error(logLine("font ", name, ": not a TrueType font"));
        return nullptr;
    }
    if (!tablesInside(impl->bytes, static_cast<size_t>(offset))) {
        Log::error(logLine("font ", name, ": damaged table directory"));
        return nullptr;
    }
    if (!stbtt_InitFont(&impl->info, data, offset)) {
        Log::error(logLine("font ", name, ": not a TrueType font"));
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->mName = std::move(name);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
    float perEm = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
    // The negated comparison also rejects NaN. Descent is normally negative, so ascent minus
    // descent is the line's height and must be positive.
    if (!(perEm > 0.0f) || !std::isfinite(perEm) || ascent - descent <= 0) {
        Log::error(logLine("font ", font->mName, ": bad metrics"));
        return nullptr;
    }
    // With 2048 units per em, an ascent of 1536 becomes 0.75.
    font->mVMetrics = {ascent * perEm, descent * perEm, gap * perEm};
    font->mUnitsPerEm = 1.0f / perEm;
    impl->hasKerning = impl->info.kern != 0 || impl->info.gpos != 0;
    font->mImpl = std::move(impl);
    return font;
}

// A code point the font lacks gives 0, the missing-glyph index.
int Font::glyphIndex(char32_t codePoint) const {
    return stbtt_FindGlyphIndex(&mImpl->info, static_cast<int>(codePoint));
}

Font::GlyphMetrics Font::glyphMetrics(int glyph) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&mImpl->info, glyph, &advance, &bearing);
    return {advance / mUnitsPerEm, bearing / mUnitsPerEm};
}

float Font::kerning(int left, int right) const {
    if (!mImpl->hasKerning)
        return 0.0f;
    return stbtt_GetGlyphKernAdvance(&mImpl->info, left, right) / mUnitsPerEm;
}

Font::Bitmap Font::rasterize(int glyph, float emPixels) const {
    Bitmap out;
    // Zero, negative, NaN and oversized requests return an empty bitmap.
    if (!(emPixels > 0.0f) || emPixels > 1024.0f)
        return out;
    float scale = emPixels / mUnitsPerEm;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&mImpl->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // Glyphs without an outline, such as a space, end here with an empty bitmap.
    if (w <= 0 || h <= 0 || w > 2048 || h > 2048)
        return out;
    out.width = w;
    out.height = h;
    // Offsets run from the glyph origin to the bitmap's top-left corner with y pointing down, so
    // offsetY is usually negative.
    out.offsetX = x0;
    out.offsetY = y0;
    out.pixels.assign(static_cast<size_t>(w) * h, 0);
    // The stride equals the width, so rows are packed without padding.
    stbtt_MakeGlyphBitmap(&mImpl->info, out.pixels.data(), w, h, w, scale, scale, glyph);
    return out;
}

} // namespace engine
