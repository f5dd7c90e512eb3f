// Entry point of `fresco`: reads the command line, sets up the engine's services and runs
// the game, or one of the support tools (`--resave`).
#include "app/Options.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "game/core/Game.h"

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
    if (options->seed)
        engine::Random::shared().setSeed(*options->seed);
    if (!options->dataDir.empty())
        engine::Storage::setDataDir(options->dataDir);
    engine::Resources::setRoot(options->assetsDir.empty()
                                   ? engine::Resources::locateDefaultRoot(argv[0])
                                   : options->assetsDir);
    if (!options->lang.empty())
        engine::Device::setSystemLanguage(options->lang);

    if (options->resave) {
        Game::checkInit();
        Game::save();
        return 0;
    }

    Game::checkInit();
    engine::Log::info("fresco initialized");
    return 0;
}
