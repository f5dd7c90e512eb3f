// The collections window on the real content: opening it (a banner card per main collection,
// the banners decoded once and shared) and then closing it, and one engine frame with it open
// while the list scrolls (every card slides its banner) — on the null device, so the figures
// are the game's and the interface's own work, not the GPU's.
#include "bench/GameScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "game/GameComponents.h"
#include "game/core/Game.h"
#include "game/core/User.h"
#include "game/gallery/GalleryScript.h"
#include "game/gallery/GalleryUI.h"
#include "game/gallery/RichCollectionsWindow.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace engine;

namespace {

constexpr float DT = 1.0f / 60.0f;

GalleryUI* build(const std::string& dataDir) {
    bench::startEngine(dataDir);
    Game::checkInit();
    User::Museum& museum = Game::User().MainMuseum();
    const Config::MuseumDesc* main = Game::MainMuseumDesc();
    if (!main)
        return nullptr;
    // Half of the progression played: open, finished, playing and locked cards.
    int n = 0;
    for (const auto& c : main->Collections())
        if (n++ < 4) {
            museum.setUnlocked(c->CollectionId(), true);
            for (int i = 0; i < c->PictureCount(); ++i)
                museum.setFrame(c->CollectionId(), i, 2);
            museum.setProgress(c->CollectionId(), c->PictureCount() - (n == 4 ? 2 : 0));
            museum.setCurrentCollectionId(c->CollectionId());
        }
    SceneManager::loadScene("gallery");
    for (int i = 0; i < 90; ++i)
        Engine::step(DT);
    GameObject* object = GameObject::findInScene("gallery");
    auto* gallery = object ? object->getComponent<GalleryScript>() : nullptr;
    return gallery ? gallery->GalleryUI.get() : nullptr;
}

void finish(const char* dir) {
    bench::stopEngine();
    Game::resetForTests();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

// The gallery built on a data folder of its own; with no gallery the benchmark is skipped.
struct BuiltGallery {
    std::string dir;
    GalleryUI* ui = nullptr;
};

BuiltGallery buildOrSkip(benchmark::State& state) {
    Renderer::instance().shutdownGL();
    char pattern[] = "/tmp/fresco-bench-collections-XXXXXX";
    BuiltGallery built;
    if (const char* dir = ::mkdtemp(pattern)) {
        built.dir = dir;
        built.ui = build(built.dir);
    }
    if (!built.ui)
        state.SkipWithError("the gallery scene did not build");
    return built;
}

void BM_CollectionsWindowOpen(benchmark::State& state) {
    const BuiltGallery built = buildOrSkip(state);
    GalleryUI* ui = built.ui;
    if (!ui)
        return;
    const char* dir = built.dir.c_str();
    size_t cards = 0;
    for (auto _ : state) {
        ui->showRichCollections();
        auto* rich = dynamic_cast<RichCollectionsWindow*>(ui->Windows().CurrentWindow());
        cards = rich ? rich->ChildMap().size() : 0;
        if (rich)
            rich->destroy(false);
        Engine::step(DT); // the panel goes at the end of the frame
    }
    state.counters["cards"] = static_cast<double>(cards);
    finish(dir);
}
BENCHMARK(BM_CollectionsWindowOpen)->Unit(benchmark::kMicrosecond);

void BM_CollectionsWindowFrame(benchmark::State& state) {
    const BuiltGallery built = buildOrSkip(state);
    GalleryUI* ui = built.ui;
    if (!ui)
        return;
    const char* dir = built.dir.c_str();
    ui->showRichCollections();
    for (int i = 0; i < 60; ++i)
        Engine::step(DT);
    auto* rich = dynamic_cast<RichCollectionsWindow*>(ui->Windows().CurrentWindow());
    ScrollRect* scroll = rich ? rich->Scroll() : nullptr;
    if (!scroll) {
        state.SkipWithError("no collections window");
        finish(dir);
        return;
    }
    Renderer& renderer = Renderer::instance();
    int frame = 0;
    for (auto _ : state) {
        scroll->setVerticalNormalizedPosition(0.5f + 0.5f * std::cos(0.02f * frame++));
        renderer.invalidate();
        Engine::step(DT);
    }
    state.counters["ui_batches"] = renderer.stats().uiBatches;
    finish(dir);
}
BENCHMARK(BM_CollectionsWindowFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
