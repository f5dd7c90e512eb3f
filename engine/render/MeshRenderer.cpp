// Mesh renderers: mesh data into the renderer's vertex layout.
#include "engine/render/MeshRenderer.h"

#include "engine/render/Mesh.h"

namespace engine {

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
    return mMesh->version() * 1000003ull ^ reinterpret_cast<uintptr_t>(mMesh.get());
}

const Mesh* MeshRenderer::ownBufferMesh() const {
    return mMesh && mMesh->vertexCount() > BATCH_VERTEX_LIMIT ? mMesh.get() : nullptr;
}

bool MeshRenderer::buildLocal(std::vector<RenderDevice::Vertex>& vertices,
                              std::vector<uint32_t>& indices) {
    if (!mMesh)
        return false;
    const auto& positions = mMesh->vertices();
    const auto& normals = mMesh->normals();
    const auto& uvs = mMesh->uvs();
    const auto& colors = mMesh->colors();
    vertices.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        RenderDevice::Vertex& v = vertices[i];
        v.px = positions[i].x;
        v.py = positions[i].y;
        v.pz = positions[i].z;
        if (i < normals.size()) {
            v.nx = normals[i].x;
            v.ny = normals[i].y;
            v.nz = normals[i].z;
        }
        if (i < uvs.size()) {
            v.u = uvs[i].x;
            v.v = uvs[i].y;
        }
        if (i < colors.size())
            v.color = packColor(colors[i]);
    }
    indices = mMesh->checkedIndices();
    return !indices.empty();
}

} // namespace engine
