// The meter's and the missions' screens on the null device: opening the meter window (the
// default ladder's rows built from their template, filled and laid out) and the daily missions
// window, and one drawn frame with each of them, the meter overlay and its growing bar over an
// interface canvas. Each "open" iteration builds the window, runs one frame and closes it at
// once, so it also pays for the panel's destruction.
#include "bench/GameScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/GameComponents.h"
#include "game/core/Game.h"
#include "game/features/missions/DailyMission.h"
#include "game/features/missions/DailyMissionWindow.h"
#include "game/features/rvmeter/RvMeter.h"
#include "game/features/rvmeter/RvMeterScript.h"
#include "game/features/rvmeter/RvMeterWindow.h"
#include "game/ui/UIAffector.h"
#include "game/ui/WindowHost.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace engine;

namespace {

constexpr float DT = 1.0f / 30.0f;
enum class State { None, Window };

void scene() {
    const auto dir = std::filesystem::temp_directory_path() / "fresco-bench-meter";
    std::filesystem::create_directories(dir);
    bench::startEngine(dir.string(), /*keepGame=*/true);
    Renderer::instance().shutdownGL();
    Game::checkInit();
    GameObject* canvas = GameObject::create("canvas", nullptr, true);
    canvas->addComponent<Canvas>();
    GameObject::create("camera")->addComponent<UIAffector>();
}

template <class Open> void openAndClose(benchmark::State& state, Open open) {
    scene();
    WindowHost<State> host;
    int rows = 0;
    for (auto _ : state) {
        auto window = open(host);
        if (!window) {
            state.SkipWithError("the window's template did not load");
            break;
        }
        rows = static_cast<int>(window->CurrentPanel()->transform().childCount());
        Engine::step(DT);
        window->destroy(false);
        Engine::step(DT);
    }
    state.counters["panel_children"] = rows;
    bench::stopEngine();
}

void BM_OpenMeterWindow(benchmark::State& state) {
    openAndClose(state,
                 [](WindowHost<State>& host) { return RvMeterWindow::open(host, State::Window); });
    state.counters["rungs"] = static_cast<double>(RvMeter::Inst().Items().size());
}
BENCHMARK(BM_OpenMeterWindow)->Unit(benchmark::kMicrosecond);

void BM_OpenMissionsWindow(benchmark::State& state) {
    openAndClose(state, [](WindowHost<State>& host) {
        return DailyMissionWindow::open(host, State::Window);
    });
}
BENCHMARK(BM_OpenMissionsWindow)->Unit(benchmark::kMicrosecond);

// 0: the meter window, 1: the missions window (its timer writes its text every second),
// 2: the overlay while its bar grows and its gifts pop (restarted every three seconds).
void BM_FrameWithScreen(benchmark::State& state) {
    scene();
    WindowHost<State> host;
    const int which = static_cast<int>(state.range(0));
    if (which == 0)
        RvMeterWindow::open(host, State::Window);
    else if (which == 1)
        DailyMissionWindow::open(host, State::Window);
    Renderer& renderer = Renderer::instance();
    int frame = 0;
    for (auto _ : state) {
        if (which == 2 && frame % 90 == 0) {
            if (GameObject* overlay = RvMeterScript::Instance())
                GameObject::destroy(overlay);
            Engine::step(DT);
            RvMeter::Inst().reset();
            RvMeter::Inst().loadDefault();
            RvMeterScript::launchRvMeter(nullptr);
        }
        renderer.invalidate();
        Engine::step(DT);
        ++frame;
    }
    state.counters["ui_batches"] = renderer.stats().uiBatches;
    bench::stopEngine();
}
BENCHMARK(BM_FrameWithScreen)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("screen")
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
