// The real gallery scene on the headless engine for the gallery's tests: a small configuration
// (two main collections, a secret one), an in-memory data folder, the shipped scene and
// templates, fixed frame time and seed, and a scripted finger that touches the screen through
// the same input path a player's finger takes.
#pragma once

#include "../SceneFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/GameComponents.h"
#include "game/core/Game.h"
#include "game/core/User.h"
#include "game/gallery/GalleryCameraInertial.h"
#include "game/gallery/GalleryPictureScript.h"
#include "game/gallery/GalleryScript.h"
#include "game/gallery/GalleryUI.h"
#include "game/level/GameScript.h"
#include "game/level/SpecialMode.h"
#include "game/services/Advertisement.h"
#include "game/services/Analytics.h"
#include "sdk/Services.h"
#include "support/FakeFileSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace gallery_test {

// "first" has four pictures (the third a boss), "second" three, "one" a single picture; the
// secret museum one fogged collection.
inline const char* CONFIG = R"(<?xml version="1.0" encoding="utf-8"?>
<gamedata version="1" bonus_reward="25" frame_cost="150" shop_enabled="true" unlock_frame_costs="100,200">
  <museum id="main">
    <collection id="first" unlock_cost="0" wall="1">
      <picture path="gfx/test_one" cost="100" />
      <picture path="gfx/test_two" cost="120" />
      <picture path="gfx/test_boss" cost="250" boss="1" />
      <picture path="gfx/test_four" cost="130" />
    </collection>
    <collection id="second" unlock_cost="300" wall="2" wall_detail="1">
      <picture path="gfx/test_five" cost="140" />
      <picture path="gfx/test_six" cost="140" />
      <picture path="gfx/test_seven" cost="140" />
    </collection>
    <collection id="one" unlock_cost="300" wall="3" allow_next="0">
      <picture path="gfx/test_eight" cost="140" />
    </collection>
  </museum>
  <museum id="mainsecret">
    <collection id="hidden" unlock_cost="0" fogged="1">
      <picture path="gfx/test_secret" />
      <picture path="gfx/test_secret_two" />
    </collection>
  </museum>
</gamedata>)";

} // namespace gallery_test

class GalleryFixture : public SceneFixture {
  protected:
    static constexpr int FINGER = 3;

    void SetUp() override {
        engine::Engine::shutdown();
        resetStatics();
        clearEngine();
        engine::Resources::setMemory("config", gallery_test::CONFIG);
        // Where the gallery leads: stand-ins, so a test sees which scene was asked for.
        engine::Resources::setMemory("scenes/main3d", "<scene name=\"main3d\" />");
        engine::Resources::setMemory("scenes/shop", "<scene name=\"shop\" />");
        startGame();
        // A player who has played before and seen the shop: no redirect unless a test wants it.
        Game::User().incEnterShopCount();
    }

    void TearDown() override {
        stopEngine();
        resetStatics();
    }

    static void resetStatics() {
        Game::resetForTests();
        SpecialMode::resetForTests();
        Analytics::resetForTests();
        Advertisement::resetForTests();
        GameScript::GameFinished = false;
        GameScript::FromStatic = false;
        GalleryScript::FinishedLevel = GalleryScript::LevelFinishMode::None;
    }

    // Restores the first `count` pictures of a main collection (frame style 2).
    void restore(const std::string& collection, int count) {
        User::Museum& museum = Game::User().MainMuseum();
        for (int i = 0; i < count; ++i)
            museum.setFrame(collection, i, 2);
        museum.setProgress(collection, count);
    }

    void open(const std::string& collection, int selected) {
        Game::User().setCurrentMuseumId("main");
        User::Museum& museum = Game::User().MainMuseum();
        museum.setCurrentCollectionId(collection);
        museum.setSelected(collection, selected);
        engine::SceneManager::loadScene("gallery");
        step(2);
        GameObject* object = engine::GameObject::findInScene("gallery");
        mGallery = object ? object->getComponent<GalleryScript>() : nullptr;
        ASSERT_NE(mGallery, nullptr);
    }

    using GameObject = engine::GameObject;

    float rigX() const { return mGallery->CameraObject.get()->transform().position().x; }
    float spotX(int i) const { return mGallery->PictureSpots[static_cast<size_t>(i)].x; }

    // The screen point of a wall point (the wall is the back plane).
    engine::Vec2 screenOf(float wallX, float wallY) const {
        const engine::Vec3 p =
            mGallery->Camera.get()->worldToScreenPoint(engine::Vec3(wallX, wallY, 0.0f));
        return {p.x, p.y};
    }

    void down(engine::Vec2 at) {
        engine::Input::injectTouch(FINGER, engine::TouchPhase::Began, at);
        step();
    }
    void move(engine::Vec2 at) {
        engine::Input::injectTouch(FINGER, engine::TouchPhase::Moved, at);
        step();
    }
    void up(engine::Vec2 at) {
        engine::Input::injectTouch(FINGER, engine::TouchPhase::Ended, at);
        step();
    }
    // Drags the finger by `wallDx` scene units of the wall over `frames` frames.
    engine::Vec2 drag(engine::Vec2 from, float wallDx, int frames) {
        const engine::Vec2 to = screenOf(rigX() + wallDx, 0.0f);
        const float pixels = to.x - screenOf(rigX(), 0.0f).x;
        down(from);
        engine::Vec2 at = from;
        for (int i = 1; i <= frames; ++i) {
            at = {from.x + pixels * static_cast<float>(i) / static_cast<float>(frames), from.y};
            move(at);
        }
        return at;
    }
    // Steps until nothing moves the camera (at most `limit` frames).
    void settle(int limit = 600) {
        for (int i = 0;
             i < limit && (mGallery->Flying() || mGallery->CameraInertial.get()->IsScrolling());
             ++i)
            step();
    }

    GalleryScript* mGallery = nullptr;
};
