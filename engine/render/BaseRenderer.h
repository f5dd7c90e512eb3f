// What MeshRenderer and SpriteRenderer share: a material of their own, a sorting layer and
// order, and the geometry the renderer collects each frame. Geometry is kept in world space
// and rebuilt only when the transform, the mesh or the sprite changed, so a still scene costs
// almost nothing to collect and small meshes can be merged into one draw call.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"

#include <cstdint>
#include <vector>

namespace engine {

class Mesh;
class Texture;

class BaseRenderer : public Component {
  public:
    // Meshes with more vertices keep their own GPU buffer instead of being merged.
    static constexpr int BATCH_VERTEX_LIMIT = 600;

    ~BaseRenderer() override;
    void onEnable() override;
    void onDisable() override;

    // This renderer's material. Copies share data until one changes, so editing it changes
    // this renderer only.
    Material& material() { return mMaterial; }
    const Material& material() const { return mMaterial; }
    void setMaterial(Material material) { mMaterial = std::move(material); }

    // Within a render queue, lower layers draw first, then lower orders.
    int sortingLayer() const { return mSortingLayer; }
    void setSortingLayer(int layer) { mSortingLayer = layer; }
    int sortingOrder() const { return mSortingOrder; }
    void setSortingOrder(int order) { mSortingOrder = order; }

    // What the renderer draws this frame.
    struct Geometry {
        // Merged path: world-space vertices and indices relative to them.
        const std::vector<RenderDevice::Vertex>* vertices = nullptr;
        const std::vector<uint32_t>* indices = nullptr;
        // Own-buffer path (large meshes): the mesh and its model matrix.
        const Mesh* mesh = nullptr;
        Mat4 model;
        const Texture* mainTexture = nullptr; // replaces the material's "_MainTex"
        Vec3 center;                          // world bounding sphere
        float radius = 0.0f;
        uint64_t stamp = 0; // new whenever the geometry changed
    };
    // False when there is nothing to draw.
    bool geometry(Geometry& out);

    // Registration order, for a stable order among equals.
    uint64_t order() const { return mOrder; }

  protected:
    // Local-space vertices and indices; called when localKey() changed.
    virtual bool buildLocal(std::vector<RenderDevice::Vertex>& vertices,
                            std::vector<uint32_t>& indices) = 0;
    // Changes whenever what buildLocal would produce changes.
    virtual uint64_t localKey() const = 0;
    // A large mesh drawn from its own buffer, or nullptr.
    virtual const Mesh* ownBufferMesh() const { return nullptr; }
    virtual const Texture* mainTextureOverride() const { return nullptr; }
    // Vertices are already in world space (particles simulated in world space).
    virtual bool worldSpaceVertices() const { return false; }

  private:
    Material mMaterial;
    int mSortingLayer = 0;
    int mSortingOrder = 0;
    uint64_t mOrder = 0;
    bool mRegistered = false;

    std::vector<RenderDevice::Vertex> mLocal;
    std::vector<uint32_t> mIndices;
    std::vector<RenderDevice::Vertex> mWorld;
    uint64_t mLocalKey = 0;
    bool mHaveLocal = false;
    unsigned long long mTransformStamp = 0;
    bool mHaveWorld = false;
    Vec3 mCenter;
    float mRadius = 0.0f;
    uint64_t mStamp = 0;
};

} // namespace engine
