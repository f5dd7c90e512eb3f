// Entry point of `fresco`: reads the command line, sets up the engine's services and runs
// the game in its window or headless, or one of the support tools (`--resave`).
#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/RunSwitches.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/io/InstanceLock.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "engine/platform/Platform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "game/GameComponents.h"
#include "game/core/Game.h"
#include "game/gallery/PlayerPhoto.h"
#include "sdk/Services.h"

#include <cstdio>

int main(int argc, char** argv) {
    std::string error;
    auto options = Options::parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "fresco: %s\n%s", error.c_str(), Options::usage());
        return 2;
    }
    if (options->help) {
        std::printf("%s", Options::usage());
        return 0;
    }
    if (!options->logFile.empty() && !engine::Log::openFile(options->logFile))
        std::fprintf(stderr, "fresco: cannot open log file %s\n", options->logFile.c_str());
    if (options->seed) {
        engine::Random::shared().setSeed(*options->seed);
        // A seeded run on a fresh data folder must also draw the same device identifier.
        engine::Device::setIdentifierSeed(*options->seed);
    }
    if (!options->dataDir.empty())
        engine::Storage::setDataDir(options->dataDir);
    // Before anything reads or writes the folder: a second game on it would overwrite the
    // first one's saves.
    engine::InstanceLock lock = engine::InstanceLock::take(engine::Storage::dataDir());
    if (lock.status() == engine::InstanceLock::Status::Busy) {
        std::fprintf(stderr, "fresco: the game is already running on the data folder %s\n",
                     engine::Storage::dataDir().c_str());
        return 1;
    }
    if (lock.status() == engine::InstanceLock::Status::Failed)
        engine::Log::warning(engine::logLine("the data folder could not be locked (", lock.error(),
                                             "); another game started on it would not be stopped"));
    engine::Resources::setRoot(options->assetsDir.empty()
                                   ? engine::Resources::locateDefaultRoot(argv[0])
                                   : options->assetsDir);
    if (!options->lang.empty())
        engine::Device::setSystemLanguage(options->lang);
    RunSwitches::beforeInit(*options);

    if (options->resave) {
        Game::checkInit();
        // The save reports failure only in the log; a repair tool must say it in its exit.
        bool saved = false;
        engine::Storage::setAfterWrite([&saved] { saved = true; });
        Game::save();
        engine::Storage::setAfterWrite(nullptr);
        if (!saved) {
            std::fprintf(stderr, "fresco: --resave: nothing was saved to %s\n",
                         engine::Storage::path(Game::SAVE_FILE).c_str());
            return 1;
        }
        return 0;
    }

    if (!options->inputFile.empty()) {
        auto script = engine::InputScript::loadFile(options->inputFile);
        if (!script) {
            std::fprintf(stderr, "fresco: cannot read the input script %s\n",
                         options->inputFile.c_str());
            return 2;
        }
        engine::Input::setScript(std::move(script));
    }

    engine::Engine::initialize();
    registerGameComponents();
    // The outside services' stand-ins, as services.xml in the data folder asks.
    sdk::Services::installForRun(options->headless);
    // The game's state exists before any scene's component asks for it.
    Game::checkInit();
    RunSwitches::afterInit(*options);
    // Photos the player hands the game (dropped on the window, chosen in the page).
    engine::Platform::setFileHandler([](const std::string& name, std::vector<uint8_t> bytes) {
        PlayerPhoto::offer(name, std::move(bytes));
    });
    // Set only now: a developer flag present while the game first initializes would replace
    // the player's progress with a finished game.
    if (options->cheats) {
        Game::Cheats = true;
        engine::Log::info("developer panel: 25 taps on the level's hidden button");
    }
    engine::Log::info("fresco initialized");
    engine::SceneManager::loadScene(options->scene);
    if (options->autoplay || !options->autoplayVideo.empty())
        Autoplay::install(
            Autoplay::parseVideo(options->autoplayVideo).value_or(Autoplay::Video::Decline));

    engine::Platform::RunSettings run;
    run.frames = options->frames;
    run.dt = options->dt;
    run.screenshot = options->screenshot;
    const int code =
        options->headless ? engine::HeadlessPlatform::run(run) : engine::SdlPlatform::run(run);
    engine::Engine::shutdown();
    return code;
}
