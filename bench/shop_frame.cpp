// The frame shop on the null device: building the scene (the picture on its wall, the 27 frame
// slots, the pointers) up to its first frame, and one frame of the shop at rest (the picture
// swinging) and while the roulette runs over a page of nine locked frames (a new unlock each
// time the last one ends).
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "game/GameComponents.h"
#include "game/core/Game.h"
#include "game/core/User.h"
#include "game/features/shop/ShopUI.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace engine;

namespace {

constexpr float DT = 1.0f / 60.0f;

void setUp() {
    Engine::shutdown();
    Game::resetForTests();
    Resources::setRoot(FRESCO_SOURCE_DIR "/assets");
    // A data folder of its own: the benchmark never touches a player's save.
    const auto dir = std::filesystem::temp_directory_path() / "fresco-bench-shop";
    std::filesystem::create_directories(dir);
    Storage::setDataDir(dir.string());
    Engine::initialize();
    registerGameComponents();
    Screen::setSize(540, 960);
    Renderer::instance().shutdownGL();
    Game::checkInit();
    // The first picture restored, so the shop frames it.
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    if (picture) {
        User::Museum& museum = Game::User().CurrentMuseum();
        museum.setFrame(picture->CollectionId(), picture->IndexInCollection(), 2);
    }
}

ShopUI* enterShop() {
    SceneManager::loadScene("shop");
    Engine::step(DT);
    Engine::step(DT);
    GameObject* object = GameObject::findInScene("shopui");
    return object ? object->getComponent<ShopUI>() : nullptr;
}

void done() {
    Engine::shutdown();
    EventSystem::reset();
    Template::clearCache();
}

void BM_ShopToFirstFrame(benchmark::State& state) {
    setUp();
    for (auto _ : state)
        if (!enterShop()) {
            state.SkipWithError("the shop did not build");
            break;
        }
    done();
}
BENCHMARK(BM_ShopToFirstFrame)->Unit(benchmark::kMillisecond);

// 0: the shop at rest; 1: the roulette running (frames of the first page are given back
// between unlocks, so it always runs over nine).
void BM_ShopFrame(benchmark::State& state) {
    setUp();
    ShopUI* ui = enterShop();
    for (int i = 0; i < 70; ++i)
        Engine::step(DT);
    if (!ui) {
        state.SkipWithError("the shop did not build");
        done();
        return;
    }
    const bool roulette = state.range(0) != 0;
    Renderer& renderer = Renderer::instance();
    for (auto _ : state) {
        if (roulette && !ui->Unlocking()) {
            state.PauseTiming();
            for (int f = ShopUI::pageFirstIndex(0); f < ShopUI::pageFirstIndex(0) + 9; ++f)
                Game::User().setFrame(f, false, false);
            Game::User().incGold(1000);
            ui->handleUnlockClick();
            state.ResumeTiming();
        }
        renderer.invalidate();
        Engine::step(DT);
    }
    const auto& stats = renderer.stats();
    state.counters["draw_calls"] = stats.device.drawCalls;
    state.counters["batches"] = stats.batches;
    state.counters["ui_batches"] = stats.uiBatches;
    done();
}
BENCHMARK(BM_ShopFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
