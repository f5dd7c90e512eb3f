// The boss-sized board both frame benchmarks draw: 28 x 36 = 1,008 tiles under a perspective
// camera, each a textured face quad and an eight-corner depth body, as the level builds them.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace bench {

constexpr int COLUMNS = 28;
constexpr int ROWS = 36;

// The tile's side body: front corners at z 0, back corners at z 0.5, four sides and a back.
inline std::shared_ptr<engine::Mesh> depthBody(float cw, float ch) {
    auto mesh = std::make_shared<engine::Mesh>();
    float x = cw / 2, y = ch / 2;
    mesh->setVertices({{-x, -y, 0},
                       {x, -y, 0},
                       {x, y, 0},
                       {-x, y, 0},
                       {-x, -y, 0.5f},
                       {x, -y, 0.5f},
                       {x, y, 0.5f},
                       {-x, y, 0.5f}});
    mesh->setUVs({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}});
    mesh->setTriangles(
        {0, 1, 5, 5, 4, 0, 1, 2, 6, 6, 5, 1, 2, 3, 7, 7, 6, 2, 3, 0, 4, 4, 7, 3, 4, 5, 6, 6, 7, 4});
    mesh->recalculateNormals();
    return mesh;
}

// Creates the camera and the board in the current scene; answers the tiles row by row.
inline std::vector<engine::GameObject*> buildTileBoard() {
    using namespace engine;
    GameObject* cameraObject = GameObject::create("camera");
    cameraObject->transform().setPosition({0, 0, -19});
    cameraObject->addComponent<Camera>().setFieldOfView(49);

    std::vector<uint8_t> pixels(512 * 512 * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 7);
    Material face("unlit/texture");
    face.setMainTexture(Texture::fromPixels(512, 512, std::move(pixels)));
    Material body("unlit/depth");
    GameObject* plane = GameObject::create("backplane");
    const float cw = 0.2f, ch = 0.35f;
    std::vector<GameObject*> tiles;
    for (int y = 0; y < ROWS; ++y)
        for (int x = 0; x < COLUMNS; ++x) {
            GameObject* tile = GameObject::create("tile", &plane->transform());
            tile->transform().setLocalPosition({(x - COLUMNS / 2) * cw, (y - ROWS / 2) * ch, 0});
            auto mesh = Mesh::quad(cw, ch);
            float u = float(x) / COLUMNS, v = 1.0f - float(y) / ROWS;
            mesh->setUVs({{u, v - 1.0f / ROWS},
                          {u, v},
                          {u + 1.0f / COLUMNS, v},
                          {u + 1.0f / COLUMNS, v - 1.0f / ROWS}});
            auto& r = tile->addComponent<MeshRenderer>();
            r.setMesh(mesh);
            r.setMaterial(face);
            r.setSortingOrder(11);
            GameObject* depth = GameObject::create("depth_object", &tile->transform());
            auto& d = depth->addComponent<MeshRenderer>();
            d.setMesh(depthBody(cw, ch));
            d.setMaterial(body);
            d.setSortingOrder(10);
            tiles.push_back(tile);
        }
    return tiles;
}

// Runs `body` with the renderer drawing into a 540x960 offscreen GL target; skips the benchmark
// with the reason where no GL context can be made (a machine without a GPU or Mesa).
template <class Body> void withOffscreenGL(benchmark::State& state, Body body) {
    using namespace engine;
    static OffscreenContext context;
    static bool ok = context.create();
    if (!ok) {
        state.SkipWithError(("no offscreen GL context: " + context.error()).c_str());
        return;
    }
    context.makeCurrent();
    if (!Renderer::instance().initGL()) {
        state.SkipWithError("the renderer cannot use the GL context");
        return;
    }
    Renderer::instance().setScreenTarget(std::make_shared<RenderTexture>(540, 960));
    body();
    Renderer::instance().setScreenTarget(nullptr);
    Renderer::instance().shutdownGL();
}

} // namespace bench
