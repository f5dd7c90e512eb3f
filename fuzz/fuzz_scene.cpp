// Fuzzes the scene loader, which the template harness reaches only through a <scene> root:
// arbitrary bytes as a scene file with the game's own components registered, loaded in place
// of a shipped scene, run for a few frames, loaded again on top of itself, unloaded, and
// replaced. The game's state lives on an in-memory disk. Anything but a clean log line is a
// bug: a crash, a leak, a hang or undefined behaviour.
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "game/GameComponents.h"
#include "game/core/Game.h"
#include "sdk/Services.h"
#include "tests/support/FakeFileSystem.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        engine::Log::setConsole(false);
        engine::Clock::setFixed({2024, 1, 15, 12, 0, 0});
        // The shipped templates, sprites and configuration are what a scene names.
        engine::Resources::setRoot(FRESCO_SOURCE_DIR "/assets");
        engine::Engine::initialize();
        registerGameComponents();
        sdk::Services::useNull();
        return true;
    }();
    (void)ready;

    engine::Resources::setMemory("scenes/fuzz",
                                 std::string(reinterpret_cast<const char*>(data), size));
    FakeFileSystem disk;
    engine::Storage::setFileSystem(&disk);
    engine::Storage::setDataDir("/data");
    Game::resetForTests();
    Game::checkInit();

    using Mode = engine::SceneManager::LoadMode;
    engine::SceneManager::loadScene("fuzz");
    for (int i = 0; i < 3; ++i)
        engine::Engine::step(0.1f);
    engine::SceneManager::loadScene("fuzz", Mode::Additive);
    engine::Engine::step(0.1f);
    engine::SceneManager::unloadScene("fuzz");
    engine::Engine::step(0.1f);
    engine::Engine::step(0.1f);

    engine::Engine::shutdown();
    engine::Resources::clearMemory();
    engine::Template::clearCache();
    Game::resetForTests();
    engine::Storage::setFileSystem(nullptr);
    return 0;
}
