// The geometry one graphic produces, in its own local space (canvas units around the pivot):
// triangles with uv and colour, split into parts by texture (a label may span glyph pages).
// The canvas moves it to screen pixels and merges it into its draw list.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture;

class UiMesh {
  public:
    struct Vertex {
        Vec2 position;
        Vec2 uv;
        Color color;
    };
    struct Part {
        std::shared_ptr<Texture> texture; // nullptr draws with the white texture
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    // Later geometry uses this texture; a change starts a new part.
    void setTexture(std::shared_ptr<Texture> texture);
    uint32_t addVertex(Vec2 position, Vec2 uv, Color color);
    void addTriangle(uint32_t a, uint32_t b, uint32_t c);
    // An axis-aligned quad.
    void addQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color);
    // Corners bottom-left, top-left, top-right, bottom-right.
    void addQuad(const Vec2 corners[4], const Vec2 uvs[4], Color color);
    void clear();
    bool empty() const { return mIndices.empty(); }

    const std::vector<Vertex>& vertices() const { return mVertices; }
    const std::vector<uint32_t>& indices() const { return mIndices; }
    const std::vector<Part>& parts() const { return mParts; }

  private:
    Part& currentPart();

    std::vector<Vertex> mVertices;
    std::vector<uint32_t> mIndices;
    std::vector<Part> mParts;
    std::shared_ptr<Texture> mTexture;
};

} // namespace engine
