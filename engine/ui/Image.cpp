// Sprite geometry: simple, nine-sliced and filled.
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Builds the quads or triangles of a sprite from the stored settings. The setters store a value
// and call changed(); populateMesh then works out the target rect with drawRect and picks simple,
// sliced or filled, and filled hands Radial360 on to radial. Positions and texture coordinates are
// cut by the same fractions in the filled modes, so the picture is revealed rather than squeezed.
// Without a sprite the geometry uses a null texture and the full 0 to 1 texture range.
void Image::setSprite(std::shared_ptr<Sprite> sprite) {
    mSprite = std::move(sprite);
    changed();
}

// Clearing with an empty path counts as success. A failed load still goes through setSprite, so
// the previous sprite is dropped too.
bool Image::loadSprite(std::string_view path) {
    if (path.empty()) {
        setSprite(nullptr);
        return true;
    }
    auto sprite = Sprite::load(std::string(path));
    setSprite(sprite);
    return sprite != nullptr;
}

void Image::setType(Type type) {
    mType = type;
    changed();
}
void Image::setFillMethod(FillMethod method) {
    mFillMethod = method;
    changed();
}
void Image::setFillOrigin(int origin) {
    mFillOrigin = origin;
    changed();
}
void Image::setFillAmount(float amount) {
    // Replaces NaN and infinity by 0 before the comparison; a stored NaN would never equal itself,
    // and the early return for unchanged values would stop working.
    amount = std::isfinite(amount) ? clamp01(amount) : 0.0f;
    if (amount == mFillAmount)
        return;
    mFillAmount = amount;
    changed();
}
void Image::setFillClockwise(bool clockwise) {
    mFillClockwise = clockwise;
    changed();
}
void Image::setFillCenter(bool fill) {
    mFillCenter = fill;
    changed();
}
void Image::setPreserveAspect(bool preserve) {
    mPreserveAspect = preserve;
    changed();
}
void Image::setPixelsPerUnitMultiplier(float multiplier) {
    // sliced divides by this value, so zero, negative and non-finite input falls back to 1.
    mPixelsPerUnitMultiplier = std::isfinite(multiplier) && multiplier > 0.0f ? multiplier : 1.0f;
    changed();
}

void Image::setNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !mSprite)
        return;
    const Vec2 size = mSprite->size();
    rt->setSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
    rt->setSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

Vec2 Image::preferredSize() {
    return mSprite ? mSprite->size() : Vec2{};
}

Rect Image::drawRect() const {
    const RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    // Sliced images ignore preserveAspect, even when populateMesh ends up drawing them as a simple
    // quad for lack of a border.
    if (!mPreserveAspect || !mSprite || mType == Type::Sliced)
        return r;
    const Vec2 size = mSprite->size();
    // The negated comparisons also catch NaN, which a plain <= 0 test would let through to the
    // divisions below.
    if (!(size.x > 0.0f) || !(size.y > 0.0f) || !(r.width > 0.0f) || !(r.height > 0.0f))
        return r;
    // Shrink one side to keep the sprite's proportions, placed around the pivot.
    const Vec2 pivot = rt->pivot();
    const float aspect = size.x / size.y;
    // The rect is wider than the sprite, so its width shrinks. A square sprite in a 200 by 100
    // rect gets width 100, and a pivot of 0.5 moves x by half of the spare 100.
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        const float h = r.width / aspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

void Image::populateMesh(UiMesh& mesh) {
    const Rect r = drawRect();
    if (!(r.width > 0.0f) || !(r.height > 0.0f))
        return;
    const Color c = displayColor();
    mesh.setTexture(mSprite ? mSprite->texture() : nullptr);
    switch (mType) {
    case Type::Sliced:
        // A sprite rect clamped to nothing has no pixels to take border fractions of.
        if (mSprite && mSprite->hasBorder() && mSprite->rect().width > 0.0f &&
            mSprite->rect().height > 0.0f) {
            sliced(mesh, r, c);
            return;
        }
        simple(mesh, r, c);
        return;
    case Type::Filled:
        filled(mesh, r, c);
        return;
    default:
        simple(mesh, r, c);
    }
}

namespace {
Rect spriteUv(const std::shared_ptr<Sprite>& sprite) {
    return sprite ? sprite->uvRect() : Rect(0, 0, 1, 1);
}
} // namespace

void Image::simple(UiMesh& mesh, const Rect& r, Color c) const {
    const Rect uv = spriteUv(mSprite);
    mesh.addQuad(r.min(), r.max(), uv.min(), uv.max(), c);
}

// Cuts the rect into a 3 by 3 grid. It dereferences mSprite and divides by its pixel size, so the
// caller must first check for a sprite with a non-empty rect.
void Image::sliced(UiMesh& mesh, const Rect& r, Color c) const {
    const Rect uv = spriteUv(mSprite);
    const Vec4 border = mSprite->border(); // left, bottom, right, top in pixels
    const Rect px = mSprite->rect();
    const float unitsPerPixel = 1.0f / (mSprite->pixelsPerUnit() * mPixelsPerUnitMultiplier);
    float left = border.x * unitsPerPixel, bottom = border.y * unitsPerPixel;
    float right = border.z * unitsPerPixel, top = border.w * unitsPerPixel;
    // A rect smaller than its corners shrinks them together instead of overlapping them.
    if (left + right > r.width && left + right > 0.0f) {
        // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each. They then fill the
        // width exactly and leave an empty middle column.
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0.0f) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.y, r.y + bottom, r.yMax() - top, r.yMax()};
    // Texture cuts use the unscaled pixel border, so a corner shows all of its artwork however
    // small it is drawn. A border of 16 in a sprite 64 wide cuts at a quarter of the texture
    // range.
    const float us[4] = {uv.x, uv.x + uv.width * border.x / px.width,
                         uv.xMax() - uv.width * border.z / px.width, uv.xMax()};
    const float vs[4] = {uv.y, uv.y + uv.height * border.y / px.height,
                         uv.yMax() - uv.height * border.w / px.height, uv.yMax()};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !mFillCenter)
                continue;
            // Skips the empty cells left by a zero border or by shrunken corners.
            if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f)
                continue;
            mesh.addQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                         {us[i + 1], vs[j + 1]}, c);
        }
}

void Image::filled(UiMesh& mesh, const Rect& r, Color c) const {
    if (mFillAmount <= 0.0f)
        return;
    const Rect uv = spriteUv(mSprite);
    if (mFillMethod == FillMethod::Radial360) {
        radial(mesh, r, uv, c);
        return;
    }
    Vec2 lo = r.min(), hi = r.max(), uvLo = uv.min(), uvHi = uv.max();
    const float f = mFillAmount;
    if (mFillMethod == FillMethod::Horizontal) {
        // Origin 1 holds the right edge and moves the left one; other values fill from the left.
        // At 0.25 of a width of 200, the quad is 50 wide and shows a quarter of the sprite.
        if (mFillOrigin == 1) {
            lo.x = hi.x - r.width * f;
            uvLo.x = uvHi.x - uv.width * f;
        } else {
            hi.x = lo.x + r.width * f;
            uvHi.x = uvLo.x + uv.width * f;
        }
    } else {
        if (mFillOrigin == 1) {
            lo.y = hi.y - r.height * f;
            uvLo.y = uvHi.y - uv.height * f;
        } else {
            hi.y = lo.y + r.height * f;
            uvHi.y = uvLo.y + uv.height * f;
        }
    }
    mesh.addQuad(lo, hi, uvLo, uvHi, c);
}

void Image::radial(UiMesh& mesh, const Rect& r, const Rect& uv, Color c) const {
    // A fan from the centre to the rect's edge, from the origin's direction, sweeping
    // fillAmount of a full turn; the rect's corners are added where the sweep passes them.
    const Vec2 centre = r.center();
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    static const float ORIGIN_ANGLES[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    // setFillOrigin stores any int, so the clamp keeps the table index in range.
    const float start = ORIGIN_ANGLES[std::clamp(mFillOrigin, 0, 3)] * DEG2RAD;
    // Angles grow counterclockwise, so a clockwise fill has a negative sweep.
    const float sweep = 2.0f * PI * mFillAmount * (mFillClockwise ? -1.0f : 1.0f);
    // Follows a ray from the centre to the nearer of the vertical and horizontal edges. With half
    // sizes 100 and 50, a 45 degree ray meets the top first, at (50, 50) from the centre. The
    // thresholds avoid dividing by a near-zero component; sine and cosine are never both that
    // small, so t is always replaced.
    const auto edgePoint = [&](float angle) {
        const float dx = std::cos(angle), dy = std::sin(angle);
        float t = 1e30f;
        if (std::fabs(dx) > 1e-6f)
            t = std::min(t, hw / std::fabs(dx));
        if (std::fabs(dy) > 1e-6f)
            t = std::min(t, hh / std::fabs(dy));
        return Vec2{centre.x + dx * t, centre.y + dy * t};
    };
    const auto uvOf = [&](Vec2 p) {
        return Vec2{uv.x + (p.x - r.x) / r.width * uv.width,
                    uv.y + (p.y - r.y) / r.height * uv.height};
    };
    std::vector<float> angles{start};
    // atan2 gives the true corner directions, which are at 45 degrees only in a square.
    const float cornerAngles[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw),
                                   std::atan2(-hh, hw)};
    // Corners in sweep order: measure each corner's progress along the sweep.
    std::vector<std::pair<float, float>> along;
    for (float a : cornerAngles) {
        // Turns the corner angle into a distance from the start in the sweep's direction, within
        // one turn. In a square filled clockwise from the top, the top right corner is 45 degrees
        // along and the top left one 315, so a quarter fill passes only the first.
        float d = a - start;
        if (sweep < 0.0f)
            d = -d;
        d = std::fmod(d, 2.0f * PI);
        if (d < 0.0f)
            d += 2.0f * PI;
        // Corners that practically coincide with either end are left out, as they would only add
        // triangles without area. Those inside the sweep are needed, or a straight chord would cut
        // the corner off.
        if (d > 1e-5f && d < std::fabs(sweep) - 1e-5f)
            along.push_back({d, a});
    }
    std::sort(along.begin(), along.end());
    for (auto& [d, a] : along)
        angles.push_back(a);
    angles.push_back(start + sweep);
    const uint32_t centreIndex = mesh.addVertex(centre, uvOf(centre), c);
    uint32_t previous = 0;
    // The first point only sets previous; each later one closes a triangle with the centre. A full
    // turn has six points, the last on top of the first, and five triangles.
    for (size_t i = 0; i < angles.size(); ++i) {
        const Vec2 p = edgePoint(angles[i]);
        const uint32_t index = mesh.addVertex(p, uvOf(p), c);
        if (i > 0)
            mesh.addTriangle(centreIndex, previous, index);
        previous = index;
    }
}

} // namespace engine
