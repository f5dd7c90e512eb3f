// Sprite quads and nine-slice grids.
#include "engine/render/SpriteRenderer.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {

namespace {
const Material& spriteMaterial() {
    // Built on the first call and then handed to every renderer, so all sprites start with the
    // same material object, which merging them into one draw call relies on.
    static const Material material("sprite");
    return material;
}
} // namespace

SpriteRenderer::SpriteRenderer() {
    setMaterial(spriteMaterial());
}

void SpriteRenderer::onCreate() {
    // Needs both a sprite and a rectangle set beforehand. withRect returns a new sprite, so one
    // shared with other renderers stays as it was, and clearing the flag keeps a second call from
    // cutting again.
    if (mHaveRect && mSprite) {
        mSprite = mSprite->withRect(mRect);
        mHaveRect = false;
        changed();
    }
}

void SpriteRenderer::setSprite(std::shared_ptr<Sprite> sprite) {
    mSprite = std::move(sprite);
    changed();
}

void SpriteRenderer::setColor(Color color) {
    if (!(color == mColor)) {
        mColor = color;
        changed();
    }
}

void SpriteRenderer::setFlipX(bool flip) {
    if (flip != mFlipX) {
        mFlipX = flip;
        changed();
    }
}

void SpriteRenderer::setFlipY(bool flip) {
    if (flip != mFlipY) {
        mFlipY = flip;
        changed();
    }
}

void SpriteRenderer::setDrawMode(DrawMode mode) {
    mDrawMode = mode;
    changed();
}

void SpriteRenderer::setSize(Vec2 size) {
    mSize = size;
    // Until this is set, a sliced sprite takes the sprite's own size rather than the 1x1 default
    // of mSize.
    mSizeSet = true;
    changed();
}

void SpriteRenderer::setSpriteRect(Rect rect) {
    mRect = rect;
    mHaveRect = true;
    changed();
}

const Texture* SpriteRenderer::mainTextureOverride() const {
    return mSprite ? mSprite->texture().get() : nullptr;
}

bool SpriteRenderer::buildLocal(std::vector<RenderDevice::Vertex>& vertices,
                                std::vector<uint32_t>& indices) {
    if (!mSprite)
        return false;
    const Sprite& s = *mSprite;
    // Sliced mode without a border falls back to the plain quad, and then mSize is ignored too.
    bool sliced = mDrawMode == DrawMode::Sliced && s.hasBorder();
    Vec2 size = sliced && mSizeSet ? mSize : s.size();
    Vec2 pivot = s.pivot();
    // Puts the pivot at the local origin: pivot 0.5 and width 2 give x from -1 to 1.
    float x0 = -pivot.x * size.x, x1 = x0 + size.x;
    float y0 = -pivot.y * size.y, y1 = y0 + size.y;
    Rect uv = s.uvRect();
    float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;

    std::vector<float> xs{x0, x1}, ys{y0, y1}, us{u0, u1}, vs{v0, v1};
    if (sliced) {
        float ppu = s.pixelsPerUnit();
        Vec4 b = s.border();
        float tw = float(s.texture()->width()), th = float(s.texture()->height());
        float left = b.x / ppu, bottom = b.y / ppu, right = b.z / ppu, top = b.w / ppu;
        // A sliced sprite smaller than its borders shrinks the borders, never turns inside out.
        float w = std::max(x1 - x0, 0.0f), h = std::max(y1 - y0, 0.0f);
        // Both borders shrink by one factor and keep their proportion: 0.5 and 0.5 in a width of
        // 0.6 become 0.3 each, leaving a middle column of zero width.
        if (left + right > w && left + right > 0) {
            float k = w / (left + right);
            left *= k;
            right *= k;
        }
        if (bottom + top > h && bottom + top > 0) {
            float k = h / (bottom + top);
            bottom *= k;
            top *= k;
        }
        xs = {x0, x0 + left, x1 - right, x1};
        ys = {y0, y0 + bottom, y1 - top, y1};
        // Borders are divided by the size of the whole texture, not of the rect, because the
        // coordinates span the texture. They use the unshrunk pixels, so a squeezed corner still
        // shows its full picture.
        us = {u0, u0 + b.x / tw, u1 - b.z / tw, u1};
        vs = {v0, v0 + b.y / th, v1 - b.w / th, v1};
    }
    uint32_t color = RenderDevice::packColor(mColor);
    // A plain quad has 2x2 points and 6 indices; a sliced one has 4x4 points, 9 cells and 54
    // indices.
    size_t cols = xs.size(), rows = ys.size();
    vertices.clear();
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < cols; ++c) {
            RenderDevice::Vertex v;
            // Flipping mirrors around the pivot, the sprite's own origin.
            v.px = mFlipX ? -xs[c] : xs[c];
            v.py = mFlipY ? -ys[r] : ys[r];
            v.u = us[c];
            v.v = vs[r];
            v.color = color;
            vertices.push_back(v);
        }
    // Flipping both axes is a half turn, which keeps the winding, so only a single flip counts.
    bool mirrored = mFlipX != mFlipY;
    indices.clear();
    for (size_t r = 0; r + 1 < rows; ++r)
        for (size_t c = 0; c + 1 < cols; ++c) {
            auto at = [&](size_t rr, size_t cc) { return static_cast<uint32_t>(rr * cols + cc); };
            uint32_t bl = at(r, c), tl = at(r + 1, c), tr = at(r + 1, c + 1), br = at(r, c + 1);
            // Front faces run clockwise as seen; a single mirror reverses them, so swap back.
            if (mirrored)
                indices.insert(indices.end(), {bl, tr, tl, tr, bl, br});
            else
                indices.insert(indices.end(), {bl, tl, tr, tr, br, bl});
        }
    return true;
}

} // namespace engine
