// Geometry built in code: positions with optional normals, uvs and colours, and triangles as
// index triples. Small meshes are merged into shared vertex buffers at draw time; large ones
// keep a buffer of their own, refreshed when the mesh changes.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Mesh {
  public:
    // Axis-aligned box in the mesh's own space.
    struct Bounds {
        Vec3 min;
        Vec3 max;
        Vec3 center() const { return (min + max) * 0.5f; }
        Vec3 extents() const { return (max - min) * 0.5f; }
    };

    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // A quad in the xy plane facing -z (towards a camera looking down +z), centred on the
    // origin, uv (0,0) bottom-left to (1,1) top-right.
    static std::shared_ptr<Mesh> quad(float width = 1.0f, float height = 1.0f);
    // A box centred on the origin with flat normals per face and uv 0..1 on every face.
    static std::shared_ptr<Mesh> box(Vec3 size = Vec3::one());

    void setVertices(std::vector<Vec3> vertices);
    void setNormals(std::vector<Vec3> normals);
    void setUVs(std::vector<Vec2> uvs);
    void setColors(std::vector<Color> colors);
    // Triangles as index triples; indices past the vertex count are dropped (logged) when the
    // mesh is drawn, never read.
    void setTriangles(std::vector<uint32_t> indices);
    void clear();

    const std::vector<Vec3>& vertices() const { return mVertices; }
    const std::vector<Vec3>& normals() const { return mNormals; }
    const std::vector<Vec2>& uvs() const { return mUVs; }
    const std::vector<Color>& colors() const { return mColors; }
    const std::vector<uint32_t>& triangles() const { return mIndices; }
    int vertexCount() const { return static_cast<int>(mVertices.size()); }

    // Face normals averaged per vertex.
    void recalculateNormals();
    const Bounds& bounds() const;

    // Bumped on every change.
    uint64_t version() const { return mVersion; }

    // The triangles the renderer draws: whole triples whose indices all name a vertex.
    const std::vector<uint32_t>& checkedIndices() const;

    // GPU bookkeeping for meshes drawn from their own buffer.
    struct GpuCache {
        uint64_t generation = 0;
        uint32_t handle = 0;
        uint64_t uploadedVersion = 0;
    };
    GpuCache& gpu() const { return mGpu; }

  private:
    void changed();

    std::vector<Vec3> mVertices;
    std::vector<Vec3> mNormals;
    std::vector<Vec2> mUVs;
    std::vector<Color> mColors;
    std::vector<uint32_t> mIndices;
    uint64_t mVersion = 1;
    mutable uint64_t mBoundsVersion = 0;
    mutable Bounds mBounds;
    mutable uint64_t mCheckedVersion = 0;
    mutable std::vector<uint32_t> mChecked;
    mutable GpuCache mGpu;
};

} // namespace engine
