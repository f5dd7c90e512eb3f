// One frame of the museum with the whole main progression restored: every main picture hangs in
// a frame (the thirty styles in turn) and the gallery shows the largest collection, its walls,
// lamps, shadows, the door to the next collection and the real HUD with its label. Each
// iteration is an engine frame (the gallery's touch handling and caption, the HUD, sequences,
// canvas layout and draw lists) forced to draw, on the null device and, where an offscreen GL
// context can be made, on OpenGL ES (llvmpipe here). "gliding" moves the camera along the wall
// every frame, as after a flick, so the caption follows and the progress strip pulses.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "game/GameComponents.h"
#include "game/core/Config.h"
#include "game/core/Game.h"
#include "game/core/User.h"
#include "game/gallery/GalleryScript.h"

#include "bench/GameScene.h"
#include "bench/TileBoard.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace engine;

namespace {

constexpr float DT = 1.0f / 60.0f;

GalleryScript* build(const std::string& dataDir) {
    bench::startEngine(dataDir);
    Game::checkInit();
    const Config::MuseumDesc* main = Game::MainMuseumDesc();
    if (!main)
        return nullptr;
    User& user = Game::User();
    user.setCurrentMuseumId(Config::MAIN_MUSEUM);
    User::Museum& museum = user.MainMuseum();
    std::string largest;
    int most = 0;
    int style = 0;
    for (const auto& collection : main->Collections()) {
        for (int i = 0; i < collection->PictureCount(); ++i)
            museum.setFrame(collection->CollectionId(), i, 1 + (style++ % Config::PICTURE_FRAMES));
        museum.setProgress(collection->CollectionId(), collection->PictureCount());
        if (collection->PictureCount() > most) {
            most = collection->PictureCount();
            largest = collection->CollectionId();
        }
    }
    museum.setCurrentCollectionId(largest);
    museum.setSelected(largest, most / 2);
    SceneManager::loadScene("gallery");
    for (int i = 0; i < 90; ++i) // the scene fades in, the HUD slides in
        Engine::step(DT);
    GameObject* object = GameObject::findInScene("gallery");
    return object ? object->getComponent<GalleryScript>() : nullptr;
}

void frames(benchmark::State& state, bool gl) {
    char pattern[] = "/tmp/fresco-bench-gallery-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    GalleryScript* gallery = dir ? build(dir) : nullptr;
    if (!gallery || gallery->PictureSpots.empty()) {
        state.SkipWithError("the gallery scene did not build");
        Engine::shutdown();
        return;
    }
    const bool gliding = state.range(0) != 0;
    Renderer& renderer = Renderer::instance();
    GameObject* rig = gallery->CameraObject.get();
    const float first = gallery->PictureSpots.front().x;
    const float last = gallery->PictureSpots.back().x;
    const Vec3 home = rig->transform().position();
    int frame = 0;
    long long drawn = renderer.framesDrawn();
    for (auto _ : state) {
        if (gliding) {
            const float t = static_cast<float>(frame) * 0.01f;
            Vec3 p = home;
            p.x = first + (last - first) * (0.5f - 0.5f * std::cos(t));
            rig->transform().setPosition(p);
        }
        renderer.invalidate();
        Engine::step(DT);
        if (gl)
            glFinish();
        ++frame;
    }
    bench::frameCounters(state, drawn, frame);
    state.counters["pictures"] = static_cast<double>(gallery->Pictures.size());
    bench::stopEngine();
    Game::resetForTests();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

void BM_GalleryFrameNull(benchmark::State& state) {
    Renderer::instance().shutdownGL();
    frames(state, false);
}
BENCHMARK(BM_GalleryFrameNull)->Arg(0)->Arg(1)->ArgName("gliding")->Unit(benchmark::kMicrosecond);

void BM_GalleryFrameGL(benchmark::State& state) {
    bench::withOffscreenGL(state, [&state] { frames(state, true); });
}
BENCHMARK(BM_GalleryFrameGL)->Arg(0)->Arg(1)->ArgName("gliding")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
