// Fuzzes the template and scene loader: arbitrary bytes as a template resource and as a scene
// file, instantiated, run for a few frames and destroyed. Anything but a clean log line is a
// bug: a crash, a leak, a hang or undefined behaviour.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/io/Resources.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        engine::Log::setConsole(false);
        // Real templates may be named by <instance>; they are part of what is exercised.
        engine::Resources::setRoot(FRESCO_SOURCE_DIR "/assets");
        engine::Engine::initialize();
        return true;
    }();
    (void)ready;

    std::string text(reinterpret_cast<const char*>(data), size);
    engine::Template::clearCache();
    engine::Resources::setMemory("fuzz/input", text);
    engine::Resources::setMemory("scenes/fuzz", text);

    engine::GameObject* parent = engine::GameObject::create("parent", nullptr, size % 2 == 1);
    engine::GameObject* a = engine::instantiate("fuzz/input");
    engine::GameObject* b = engine::instantiate("fuzz/input", &parent->transform(), size % 3 == 0);
    engine::Engine::step(0.1f);
    engine::GameObject::destroy(a);
    engine::GameObject::destroy(b, 0.05f);
    engine::Engine::step(0.1f);

    engine::SceneManager::loadScene("fuzz", engine::SceneManager::LoadMode::Additive);
    engine::Engine::step(0.1f);
    engine::Engine::step(0.1f);

    engine::Engine::shutdown();
    engine::Resources::clearMemory();
    return 0;
}
