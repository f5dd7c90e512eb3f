// Entry point of the browser game. The page passes its address's query as arguments
// (`?scene=main3d&seed=4` becomes `--scene main3d --seed 4`), so the browser takes the same
// options as the command line where they make sense. The game starts only once the saved
// files are back from IndexedDB, so the initialization runs inside WebPlatform's first frame.
#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/RunSwitches.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "engine/platform/Platform.h"
#include "engine/platform/web/WebPlatform.h"
#include "game/GameComponents.h"
#include "game/core/Game.h"
#include "game/gallery/PlayerPhoto.h"
#include "sdk/Services.h"

#include <emscripten.h>

#include <cstdio>

// The page's tests reach the game through these: moves made in the level now on screen, and
// a link opened the way the game's buttons open theirs.
extern "C" EMSCRIPTEN_KEEPALIVE int fresco_level_moves() {
    return Game::CurrentLevelMoves;
}
extern "C" EMSCRIPTEN_KEEPALIVE int fresco_open_url(const char* url) {
    return url && engine::Platform::openUrl(url) ? 1 : 0;
}

int main(int argc, char** argv) {
    std::string error;
    auto parsed = Options::parse(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "fresco: %s\n", error.c_str());
        parsed = Options{};
    }
    const Options options = *parsed;
    if (options.seed) {
        engine::Random::shared().setSeed(*options.seed);
        engine::Device::setIdentifierSeed(*options.seed);
    }
    // The data folder is the one mounted on IndexedDB; assets are packaged at /assets.
    engine::Storage::setDataDir(engine::Storage::defaultDataDir());
    engine::Resources::setRoot(options.assetsDir.empty() ? "/assets" : options.assetsDir);
    if (!options.lang.empty())
        engine::Device::setSystemLanguage(options.lang);

    engine::Platform::RunSettings run;
    run.frames = options.frames;
    run.dt = options.dt;
    engine::WebPlatform::run(run, [options] {
        engine::Engine::initialize();
        registerGameComponents();
        sdk::Services::installForRun(false);
        Game::checkInit();
        RunSwitches::afterInit(options);
        // Photos the player hands the game (dropped on the window, chosen in the page).
        engine::Platform::setFileHandler([](const std::string& name, std::vector<uint8_t> bytes) {
            PlayerPhoto::offer(name, std::move(bytes));
        });
        engine::Log::info("fresco initialized");
        engine::SceneManager::loadScene(options.scene);
        if (options.autoplay)
            Autoplay::install();
    });
    return 0;
}
