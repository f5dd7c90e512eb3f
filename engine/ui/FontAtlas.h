// Glyph bitmaps of one pixel size, packed into pages on first use. Text of every face at that
// size shares the pages, so a label mixing Comfortaa, DejaVu and icon glyphs stays one batch.
// Pages are coverage (one byte a pixel); `version` tells the renderer when to upload again.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Font;
class Texture;

class FontAtlas {
  public:
    // Pages hold about sixteen glyphs a row, between these sizes: small text needs no large
    // pages, and memory matters on phones and in the browser.
    static constexpr int MIN_PAGE_SIZE = 256;
    static constexpr int MAX_PAGE_SIZE = 1024;
    static constexpr int PADDING = 2; // keeps bilinear sampling and outlines from bleeding
    static constexpr int MAX_PAGES = 8;

    struct Glyph {
        bool visible = false; // false for spaces and for glyphs that did not fit
        int page = 0;
        // Box relative to the pen on the baseline, in pixels of this atlas's size, y up.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        Vec2 uvMin, uvMax; // uv origin bottom-left, like the renderer's textures
    };
    struct Page {
        std::vector<uint8_t> coverage; // pageSize() squared, row 0 at the top
        uint64_t version = 0;
        // Region written since the texture was last brought up to date (empty when x0 >= x1).
        int dirtyX0 = 0, dirtyY0 = 0, dirtyX1 = 0, dirtyY1 = 0;
        std::shared_ptr<Texture> texture;
    };

    explicit FontAtlas(int pixelSize);

    int pixelSize() const { return mPixelSize; }
    int pageSize() const { return mPageSize; }
    // Rasterizes on first use; later calls answer from the cache.
    const Glyph& glyph(const Font& font, int glyphIndex);
    const std::vector<Page>& pages() const { return mPages; }
    // The page as a texture (white, coverage in alpha), brought up to date with the glyphs
    // added since the last call; nullptr for a page that does not exist.
    std::shared_ptr<Texture> texture(int page);

    // The sizes glyphs are rendered at; text of any size uses the nearest bucket at or above
    // its pixel size (the largest one beyond that), scaled.
    static const std::vector<int>& buckets();
    static int bucketFor(float pixels);

  private:
    bool place(int width, int height, int& x, int& y, int& page);

    int mPixelSize;
    int mPageSize;
    std::vector<Page> mPages;
    std::map<std::pair<const Font*, int>, Glyph> mGlyphs;
    // Shelf packing on the last page.
    int mShelfX = 0, mShelfY = 0, mShelfHeight = 0;
    bool mFullLogged = false;
};

} // namespace engine
