// Draws a mesh with this renderer's material. The mesh is shared (several renderers may draw
// one mesh); templates can ask for a procedural "quad" or "box" of a given size.
#pragma once

#include "engine/render/BaseRenderer.h"

#include <memory>
#include <string>

namespace engine {

class Mesh;

class MeshRenderer : public BaseRenderer {
  public:
    enum class MeshKind { None, Quad, Box };

    const char* typeName() const override { return "MeshRenderer"; }
    // Builds the template's procedural mesh when no mesh was set.
    void onCreate() override;

    const std::shared_ptr<Mesh>& mesh() const { return mMesh; }
    void setMesh(std::shared_ptr<Mesh> mesh) { mMesh = std::move(mesh); }

    // The mesh's vertices are world positions (particles simulated in world space): the
    // transform is not applied.
    bool worldSpace() const { return mWorldSpace; }
    void setWorldSpace(bool worldSpace) { mWorldSpace = worldSpace; }

    // Template settings: the procedural mesh made at creation, quad (x, y) or box (x, y, z).
    void setMeshKind(MeshKind kind) { mMeshKind = kind; }
    void setMeshSize(Vec3 size) { mMeshSize = size; }

  protected:
    bool buildLocal(std::vector<RenderDevice::Vertex>& vertices,
                    std::vector<uint32_t>& indices) override;
    uint64_t localKey() const override;
    const Mesh* ownBufferMesh() const override;
    bool worldSpaceVertices() const override { return mWorldSpace; }

  private:
    std::shared_ptr<Mesh> mMesh;
    bool mWorldSpace = false;
    MeshKind mMeshKind = MeshKind::None;
    Vec3 mMeshSize = Vec3::one();
};

} // namespace engine
