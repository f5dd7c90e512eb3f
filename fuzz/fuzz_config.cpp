// Feeds arbitrary bytes to the game as its "config" resource: the configuration is loaded,
// a player starts on it (queue, patch, current picture) and the save file is written.
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "game/core/Config.h"
#include "game/core/Game.h"
#include "game/core/User.h"
#include "tests/support/FakeFileSystem.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Runs the game once per input on an in-memory disk, with the input as its configuration. One-time
// setup silences the console, fixes the clock and supplies the other resources; each run then
// resets the game, completes every collection, saves, loads and patches. State is static, so the
// reset comes both before and after.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        engine::Log::setConsole(false);
        // A fixed time keeps time-dependent results the same when an input is replayed.
        engine::Clock::setFixed({2024, 1, 15, 12, 0, 0});
        engine::Resources::setMemory("rv_meter_default", "<rvmeter />");
        engine::Resources::setMemory("daily_mission_config", "<dailymission />");
        for (const char* lang : {"loc/en", "loc/ru", "loc/de", "loc/fr"})
            engine::Resources::setMemory(lang, "<loc />");
        return true;
    }();
    (void)ready;

    FakeFileSystem disk;
    engine::Storage::setFileSystem(&disk);
    engine::Storage::setDataDir("/data");
    // The size is passed explicitly because the bytes may contain zeros and have no terminator.
    engine::Resources::setMemory("config", std::string(reinterpret_cast<const char*>(data), size));

    Game::resetForTests();
    Game::checkInit();
    for (const auto& museum : Game::Config()->Museums()) {
        for (const auto& collection : museum->Collections()) {
            (void)collection->Banner();
            Game::User()
                .getMuseum(museum->MuseumId(), true)
                ->completeCollection(collection->CollectionId());
        }
    }
    (void)Game::CurrentPictureDesc();
    (void)Game::CurrentLevelIndex();
    (void)Game::CurrentGiftScore();
    (void)Game::getNextUnlockFrameCost();
    Game::save();
    Game::load();
    Game::patchMainConfig();

    Game::resetForTests();
    // `disk` is a local, so Storage must let go of it before the return.
    engine::Storage::setFileSystem(nullptr);
    return 0;
}
