// The level scene as the game runs it, headless with the renderer's null device: the real
// "main3d" scene, HUD and effects from the assets, touches injected into the engine's input.
//  - BM_BossDragFrame: one frame of a boss picture at 12 x 21 per board (four boards, 1,008
//    tiles) while a finger drags a block of columns to and fro across the cells, so tiles hop
//    out of its way every few frames.
//  - BM_AutoplayedLevel: a whole level, from loading the scene to the recorded result, played by
//    the autoplay bot through the touch path; the argument is the forced grid size index
//    (1: 3 x 4, 5: 8 x 14). The counters are the frames and the moves one level took.
#include "app/Autoplay.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "engine/physics/Collider.h"
#include "engine/platform/FrameRenderer.h"
#include "engine/render/Camera.h"
#include "game/GameComponents.h"
#include "game/core/Config.h"
#include "game/core/Game.h"
#include "game/core/User.h"
#include "game/level/GameScript.h"
#include "game/level/Tessellation.h"
#include "sdk/Services.h"

#include "bench/BossLevel.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

constexpr float DT = 1.0f / 30.0f;
constexpr int FINGER = 5;

using bench::findLevel;

bool stepUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (done())
            return true;
        engine::Engine::step(DT);
    }
    return done();
}

// A fresh game on an empty data folder, as on a new phone.
void startGame() {
    engine::Engine::shutdown();
    engine::Log::setConsole(false);
    std::string dir = (std::filesystem::temp_directory_path() / "fresco-bench-XXXXXX").string();
    if (!::mkdtemp(dir.data()))
        std::abort();
    engine::Storage::setDataDir(dir);
    engine::Resources::setRoot(std::string(FRESCO_SOURCE_DIR) + "/assets");
    engine::Screen::setSize(540, 960);
    engine::Input::reset();
    engine::Input::setMousePresent(false);
    engine::Input::setTouchSupported(true);
    engine::Engine::initialize();
    registerGameComponents();
    sdk::Services::installForRun(true);
    Game::resetForTests();
    Game::checkInit();
    engine::FrameRenderer::install();
}

void stopGame() {
    engine::FrameRenderer::uninstall();
    engine::Engine::shutdown();
    Game::resetForTests();
}

engine::Vec2 screenOf(const GameScript& level, engine::Vec3 boardPoint) {
    const engine::Vec3 world = level.BackPlaneCollider()->transform().transformPoint(boardPoint);
    const engine::Vec3 screen = level.Camera()->worldToScreenPoint(world);
    return {screen.x, screen.y};
}

void BM_BossDragFrame(benchmark::State& state) {
    startGame();
    const Config::PictureDesc* boss = bench::firstBoss();
    if (!boss) {
        state.SkipWithError("the configuration has no boss picture");
        stopGame();
        return;
    }
    bench::selectStarted(*boss);
    Game::CustomBounds = 7;
    engine::SceneManager::loadScene("main3d");
    engine::Engine::step(DT);
    // Tiles in, and the camera settled on the first board (zoom after 2.5 s, one second long).
    const bool ready = stepUntil(
        [] {
            GameScript* level = findLevel();
            return level && level->Tessellation() && !level->TouchLocked();
        },
        600);
    for (int i = 0; i < 60; ++i)
        engine::Engine::step(DT);
    GameScript* level = findLevel();
    if (!ready || !level || level->Tessellations().size() != 4) {
        state.SkipWithError("the boss level did not come up");
        stopGame();
        return;
    }
    int tiles = 0;
    for (const auto& board : level->Tessellations())
        tiles += static_cast<int>(board->Tiles().size());

    const Tessellation& board = *level->Tessellation();
    const engine::Vec3 from = board.getTargetPosition(board.Width() / 2, board.Height() / 2);
    const float cell = board.CellSize().x;
    engine::Input::injectTouch(FINGER, engine::TouchPhase::Began, screenOf(*level, from));
    engine::Engine::step(DT);
    long frame = 0;
    for (auto _ : state) {
        // Three cells either way and back over about two seconds.
        const float dx = 3.0f * cell * std::sin(static_cast<float>(frame) * 0.1f) + 0.2f;
        engine::Input::injectTouch(FINGER, engine::TouchPhase::Moved,
                                   screenOf(*level, from + engine::Vec3(dx, 0.0f, 0.0f)));
        engine::Engine::step(DT);
        ++frame;
    }
    const bool dragging = level->CurrentDragMode() != GameScript::DragMode::None;
    state.counters["captured"] = static_cast<double>(level->Captured().size());
    engine::Input::injectTouch(FINGER, engine::TouchPhase::Ended, screenOf(*level, from));
    engine::Engine::step(DT);
    state.counters["tiles"] = tiles;
    if (!dragging)
        state.SkipWithError("the finger never picked up a block");
    Game::CustomBounds = -1;
    stopGame();
}
BENCHMARK(BM_BossDragFrame)->Unit(benchmark::kMicrosecond);

void BM_AutoplayedLevel(benchmark::State& state) {
    startGame();
    Game::CustomBounds = static_cast<int>(state.range(0));
    // One board per level, whichever picture comes up.
    Game::NoBoss = true;
    Autoplay* bot = Autoplay::install();
    long frames = 0;
    long levels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The bot stands in for the hub and loads the next level itself.
        if (!stepUntil([] { return findLevel() && findLevel()->Tessellation(); }, 600)) {
            state.SkipWithError("no level came up");
            break;
        }
        const int finishedBefore = Game::LocalSessionLevelCounter;
        state.ResumeTiming();
        long levelFrames = 0;
        while (Game::LocalSessionLevelCounter == finishedBefore && levelFrames < 20000) {
            engine::Engine::step(DT);
            ++levelFrames;
        }
        state.PauseTiming();
        if (Game::LocalSessionLevelCounter == finishedBefore) {
            state.SkipWithError("the bot did not finish the level");
            break;
        }
        frames += levelFrames;
        ++levels;
        // Out of the level before the next one starts.
        stepUntil([] { return findLevel() == nullptr; }, 600);
        state.ResumeTiming();
    }
    if (levels > 0) {
        state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(levels);
        state.counters["moves"] =
            static_cast<double>(bot ? bot->MovesMade() : 0) / static_cast<double>(levels);
    }
    Game::CustomBounds = -1;
    Game::NoBoss = false;
    stopGame();
}
BENCHMARK(BM_AutoplayedLevel)
    ->Arg(1)
    ->Arg(5)
    ->ArgName("bounds")
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
