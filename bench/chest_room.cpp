// The chest room on the null device: building the scene (nine chests from their template, the
// reward queue, the panel) up to its first frame, and one frame of the room while its chests
// breathe, and while a chest opens with its confetti and reward pop-up (a fresh room every
// 90 frames, the first chest tapped).
#include "bench/GameScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "game/GameComponents.h"
#include "game/core/Game.h"
#include "game/core/User.h"
#include "game/features/chests/ChestRoomScript.h"
#include "game/features/chests/ChestScript.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace engine;

namespace {

constexpr float DT = 1.0f / 60.0f;

void setUp() {
    const auto dir = std::filesystem::temp_directory_path() / "fresco-bench-chests";
    std::filesystem::create_directories(dir);
    bench::startEngine(dir.string());
    Renderer::instance().shutdownGL();
    Game::checkInit();
}

ChestRoomScript* enterRoom() {
    Game::User().incKeys(3);
    SceneManager::loadScene("chests");
    Engine::step(DT);
    GameObject* object = GameObject::findInScene("room");
    return object ? object->getComponent<ChestRoomScript>() : nullptr;
}

void BM_ChestRoomToFirstFrame(benchmark::State& state) {
    setUp();
    for (auto _ : state)
        if (!enterRoom()) {
            state.SkipWithError("the chest room did not build");
            break;
        }
    bench::stopEngine();
}
BENCHMARK(BM_ChestRoomToFirstFrame)->Unit(benchmark::kMillisecond);

// 0: the room at rest, chests breathing; 1: a chest opening (taps the first chest every 90
// frames in a new room).
void BM_ChestRoomFrame(benchmark::State& state) {
    setUp();
    ChestRoomScript* room = enterRoom();
    for (int i = 0; i < 60; ++i)
        Engine::step(DT);
    if (!room || room->ChestCount() != ChestRoomScript::CHEST_COUNT) {
        state.SkipWithError("the chest room did not build");
        bench::stopEngine();
        return;
    }
    const bool opening = state.range(0) != 0;
    Renderer& renderer = Renderer::instance();
    int frame = 0;
    for (auto _ : state) {
        if (opening && frame % 90 == 0) {
            state.PauseTiming();
            room = enterRoom();
            for (int i = 0; i < 10; ++i)
                Engine::step(DT);
            const Vec3 p =
                room->Camera()->worldToScreenPoint(room->Chest(4)->transform().position());
            Input::injectTouch(1, TouchPhase::Began, Vec2(p.x, p.y));
            Engine::step(DT);
            Input::injectTouch(1, TouchPhase::Ended, Vec2(p.x, p.y));
            state.ResumeTiming();
        }
        renderer.invalidate();
        Engine::step(DT);
        ++frame;
    }
    const auto& stats = renderer.stats();
    state.counters["draw_calls"] = stats.device.drawCalls;
    state.counters["batches"] = stats.batches;
    state.counters["ui_batches"] = stats.uiBatches;
    bench::stopEngine();
}
BENCHMARK(BM_ChestRoomFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
