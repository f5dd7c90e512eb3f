// Shelf packing of glyph bitmaps into coverage pages.
#include "engine/ui/FontAtlas.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

#include <cmath>

namespace engine {

// Rasterizes glyphs at one pixel size on first use, packs their coverage into square pages and
// hands those pages out as textures. glyph() answers from its cache or asks place() for a spot,
// copies the bitmap in and widens the page's dirty rectangle. texture() then creates the page's
// texture or uploads just that rectangle, so a new glyph reaches an existing texture only on the
// next texture() call for its page. The page side is fixed here: 24 px wants 384, which doubling
// from 256 turns into 512.
FontAtlas::FontAtlas(int pixelSize) : mPixelSize(pixelSize), mPageSize(MIN_PAGE_SIZE) {
    while (mPageSize < MAX_PAGE_SIZE && mPageSize < pixelSize * 16)
        mPageSize *= 2;
}

const std::vector<int>& FontAtlas::buckets() {
    static const std::vector<int> sizes{12, 16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 128};
    return sizes;
}

int FontAtlas::bucketFor(float pixels) {
    const auto& sizes = buckets();
    // Written as a negation so that NaN, as well as zero and negative sizes, gets the smallest
    // bucket.
    if (!(pixels > 0.0f))
        return sizes.front();
    // The 0.01 slack keeps rounding noise from moving text up a bucket: 16.005 still gives 16,
    // while 16.5 gives 20 and 200 falls through to 128.
    for (int s : sizes)
        if (static_cast<float>(s) >= pixels - 0.01f)
            return s;
    return sizes.back();
}

// Reserves the bitmap plus padding on every side, but returns the position of the bitmap itself. A
// 10x12 glyph takes 14x16, so the first lands at (2, 2) and the next on that shelf at x = 16.
bool FontAtlas::place(int width, int height, int& x, int& y, int& page) {
    int w = width + PADDING * 2, h = height + PADDING * 2;
    if (w > mPageSize || h > mPageSize)
        return false;
    if (mPages.empty()) {
        mPages.emplace_back();
        mPages.back().coverage.assign(static_cast<size_t>(mPageSize) * mPageSize, 0);
        mShelfX = mShelfY = mShelfHeight = 0;
    }
    if (mShelfX + w > mPageSize) {
        mShelfY += mShelfHeight;
        mShelfX = 0;
        mShelfHeight = 0;
    }
    // Checked after the shelf wrap, since a new shelf may be what runs off the bottom. Only the
    // last page is ever filled, and pages are never removed, so page numbers in cached glyphs stay
    // valid.
    if (mShelfY + h > mPageSize) {
        if (static_cast<int>(mPages.size()) >= MAX_PAGES)
            return false;
        mPages.emplace_back();
        mPages.back().coverage.assign(static_cast<size_t>(mPageSize) * mPageSize, 0);
        mShelfX = mShelfY = mShelfHeight = 0;
    }
    x = mShelfX + PADDING;
    y = mShelfY + PADDING;
    page = static_cast<int>(mPages.size()) - 1;
    mShelfX += w;
    if (h > mShelfHeight)
        mShelfHeight = h;
    return true;
}

const FontAtlas::Glyph& FontAtlas::glyph(const Font& font, int glyphIndex) {
    // The key holds the font's address, so entries mean something only while that Font lives;
    // FontLibrary drops its atlases when setFace() or reset() replaces faces.
    auto key = std::make_pair(&font, glyphIndex);
    auto it = mGlyphs.find(key);
    if (it != mGlyphs.end())
        return it->second;
    Glyph g;
    Font::Bitmap bitmap = font.rasterize(glyphIndex, static_cast<float>(mPixelSize));
    int x = 0, y = 0, page = 0;
    if (bitmap.width > 0 && bitmap.height > 0) {
        if (place(bitmap.width, bitmap.height, x, y, page)) {
            // Taken only after place(), which may grow mPages and move its elements.
            Page& p = mPages[page];
            for (int row = 0; row < bitmap.height; ++row)
                std::copy_n(bitmap.pixels.data() + static_cast<size_t>(row) * bitmap.width,
                            bitmap.width,
                            p.coverage.data() + static_cast<size_t>(y + row) * mPageSize + x);
            ++p.version;
            // Emptying the rectangle resets only its x values, so the old y values must be
            // overwritten here rather than merged.
            if (p.dirtyX0 >= p.dirtyX1) {
                p.dirtyX0 = x;
                p.dirtyY0 = y;
                p.dirtyX1 = x + bitmap.width;
                p.dirtyY1 = y + bitmap.height;
            } else {
                p.dirtyX0 = std::min(p.dirtyX0, x);
                p.dirtyY0 = std::min(p.dirtyY0, y);
                p.dirtyX1 = std::max(p.dirtyX1, x + bitmap.width);
                p.dirtyY1 = std::max(p.dirtyY1, y + bitmap.height);
            }
            g.visible = true;
            g.page = page;
            g.x0 = static_cast<float>(bitmap.offsetX);
            g.x1 = static_cast<float>(bitmap.offsetX + bitmap.width);
            // Flips the raster's downward y to upward: offsetY -10 with height 12 gives y1 = 10
            // and y0 = -2.
            g.y1 = static_cast<float>(-bitmap.offsetY);
            g.y0 = static_cast<float>(-(bitmap.offsetY + bitmap.height));
            const float inv = 1.0f / mPageSize;
            // Page row 0 is the top; uv v grows upwards.
            g.uvMin = {x * inv, 1.0f - (y + bitmap.height) * inv};
            g.uvMax = {(x + bitmap.width) * inv, 1.0f - y * inv};
        } else if (!mFullLogged) {
            mFullLogged = true;
            Log::warning(
                logLine("font atlas ", mPixelSize, "px is full; further glyphs are not drawn"));
        }
    }
    // Blank glyphs and those that did not fit are cached too, as invisible, so they are not
    // rasterized again. Map nodes do not move, so the returned reference survives later
    // insertions.
    return mGlyphs.emplace(key, g).first->second;
}

std::shared_ptr<Texture> FontAtlas::texture(int page) {
    if (page < 0 || page >= static_cast<int>(mPages.size()))
        return nullptr;
    Page& p = mPages[page];
    if (!p.texture) {
        p.texture = Texture::fromAlpha(mPageSize, mPageSize, p.coverage);
        if (p.texture) {
            p.texture->setName(logLine("glyphs ", mPixelSize, "px page ", page));
            p.texture->setFilter(Texture::Filter::Bilinear);
            // Later glyphs are written into the CPU copy and uploaded by region.
            p.texture->setReadable(true);
        }
        // Creation used the whole coverage, so nothing is pending. If it failed, the next call
        // tries again from the full page.
        p.dirtyX0 = p.dirtyX1 = 0;
        return p.texture;
    }
    if (p.dirtyX0 < p.dirtyX1 && p.dirtyY0 < p.dirtyY1) {
        const int w = p.dirtyX1 - p.dirtyX0, h = p.dirtyY1 - p.dirtyY0;
        // Filled with 255 so that colour stays white; the loop writes only the alpha byte.
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                rgba[(static_cast<size_t>(row) * w + col) * 4 + 3] =
                    p.coverage[static_cast<size_t>(p.dirtyY0 + row) * mPageSize + p.dirtyX0 + col];
        p.texture->updateRegion(p.dirtyX0, p.dirtyY0, w, h, rgba);
        p.dirtyX0 = p.dirtyX1 = 0;
    }
    return p.texture;
}

} // namespace engine
