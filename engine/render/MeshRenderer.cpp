// Mesh renderers: mesh data into the renderer's vertex layout.
#include "engine/render/MeshRenderer.h"

#include "engine/render/Mesh.h"

namespace engine {

// Feeds a shared mesh to the base renderer as vertices and indices, making the template's quad or
// box at creation if no mesh was set.
void MeshRenderer::onCreate() {
    if (mMesh)
        return;
    if (mMeshKind == MeshKind::Quad)
        mMesh = Mesh::quad(mMeshSize.x, mMeshSize.y);
    else if (mMeshKind == MeshKind::Box)
        mMesh = Mesh::box(mMeshSize);
}

uint64_t MeshRenderer::localKey() const {
    if (!mMesh)
        return 0;
    // Combines version and address, so that both editing the mesh and switching to another one
    // show in the key.
    return mMesh->version() * 1000003ull ^ reinterpret_cast<uintptr_t>(mMesh.get());
}

const Mesh* MeshRenderer::ownBufferMesh() const {
    return mMesh && mMesh->vertexCount() > BATCH_VERTEX_LIMIT ? mMesh.get() : nullptr;
}

bool MeshRenderer::buildLocal(std::vector<RenderDevice::Vertex>& vertices,
                              std::vector<uint32_t>& indices) {
    if (!mMesh)
        return false;
    vertices = RenderDevice::meshVertices(*mMesh);
    indices = mMesh->checkedIndices();
    // False also when no valid triangle is left after the index check.
    return !indices.empty();
}

} // namespace engine
