// The headless engine for the tests that play a shipped scene: the assets from the source tree,
// an in-memory data folder, a fixed frame time and seed. Each fixture drops its own statics and
// puts its own resources in memory between clearEngine() and startGame().
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "engine/ui/EventSystem.h"
#include "game/GameComponents.h"
#include "game/core/Game.h"
#include "sdk/Services.h"
#include "support/FakeFileSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class SceneFixture : public ::testing::Test {
  protected:
    static constexpr float DT = 1.0f / 60.0f;

    // Input, screen and resources as a fresh start has them, on a portrait phone screen.
    static void clearEngine() {
        engine::Input::reset();
        engine::EventSystem::reset();
        engine::Screen::reset();
        engine::Screen::setSize(540, 960);
        engine::Resources::clearMemory();
        engine::Resources::setRoot(std::string(FRESCO_SOURCE_DIR) + "/assets");
    }

    // The engine and the game started over an empty data folder.
    void startGame() {
        engine::Template::clearCache();
        mDisk = std::make_unique<FakeFileSystem>();
        engine::Storage::setFileSystem(mDisk.get());
        engine::Storage::setDataDir("/data");
        sdk::Services::reset();
        engine::Engine::initialize();
        registerGameComponents();
        engine::Random::shared().setSeed(42);
        Game::checkInit();
    }

    // Nothing of the scene, the disk or the test's resources left for the next test.
    static void stopEngine() {
        engine::Engine::shutdown();
        engine::Input::reset();
        engine::Storage::setFileSystem(nullptr);
        engine::Resources::clearMemory();
        engine::Template::clearCache();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine::Engine::step(DT);
    }

    bool loaded(const std::string& name) const {
        for (engine::Scene* scene : engine::SceneManager::scenes())
            if (scene->name() == name)
                return true;
        return false;
    }

    std::unique_ptr<FakeFileSystem> mDisk;
};
