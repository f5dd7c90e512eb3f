// A change of language in the settings window over the museum: the real gallery scene with its
// HUD and the settings window open. "relabel" is the pass over every text on screen that puts
// the new language's strings in place of the old one's; "switch" is the whole choice as the
// player makes it: the language file written (atomically, synced), the language selected, the
// relabel, and every open window and the gallery setting their texts again.
#include "bench/GameScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "game/GameComponents.h"
#include "game/core/Game.h"
#include "game/core/LanguageSetting.h"
#include "game/core/Localization.h"
#include "game/gallery/GalleryScript.h"
#include "game/gallery/GalleryUI.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace engine;

namespace {

GalleryUI* openGallery(const std::string& dataDir) {
    Log::setConsole(false);
    bench::startEngine(dataDir);
    Game::checkInit();
    SceneManager::loadScene("gallery");
    for (int i = 0; i < 120; ++i)
        Engine::step(1.0f / 60.0f);
    GameObject* object = GameObject::findInScene("galleryui");
    GalleryUI* ui = object ? object->getComponent<GalleryUI>() : nullptr;
    if (ui)
        ui->handleSettingsClick();
    Engine::step(1.0f / 60.0f);
    return ui;
}

std::string dataDir() {
    const std::string dir = (std::filesystem::temp_directory_path() /
                             ("fresco-bench-language-" + std::to_string(getpid())))
                                .string();
    std::filesystem::create_directories(dir);
    return dir;
}

void BM_Relabel(benchmark::State& state) {
    const std::string dir = dataDir();
    if (!openGallery(dir) || !Game::Loc().language("ru")) {
        state.SkipWithError("no gallery");
        return;
    }
    bool russian = false;
    for (auto _ : state) {
        LanguageSetting::relabelScenes(Game::Loc(), russian ? "ru" : "en", russian ? "en" : "ru");
        russian = !russian;
    }
    Engine::shutdown();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Relabel)->Name("language/relabel")->Unit(benchmark::kMicrosecond);

void BM_Switch(benchmark::State& state) {
    const std::string dir = dataDir();
    if (!openGallery(dir)) {
        state.SkipWithError("no gallery");
        return;
    }
    bool russian = false;
    for (auto _ : state) {
        LanguageSetting::setChoice(russian ? "en" : "ru");
        russian = !russian;
    }
    Engine::shutdown();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Switch)->Name("language/switch")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
