// Merging graphic meshes into a canvas's batches.
#include "engine/ui/UiDrawList.h"

#include "engine/render/Texture.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace engine {

namespace {

// Word-wise mixing: the geometry of every interface not under a window goes through it at
// every redraw check.
inline uint64_t mixWord(uint64_t h, uint64_t w) {
    // The shifted copies of h make the result depend on the order of the words as well as on their
    // values.
    return h ^ (w + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}
// The bytes of `size` as words; a short tail is zero-padded.
inline uint64_t mixWords(uint64_t h, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w = 0;
        // memcpy reads the word without requiring the data to be 8-byte aligned.
        std::memcpy(&w, bytes + i, 8);
        h = mixWord(h, w);
    }
    // Three 4-byte indices are 12 bytes: one full word, then a 4-byte tail.
    if (i < size) {
        uint64_t w = 0;
        std::memcpy(&w, bytes + i, size - i);
        h = mixWord(h, w);
    }
    return h;
}

} // namespace

void UiDrawList::append(const UiMesh& mesh, const Mat4& toScreen, Color tint, const Rect* clip) {
    if (mesh.empty())
        return;
    // Serves both as the offset for this mesh's indices and as the size to roll back to if the
    // mesh is dropped.
    const uint32_t base = static_cast<uint32_t>(mVertices.size());
    // The box starts inverted, so the first vertex sets both corners.
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    for (const auto& v : mesh.vertices()) {
        Vec3 p = toScreen.transformPoint(Vec3(v.position, 0.0f));
        mVertices.push_back({p.xy(), v.uv, v.color * tint});
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Tested before any index or batch is added, so truncating the vertices undoes everything.
    if (outside(lo, hi, clip)) {
        mVertices.resize(base);
        return;
    }
    extendBounds(lo, hi, clip);
    for (const auto& part : mesh.parts()) {
        if (part.indexCount == 0)
            continue;
        bool merge = false;
        if (!mBatches.empty()) {
            const Batch& last = mBatches.back();
            // Only the last batch is a candidate, because joining an earlier one would change the
            // draw order. Clip rectangles are compared only when both sides are clipped.
            merge = last.texture == part.texture && last.clipped == (clip != nullptr) &&
                    (!clip || last.clip == *clip);
        }
        if (!merge) {
            Batch b;
            b.texture = part.texture;
            b.clipped = clip != nullptr;
            if (clip)
                b.clip = *clip;
            b.firstIndex = static_cast<uint32_t>(mIndices.size());
            mBatches.push_back(b);
        }
        // Mesh indices count from the mesh's own first vertex: with base 8, index 2 becomes 10.
        for (uint32_t i = 0; i < part.indexCount; ++i)
            mIndices.push_back(base + mesh.indices()[part.firstIndex + i]);
        mBatches.back().indexCount += part.indexCount;
    }
}

// Cuts the box to the view and the clip before the union, so hidden parts of a piece do not widen
// the bounds.
void UiDrawList::extendBounds(Vec2 lo, Vec2 hi, const Rect* clip) {
    Rect r{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    if (mHasView)
        r = RectMask2D::intersect(r, mView);
    if (clip)
        r = RectMask2D::intersect(r, *clip);
    // The first piece replaces the bounds; a union with the empty default would pull in the
    // origin.
    if (!mHasBounds) {
        mBounds = r;
        mHasBounds = true;
        return;
    }
    const float x0 = std::min(mBounds.x, r.x), y0 = std::min(mBounds.y, r.y);
    const float x1 = std::max(mBounds.xMax(), r.xMax()), y1 = std::max(mBounds.yMax(), r.yMax());
    mBounds = {x0, y0, x1 - x0, y1 - y0};
}

// Touching edges count as outside: with a view from x 0 to 100, geometry starting at x 100 is
// dropped.
bool UiDrawList::outside(Vec2 lo, Vec2 hi, const Rect* clip) const {
    const auto misses = [&](const Rect& r) {
        return hi.x <= r.x || lo.x >= r.xMax() || hi.y <= r.y || lo.y >= r.yMax();
    };
    return (mHasView && misses(mView)) || (clip && misses(*clip));
}

// Keeps the view and sortingOrder, and the vectors keep their capacity for the next build.
void UiDrawList::clear() {
    mVertices.clear();
    mIndices.clear();
    mBatches.clear();
    mBounds = {};
    mHasBounds = false;
}

uint64_t UiDrawList::hash() const {
    // Over the geometry and the batch textures' identities and versions.
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            h ^= bytes[i];
            h *= 1099511628211ull;
        }
    };
    mix(&sortingOrder, sizeof sortingOrder);
    // The geometry is most of the bytes: mixed a word at a time.
    if (!mVertices.empty())
        h = mixWords(h, mVertices.data(), mVertices.size() * sizeof(Vertex));
    if (!mIndices.empty())
        h = mixWords(h, mIndices.data(), mIndices.size() * sizeof(uint32_t));
    for (const Batch& b : mBatches) {
        // Mixes the texture's address, not its pixels; the version stands in for changed contents.
        const Texture* t = b.texture.get();
        mix(&t, sizeof t);
        uint64_t version = t ? t->version() : 0;
        mix(&version, sizeof version);
        mix(&b.clip, sizeof b.clip);
        mix(&b.firstIndex, sizeof b.firstIndex);
        mix(&b.indexCount, sizeof b.indexCount);
    }
    return h;
}

} // namespace engine
