// What one canvas draws this frame, in screen pixels (origin bottom-left): vertices, indices
// and batches in draw order. Consecutive geometry with the same texture and clip rectangle is
// one batch, so the renderer issues one draw call per batch with a scissor for the clip.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture;
class UiMesh;

class UiDrawList {
  public:
    struct Vertex {
        Vec2 position;
        Vec2 uv;
        Color color;
    };
    struct Batch {
        std::shared_ptr<Texture> texture; // nullptr: white
        bool clipped = false;
        Rect clip; // screen pixels, when clipped
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    // Appends a graphic's mesh moved by `toScreen`, its colours multiplied by `tint` (canvas
    // group alpha), clipped by `clip` when given. Geometry wholly outside the view (or its
    // clip) is left out: HUD elements parked off-screen cost no vertices, split no batches and
    // ask for no redraw while they move out there.
    void append(const UiMesh& mesh, const Mat4& toScreen, Color tint, const Rect* clip);
    void clear();
    // The screen rectangle geometry must touch to be kept; until set, everything is kept.
    void setView(const Rect& view) {
        mView = view;
        mHasView = true;
    }

    int sortingOrder = 0;
    const std::vector<Vertex>& vertices() const { return mVertices; }
    const std::vector<uint32_t>& indices() const { return mIndices; }
    const std::vector<Batch>& batches() const { return mBatches; }
    // Changes whenever the geometry does; the renderer skips a redraw when it is unchanged.
    uint64_t hash() const;
    // The screen rectangle every pixel the list draws lies in: its geometry's bounds, cut to
    // the view and to each piece's clip. Kept as geometry is appended, so the redraw check can
    // tell whether a window covers the list without reading its vertices. Meaningful only when
    // the list has geometry.
    const Rect& bounds() const { return mBounds; }
    bool empty() const { return mVertices.empty(); }

  private:
    bool outside(Vec2 lo, Vec2 hi, const Rect* clip) const;
    void extendBounds(Vec2 lo, Vec2 hi, const Rect* clip);

    std::vector<Vertex> mVertices;
    std::vector<uint32_t> mIndices;
    std::vector<Batch> mBatches;
    Rect mView;
    bool mHasView = false;
    Rect mBounds;
    bool mHasBounds = false;
};

} // namespace engine
