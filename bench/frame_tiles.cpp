// One frame of a boss-sized board: 1,008 textured tiles (a face quad and an eight-corner depth
// body each) plus a HUD-like interface list, drawn on the null device and, where an offscreen
// GL context can be made, on OpenGL ES. Counters report draw calls and vertices per frame; the
// "moving" argument moves one row of 28 tiles every frame, as a drag does. The idle benchmark
// is what a frame costs when nothing moves: the check that finds nothing to redraw.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiMesh.h"

#include "bench/TileBoard.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

using bench::COLUMNS;
using bench::ROWS;

struct Scene {
    std::vector<GameObject*> tiles;
    UiDrawList hud;
};

Scene build() {
    Engine::shutdown();
    Engine::initialize();
    Screen::setSize(540, 960);
    Scene s;
    s.tiles = bench::buildTileBoard();

    // A HUD: a top bar of buttons and counters, and a glyph page for their labels.
    auto glyphs = Texture::fromAlpha(256, 256, std::vector<uint8_t>(256 * 256, 128));
    UiMesh panels, labels;
    labels.setTexture(glyphs);
    for (int i = 0; i < 12; ++i) {
        float x = 10.0f + i * 44.0f;
        panels.addQuad(Vec2{x, 900}, Vec2{x + 40, 950}, Vec2{0, 0}, Vec2{1, 1}, Color::white());
        for (int c = 0; c < 6; ++c)
            labels.addQuad(Vec2{x + c * 6.0f, 910}, Vec2{x + c * 6.0f + 5, 920}, Vec2{0, 0},
                           Vec2{0.1f, 0.1f}, Color::black());
    }
    s.hud.append(panels, Mat4::identity(), Color::white(), nullptr);
    s.hud.append(labels, Mat4::identity(), Color::white(), nullptr);
    return s;
}

void frames(benchmark::State& state, bool gl) {
    Scene s = build();
    const bool moving = state.range(0) != 0;
    Renderer& renderer = Renderer::instance();
    renderer.setUiProvider([&s](std::vector<const UiDrawList*>& out) { out.push_back(&s.hud); });
    int frame = 0;
    for (auto _ : state) {
        if (moving) {
            // One row slides sideways, as when the player drags it.
            for (int x = 0; x < COLUMNS; ++x) {
                Transform& t = s.tiles[(frame % ROWS) * COLUMNS + x]->transform();
                Vec3 p = t.localPosition();
                t.setLocalPosition({p.x + (frame % 2 ? 0.01f : -0.01f), p.y, p.z});
            }
        }
        renderer.renderFrame(540, 960);
        if (gl)
            glFinish();
        ++frame;
    }
    const auto& stats = renderer.stats();
    state.counters["draw_calls"] = stats.device.drawCalls;
    state.counters["batches"] = stats.batches;
    state.counters["ui_batches"] = stats.uiBatches;
    state.counters["vertices"] = static_cast<double>(stats.device.vertices);
    renderer.setUiProvider(nullptr);
    Engine::shutdown();
}

void BM_FrameTilesNull(benchmark::State& state) {
    Renderer::instance().shutdownGL();
    frames(state, false);
}
BENCHMARK(BM_FrameTilesNull)->Arg(0)->Arg(1)->ArgName("moving")->Unit(benchmark::kMicrosecond);

void BM_IdleCheckTiles(benchmark::State& state) {
    Renderer::instance().shutdownGL();
    Scene s = build();
    Renderer& renderer = Renderer::instance();
    renderer.renderFrame(540, 960);
    bool changed = false;
    for (auto _ : state) {
        changed = renderer.frameChanged();
        benchmark::DoNotOptimize(changed);
    }
    if (changed)
        state.SkipWithError("an unchanged scene asked for a redraw");
    Engine::shutdown();
}
BENCHMARK(BM_IdleCheckTiles)->Unit(benchmark::kMicrosecond);

void BM_FrameTilesGL(benchmark::State& state) {
    bench::withOffscreenGL(state, [&state] { frames(state, true); });
}
BENCHMARK(BM_FrameTilesGL)->Arg(0)->Arg(1)->ArgName("moving")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
