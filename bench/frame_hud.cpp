// One whole frame of a boss level: the 1,008 textured tiles of the tile benchmark (a face quad
// and a depth body each, under a perspective camera) and the level's real interface, the
// canvas template "ui/level_hud_pref" with its bar, step marks, texts, key slots and buttons,
// slid in as the HUD shows them. Each iteration is an engine frame (updates, sequences, the
// canvas layout and draw lists) forced to draw, on the null device and, where an offscreen GL
// context can be made, on OpenGL ES. "moving" drags one row of 28 tiles per frame and counts
// the move in the moves text, so the text is laid out again, as during play.
//
// The idle benchmark is the same level under a full-screen opaque window (a promotion, the
// reward window) while the HUD behind it keeps sliding: engine frames that must draw nothing,
// so what each costs is the frame's own work and the redraw check.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/ui/UIShowHide.h"

#include "bench/GameScene.h"
#include "bench/TileBoard.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

using bench::COLUMNS;
using bench::ROWS;
constexpr float DT = 1.0f / 30.0f;

struct Level {
    std::vector<GameObject*> tiles;
    Text* moves = nullptr;
    int shownElements = 0;
    int texts = 0;
    int graphics = 0;
};

Level build() {
    Engine::shutdown();
    Resources::setRoot(FRESCO_SOURCE_DIR "/assets");
    Engine::initialize();
    registerGameComponents();
    Screen::setSize(540, 960);
    Level s;
    s.tiles = bench::buildTileBoard();

    GameObject* hud = instantiate("ui/level_hud_pref");
    if (!hud)
        return s;
    Engine::step(DT); // starts: every HUD element takes its hidden place
    // Slide in every element as the level HUD does once the tiles have flown in.
    for (UIShowHide* sh : hud->getComponentsInChildren<UIShowHide>(true)) {
        sh->show(false);
        sh->show(true);
        ++s.shownElements;
    }
    s.texts = static_cast<int>(hud->getComponentsInChildren<Text>(true).size());
    s.graphics = static_cast<int>(hud->getComponentsInChildren<Graphic>(true).size());
    if (GameObject* moves = hud->find("safe_area/pb/moves_text"))
        s.moves = moves->getComponent<Text>();
    for (int i = 0; i < 30; ++i)
        Engine::step(DT);
    return s;
}

void frames(benchmark::State& state, bool gl) {
    Level s = build();
    if (!s.moves) {
        state.SkipWithError("the level HUD template did not load");
        Engine::shutdown();
        return;
    }
    const bool moving = state.range(0) != 0;
    Renderer& renderer = Renderer::instance();
    int frame = 0;
    long long drawn = renderer.framesDrawn();
    for (auto _ : state) {
        if (moving) {
            // One row slides sideways, as when the player drags it, and the move is counted.
            for (int x = 0; x < COLUMNS; ++x) {
                Transform& t = s.tiles[(frame % ROWS) * COLUMNS + x]->transform();
                Vec3 p = t.localPosition();
                t.setLocalPosition({p.x + (frame % 2 ? 0.01f : -0.01f), p.y, p.z});
            }
            s.moves->setText("Moves: " + std::to_string(frame));
        }
        renderer.invalidate(); // a frame that draws, whatever moved
        Engine::step(DT);
        if (gl)
            glFinish();
        ++frame;
    }
    bench::frameCounters(state, drawn, frame);
    state.counters["hud_texts"] = s.texts;
    state.counters["hud_graphics"] = s.graphics;
    state.counters["hud_slid_in"] = s.shownElements;
    bench::stopEngine();
}

void BM_FrameHudNull(benchmark::State& state) {
    Renderer::instance().shutdownGL();
    frames(state, false);
}
BENCHMARK(BM_FrameHudNull)->Arg(0)->Arg(1)->ArgName("moving")->Unit(benchmark::kMicrosecond);

void BM_FrameHudGL(benchmark::State& state) {
    bench::withOffscreenGL(state, [&state] { frames(state, true); });
}
BENCHMARK(BM_FrameHudGL)->Arg(0)->Arg(1)->ArgName("moving")->Unit(benchmark::kMicrosecond);

// A window's opaque backdrop over the whole screen, above the HUD.
void openCover() {
    GameObject* root = GameObject::create("cover", nullptr, true);
    root->addComponent<Canvas>().setSortingOrder(1000);
    GameObject* backdrop = GameObject::create("backdrop", &root->transform(), true);
    RectTransform* rect = backdrop->rectTransform();
    rect->setAnchorMin({0, 0});
    rect->setAnchorMax({1, 1});
    rect->setSizeDelta({0, 0});
    backdrop->addComponent<Image>().setColor(Color(0.2f, 0.15f, 0.1f, 1.0f));
}

void BM_IdleFrameUnderCover(benchmark::State& state) {
    Renderer::instance().shutdownGL();
    Level s = build();
    if (!s.moves) {
        state.SkipWithError("the level HUD template did not load");
        Engine::shutdown();
        return;
    }
    openCover();
    Renderer& renderer = Renderer::instance();
    renderer.invalidate();
    Engine::step(DT); // the window's first frame draws
    const long long drawn = renderer.framesDrawn();
    int frame = 0;
    for (auto _ : state) {
        // The moves text behind the window changes, as a counter or a slide does.
        s.moves->setText("Moves: " + std::to_string(frame % 2));
        Engine::step(DT);
        ++frame;
    }
    state.counters["drawn"] = static_cast<double>(renderer.framesDrawn() - drawn);
    bench::stopEngine();
}
BENCHMARK(BM_IdleFrameUnderCover)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
