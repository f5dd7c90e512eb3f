// Procedural meshes: storage, normals, bounds and the quad and box shapes.
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

// Stores triangle geometry on the CPU and derives data from it on demand. The setters, clear() and
// recalculateNormals() end in changed(), which moves the version on; bounds() and checkedIndices()
// keep a result with the version it was made for and rebuild it once the two differ. The quad and
// box factories fill a mesh through those same setters. On destruction a GPU buffer, if there is
// one, goes back to the renderer along with the generation it was made under.
Mesh::~Mesh() {
    if (mGpu.handle)
        Renderer::instance().releaseBuffer(mGpu.generation, mGpu.handle);
}

std::shared_ptr<Mesh> Mesh::quad(float width, float height) {
    auto mesh = std::make_shared<Mesh>();
    float w = width * 0.5f, h = height * 0.5f;
    mesh->setVertices({{-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}});
    mesh->setUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->setNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    // Both triangles run clockwise for a viewer on the -z side. For a 1 by 1 quad the first gives
    // (0,1,0) x (1,1,0) = (0,0,-1), which agrees with the normals above.
    mesh->setTriangles({0, 1, 2, 2, 3, 0});
    return mesh;
}

std::shared_ptr<Mesh> Mesh::box(Vec3 size) {
    auto mesh = std::make_shared<Mesh>();
    Vec3 e = size * 0.5f;
    std::vector<Vec3> v;
    std::vector<Vec3> n;
    std::vector<Vec2> uv;
    std::vector<uint32_t> idx;
    // Each face: its normal and two in-plane axes (the right and up of someone looking at the
    // face from outside), so the corners run clockwise as seen, the front-face winding here.
    struct Face {
        Vec3 normal, right, up;
    };
    const Face faces[6] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const Face& f : faces) {
        auto corner = [&](float a, float b) {
            // The normal picks the face's plane and a and b the corner in it, on a cube from -1 to
            // 1; the half size then stretches it. With size (2, 4, 6), corner(-1, 1) of the first
            // face goes from (-1, 1, -1) to (-1, 2, -3).
            Vec3 p = f.normal + f.right * a + f.up * b;
            return Vec3{p.x * e.x, p.y * e.y, p.z * e.z};
        };
        // Taken before the pushes, so it names this face's first vertex: 0, 4, 8 and so on. Faces
        // share no vertices, because a shared corner could hold only one normal and the edges
        // would shade as if rounded.
        uint32_t base = static_cast<uint32_t>(v.size());
        v.push_back(corner(-1, -1));
        v.push_back(corner(-1, 1));
        v.push_back(corner(1, 1));
        v.push_back(corner(1, -1));
        uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        n.insert(n.end(), 4, f.normal);
        idx.insert(idx.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    }
    mesh->setVertices(std::move(v));
    mesh->setNormals(std::move(n));
    mesh->setUVs(std::move(uv));
    mesh->setTriangles(std::move(idx));
    return mesh;
}

void Mesh::changed() {
    ++mVersion;
}

void Mesh::setVertices(std::vector<Vec3> vertices) {
    mVertices = std::move(vertices);
    changed();
}
void Mesh::setNormals(std::vector<Vec3> normals) {
    mNormals = std::move(normals);
    changed();
}
void Mesh::setUVs(std::vector<Vec2> uvs) {
    mUVs = std::move(uvs);
    changed();
}
void Mesh::setColors(std::vector<Color> colors) {
    mColors = std::move(colors);
    changed();
}
void Mesh::setTriangles(std::vector<uint32_t> indices) {
    mIndices = std::move(indices);
    changed();
}
void Mesh::clear() {
    mVertices.clear();
    mNormals.clear();
    mUVs.clear();
    mColors.clear();
    mIndices.clear();
    changed();
}

void Mesh::recalculateNormals() {
    std::vector<Vec3> normals(mVertices.size());
    // Uses the filtered triples, so the subscripts below stay inside both arrays whatever
    // setTriangles() was given.
    const auto& idx = checkedIndices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vec3 a = mVertices[idx[i]], b = mVertices[idx[i + 1]], c = mVertices[idx[i + 2]];
        // Front faces run clockwise as seen in this +z-forward world, so (b-a) x (c-a) points
        // back at the viewer.
        Vec3 face = Vec3::cross(b - a, c - a);
        // The cross product is not normalized first: its length is twice the triangle's area, so
        // large triangles pull the vertex normal further than small ones.
        normals[idx[i]] += face;
        normals[idx[i + 1]] += face;
        normals[idx[i + 2]] += face;
    }
    for (auto& n : normals)
        n = n.normalized();
    mNormals = std::move(normals);
    changed();
}

const Mesh::Bounds& Mesh::bounds() const {
    // Stamps start at 0 and the version at 1, so the first call computes. The returned reference
    // is to the cached box, which a later call may overwrite after a change.
    if (mBoundsVersion != mVersion) {
        mBoundsVersion = mVersion;
        if (mVertices.empty()) {
            mBounds = {};
        } else {
            Vec3 lo = mVertices[0], hi = mVertices[0];
            for (const Vec3& p : mVertices) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            }
            mBounds = {lo, hi};
        }
    }
    return mBounds;
}

const std::vector<uint32_t>& Mesh::checkedIndices() const {
    if (mCheckedVersion != mVersion) {
        // Stamped before the work, so the warning below appears once per version rather than on
        // each call.
        mCheckedVersion = mVersion;
        mChecked.clear();
        mChecked.reserve(mIndices.size());
        size_t count = mVertices.size();
        int dropped = 0;
        // Adding to i instead of subtracting from the size avoids unsigned wrap-around when there
        // are fewer than three indices. Seven indices give triples at 0 and 3 and one stray.
        for (size_t i = 0; i + 2 < mIndices.size(); i += 3) {
            if (mIndices[i] < count && mIndices[i + 1] < count && mIndices[i + 2] < count)
                mChecked.insert(mChecked.end(), {mIndices[i], mIndices[i + 1], mIndices[i + 2]});
            else
                ++dropped;
        }
        if (dropped || mIndices.size() % 3)
            Log::warning(logLine("mesh: ", dropped, " triangles name missing vertices, ",
                                 mIndices.size() % 3, " stray indices; not drawn"));
    }
    return mChecked;
}

} // namespace engine
