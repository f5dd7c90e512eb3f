// Registration with the renderer and the world-space geometry cache.
#include "engine/render/BaseRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Registers a renderer while it is enabled and answers the per-frame request for its geometry.
// geometry() either hands out a mesh with its model matrix or works in two cached stages: local
// vertices, rebuilt when localKey() changes, then world vertices with their centre and radius,
// rebuilt when the local ones or the transform's stamp change. Each world rebuild takes a number
// from one counter shared by all renderers, so two rebuilds do not carry the same stamp. The
// vectors handed out stay owned by the renderer and may change on its next call.
uint64_t nextStamp() {
    static uint64_t counter = 0;
    return ++counter;
}
} // namespace

BaseRenderer::~BaseRenderer() {
    if (mRegistered)
        Renderer::instance().removeRenderer(this);
}

void BaseRenderer::onEnable() {
    if (!mRegistered) {
        mOrder = Renderer::instance().addRenderer(this);
        mRegistered = true;
    }
}

void BaseRenderer::onDisable() {
    if (mRegistered) {
        Renderer::instance().removeRenderer(this);
        mRegistered = false;
    }
}

bool BaseRenderer::geometry(Geometry& out) {
    const Transform& t = transform();
    if (const Mesh* mesh = ownBufferMesh()) {
        if (mesh->vertexCount() == 0)
            return false;
        out.mesh = mesh;
        out.model = worldSpaceVertices() ? Mat4::identity() : t.localToWorldMatrix();
        const Mesh::Bounds& b = mesh->bounds();
        out.center = out.model.transformPoint(b.center());
        Vec3 e = b.extents();
        Vec3 s = worldSpaceVertices() ? Vec3::one() : t.lossyScale();
        // The centre already went through the model matrix. Rotation does not change the length of
        // the half diagonal, so only the scale enters the radius.
        out.radius =
            Vec3{e.x * std::fabs(s.x), e.y * std::fabs(s.y), e.z * std::fabs(s.z)}.length();
        out.mainTexture = mainTextureOverride();
        out.stamp = mesh->version() ^ (t.changeStamp() << 20) ^ reinterpret_cast<uintptr_t>(mesh);
        return true;
    }
    uint64_t key = localKey();
    if (!mHaveLocal || key != mLocalKey) {
        mLocal.clear();
        mIndices.clear();
        mHaveLocal = true;
        // The key is stored before building, so a build that yields nothing is not tried again
        // until the key changes.
        mLocalKey = key;
        // New local data makes the world copy stale even when the transform stands still.
        mHaveWorld = false;
        if (!buildLocal(mLocal, mIndices)) {
            mLocal.clear();
            mIndices.clear();
        }
    }
    if (mLocal.empty() || mIndices.empty())
        return false;
    unsigned long long stamp = t.changeStamp();
    if (!mHaveWorld || stamp != mTransformStamp) {
        mHaveWorld = true;
        mTransformStamp = stamp;
        mStamp = nextStamp();
        mWorld = mLocal;
        if (!worldSpaceVertices()) {
            const Mat4& m = t.localToWorldMatrix();
            for (RenderDevice::Vertex& v : mWorld) {
                Vec3 p = m.transformPoint({v.px, v.py, v.pz});
                Vec3 n = m.transformVector({v.nx, v.ny, v.nz}).normalized();
                v.px = p.x;
                v.py = p.y;
                v.pz = p.z;
                v.nx = n.x;
                v.ny = n.y;
                v.nz = n.z;
            }
        }
        Vec3 lo{mWorld[0].px, mWorld[0].py, mWorld[0].pz}, hi = lo;
        for (const RenderDevice::Vertex& v : mWorld) {
            lo = {std::min(lo.x, v.px), std::min(lo.y, v.py), std::min(lo.z, v.pz)};
            hi = {std::max(hi.x, v.px), std::max(hi.y, v.py), std::max(hi.z, v.pz)};
        }
        // The sphere surrounds the box of the vertices: corners (0,0,0) and (2,2,0) give centre
        // (1,1,0) and radius about 1.41.
        mCenter = (lo + hi) * 0.5f;
        mRadius = ((hi - lo) * 0.5f).length();
    }
    out.vertices = &mWorld;
    out.indices = &mIndices;
    out.mesh = nullptr;
    out.model = Mat4::identity();
    out.mainTexture = mainTextureOverride();
    out.center = mCenter;
    out.radius = mRadius;
    out.stamp = mStamp;
    return true;
}

} // namespace engine
