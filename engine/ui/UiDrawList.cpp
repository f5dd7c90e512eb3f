// Merging graphic meshes into a canvas's batches.
#include "engine/ui/UiDrawList.h"

#include "engine/render/Texture.h"
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace engine {

void UiDrawList::append(const UiMesh& mesh, const Mat4& toScreen, Color tint, const Rect* clip) {
    if (mesh.empty())
        return;
    const uint32_t base = static_cast<uint32_t>(mVertices.size());
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    for (const auto& v : mesh.vertices()) {
        Vec3 p = toScreen.transformPoint(Vec3(v.position, 0.0f));
        mVertices.push_back({p.xy(), v.uv, v.color * tint});
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    if (outside(lo, hi, clip)) {
        mVertices.resize(base);
        return;
    }
    for (const auto& part : mesh.parts()) {
        if (part.indexCount == 0)
            continue;
        bool merge = false;
        if (!mBatches.empty()) {
            const Batch& last = mBatches.back();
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
        for (uint32_t i = 0; i < part.indexCount; ++i)
            mIndices.push_back(base + mesh.indices()[part.firstIndex + i]);
        mBatches.back().indexCount += part.indexCount;
    }
}

bool UiDrawList::outside(Vec2 lo, Vec2 hi, const Rect* clip) const {
    const auto misses = [&](const Rect& r) {
        return hi.x <= r.x || lo.x >= r.xMax() || hi.y <= r.y || lo.y >= r.yMax();
    };
    return (mHasView && misses(mView)) || (clip && misses(*clip));
}

void UiDrawList::clear() {
    mVertices.clear();
    mIndices.clear();
    mBatches.clear();
}

uint64_t UiDrawList::hash() const {
    // FNV-1a over the geometry and the batch textures' identities and versions.
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            h ^= bytes[i];
            h *= 1099511628211ull;
        }
    };
    mix(&sortingOrder, sizeof sortingOrder);
    if (!mVertices.empty())
        mix(mVertices.data(), mVertices.size() * sizeof(Vertex));
    if (!mIndices.empty())
        mix(mIndices.data(), mIndices.size() * sizeof(uint32_t));
    for (const Batch& b : mBatches) {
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
