// A tile's meshes, its placement on the board plane and its flights.
#include "game/level/TileScript.h"

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

TileScript* TileScript::create(::Tessellation& board, IntVec2 cell,
                               const engine::Material* pictureMaterial,
                               const engine::Material* depthMaterial,
                               engine::Transform* backPlane) {
    // Made under the back plane from the start, so the local placement below is the final one.
    auto* object = engine::GameObject::create(
        "tile:" + std::to_string(cell.x) + "-" + std::to_string(cell.y), backPlane);
    auto& tile = object->addComponent<TileScript>();
    if (pictureMaterial)
        tile.setMaterial(*pictureMaterial);
    if (depthMaterial)
        tile.setDepthMaterial(*depthMaterial);
    tile.setTessellation(&board);
    tile.setRightPosition(cell);
    tile.setCurrentPosition(cell);
    tile.createMesh(false);
    return &tile;
}

engine::Material* TileScript::Material() {
    if (engine::MeshRenderer* renderer = mRenderer.get())
        return &renderer->material();
    return mMaterial ? &*mMaterial : nullptr;
}

void TileScript::setMaterial(engine::Material material) {
    if (engine::MeshRenderer* renderer = mRenderer.get())
        renderer->setMaterial(std::move(material));
    else
        mMaterial = std::move(material);
}

engine::Material* TileScript::DepthMaterial() {
    if (engine::MeshRenderer* renderer = mDepthRenderer.get())
        return &renderer->material();
    return mDepthMaterial ? &*mDepthMaterial : nullptr;
}

void TileScript::setDepthMaterial(engine::Material material) {
    if (engine::MeshRenderer* renderer = mDepthRenderer.get())
        renderer->setMaterial(std::move(material));
    else
        mDepthMaterial = std::move(material);
}

void TileScript::createMesh(bool flip) {
    if (!Material())
        return;
    const engine::Vec2 cell = mTessellation ? mTessellation->CellSize() : engine::Vec2{1, 1};
    // Each side reaches half the overlap past the cell, and so does the texture rectangle.
    const float pad = FACE_OVERLAP * 0.5f;
    const float hw = cell.x * (0.5f + pad), hh = cell.y * (0.5f + pad);

    auto mesh = std::make_shared<engine::Mesh>();
    mesh->setVertices({{-hw, hh, 0}, {hw, hh, 0}, {hw, -hh, 0}, {-hw, -hh, 0}});

    // The board's share of the texture, cut into Width x Height pieces. The source rectangle's
    // y runs down from the top edge while texture v runs up from the bottom, hence 1 - ...
    engine::Rect source{0, 0, 1, 1};
    int columns = 1, rows = 1;
    if (mTessellation) {
        source = mTessellation->SourceRect();
        columns = mTessellation->Width() > 0 ? mTessellation->Width() : 1;
        rows = mTessellation->Height() > 0 ? mTessellation->Height() : 1;
    }
    const float du = source.width / static_cast<float>(columns);
    const float dv = source.height / static_cast<float>(rows);
    const float u = source.x + du * (static_cast<float>(mRightPosition.x) + 0.5f);
    float top = 1.0f - source.y - dv * (static_cast<float>(mRightPosition.y) - pad);
    float bottom = 1.0f - source.y - dv * (static_cast<float>(mRightPosition.y + 1) + pad);
    if (flip) {
        top = 1.0f - top;
        bottom = 1.0f - bottom;
    }
    const float halfU = du * (0.5f + pad);
    mesh->setUVs({{u - halfU, top}, {u + halfU, top}, {u + halfU, bottom}, {u - halfU, bottom}});
    mesh->setTriangles({0, 1, 2, 2, 3, 0});
    mesh->recalculateNormals();

    engine::MeshRenderer* renderer = mRenderer.get();
    if (!renderer) {
        renderer = &gameObject().addComponent<engine::MeshRenderer>();
        renderer->setMaterial(std::move(*mMaterial));
        mMaterial.reset();
        mRenderer = renderer;
    }
    renderer->setMesh(std::move(mesh));
    updatePosition();
    // Tiles wait hidden until the level's fly-in shows them.
    renderer->setEnabled(false);
    createDepthMeshObject();
}

void TileScript::createDepthMeshObject() {
    if (!DepthMaterial())
        return;
    const engine::Vec2 cell = mTessellation ? mTessellation->CellSize() : engine::Vec2{1, 1};
    const float hw = cell.x * 0.5f, hh = cell.y * 0.5f;

    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<engine::Vec3> vertices;
    std::vector<engine::Vec2> uvs;
    // Front rim at the face, back face behind it; u runs from the face (0) to the back (1) so
    // the depth material can darken the sides towards the back.
    for (float z : {0.0f, DEPTH})
        for (engine::Vec2 corner : {engine::Vec2{-hw, -hh}, engine::Vec2{hw, -hh},
                                    engine::Vec2{hw, hh}, engine::Vec2{-hw, hh}}) {
            vertices.emplace_back(corner.x, corner.y, z);
            uvs.emplace_back(z == 0.0f ? 0.0f : 1.0f, 0.0f);
        }
    mesh->setVertices(std::move(vertices));
    mesh->setUVs(std::move(uvs));
    // Bottom, right, top and left sides, then the back; the front stays open for the face.
    mesh->setTriangles(
        {0, 1, 5, 5, 4, 0, 1, 2, 6, 6, 5, 1, 2, 3, 7, 7, 6, 2, 3, 0, 4, 4, 7, 3, 4, 5, 6, 6, 7, 4});
    mesh->recalculateNormals();

    engine::MeshRenderer* renderer = mDepthRenderer.get();
    if (!renderer) {
        auto* object = engine::GameObject::create("depth_object", &transform());
        object->transform().setLocalPosition(engine::Vec3::zero());
        renderer = &object->addComponent<engine::MeshRenderer>();
        renderer->setMaterial(std::move(*mDepthMaterial));
        mDepthMaterial.reset();
        mDepthRenderer = renderer;
    }
    renderer->setMesh(std::move(mesh));
    renderer->setEnabled(false);
}

void TileScript::show(bool visible) {
    if (engine::MeshRenderer* renderer = mRenderer.get())
        renderer->setEnabled(visible);
    if (engine::MeshRenderer* renderer = mDepthRenderer.get())
        renderer->setEnabled(visible);
}

void TileScript::setSortingOrder(int sortingOrder) {
    if (engine::MeshRenderer* renderer = mRenderer.get())
        renderer->setSortingOrder(sortingOrder + 1);
    if (engine::MeshRenderer* renderer = mDepthRenderer.get())
        renderer->setSortingOrder(sortingOrder);
}

void TileScript::update(float dt) {
    if (mFlying == FlyMode::None)
        return;
    mFlyProgress += dt * FLY_SPEED;
    if (mFlyProgress > 1.0f) {
        mFlyProgress = 0.0f;
        mFlying = FlyMode::None;
    }
    updatePosition();
}

void TileScript::flyTo(engine::Vec3 pos, bool sin) {
    mFlyFrom = transform().localPosition();
    mFlyTo = pos;
    mFlyProgress = 0.0f;
    mFlying = sin ? FlyMode::Sin : FlyMode::Line;
}

void TileScript::flyTo(int cellX, int cellY, bool sin) {
    if (!mTessellation)
        return;
    flyTo(mTessellation->getTargetPosition(cellX, cellY), sin);
}

void TileScript::flyHome(bool sin) {
    flyTo(mCurrentPosition.x, mCurrentPosition.y, sin);
}

void TileScript::finishFlight() {
    if (mFlying == FlyMode::None)
        return;
    mFlying = FlyMode::None;
    updatePosition();
}

void TileScript::updatePosition() {
    switch (mFlying) {
    case FlyMode::None:
        if (mTessellation)
            transform().setLocalPosition(
                mTessellation->getTargetPosition(mCurrentPosition.x, mCurrentPosition.y));
        transform().setLocalScale(engine::Vec3::one());
        return;
    case FlyMode::Line:
        transform().setLocalPosition(mFlyFrom + (mFlyTo - mFlyFrom) * mFlyProgress);
        return;
    case FlyMode::Sin:
        transform().setLocalPosition(hopPosition(mFlyProgress));
        return;
    }
}

engine::Vec3 TileScript::hopPosition(float p) const {
    const float b = (1.0f - std::cos(p * engine::PI)) * 0.5f;
    const engine::Vec3 d = mFlyTo - mFlyFrom;
    const bool alongX = std::fabs(d.x) > std::fabs(d.y);
    const float from = alongX ? mFlyFrom.x : mFlyFrom.y;
    const float to = alongX ? mFlyTo.x : mFlyTo.y;
    const float s = to - from >= 0.0f ? 1.0f : -1.0f;
    const float c =
        mTessellation ? (alongX ? mTessellation->CellSize().x : mTessellation->CellSize().y) : 0.0f;
    // Out by up to half a cell, then in from half a cell short of the target: a tile hopping
    // over a wide block skips the middle instead of sliding across it. Both halves meet at
    // half a cell when the hop is one cell long.
    const float main = p < 0.5f ? from + b * s * c : to - s * (1.0f - b) * c;

    engine::Vec3 pos = mFlyFrom;
    (alongX ? pos.x : pos.y) = main;
    pos.z = mFlyFrom.z + HOP_DEPTH * std::sin(p * engine::PI);
    return pos;
}
