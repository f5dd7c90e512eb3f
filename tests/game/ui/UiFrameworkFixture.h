// A clean interface scene for each framework test: the shipped assets, a 540x960 screen, the
// game's components registered, a root canvas named "canvas" and a "camera" carrying the
// window animator, and helpers to step frames and tap through the real input path.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/core/StaticState.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/GameComponents.h"
#include "game/core/Game.h"
#include "game/core/PlatformHelper.h"
#include "game/ui/SafeAreaScript.h"
#include "game/ui/UIAffector.h"

#include <gtest/gtest.h>

#include <string>

class UiFrameworkTest : public testing::Test {
  protected:
    void SetUp() override {
        mOldRoot = engine::Resources::root();
        reset();
        engine::Resources::setRoot(FRESCO_SOURCE_DIR "/assets");
        engine::Engine::initialize();
        registerGameComponents();
        engine::Input::setMousePresent(false);
        mCanvas = engine::GameObject::create("canvas", nullptr, true);
        mCanvas->addComponent<engine::Canvas>();
        mCamera = engine::GameObject::create("camera");
        mAffector = &mCamera->addComponent<UIAffector>();
    }
    void TearDown() override {
        reset();
        engine::Resources::setRoot(mOldRoot);
    }
    static void reset() { engine::StaticState::resetAll(); }

    static void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            engine::Engine::step(dt);
    }
    static void tap(engine::Vec2 at) {
        engine::Input::injectTouch(1, engine::TouchPhase::Began, at);
        frames(1);
        engine::Input::injectTouch(1, engine::TouchPhase::Ended, at);
        frames(1);
    }
    // A child rect of `size` centred at `centre` (canvas units from the parent's lower left).
    static engine::GameObject* element(const std::string& name, engine::GameObject* parent,
                                       engine::Vec2 centre, engine::Vec2 size) {
        auto* o = engine::GameObject::create(name, &parent->transform(), true);
        auto* rt = o->rectTransform();
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({0, 0});
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(centre);
        return o;
    }
    // The centre of an element in screen pixels.
    static engine::Vec2 centreOf(const engine::GameObject& object) {
        engine::Vec3 corners[4];
        object.rectTransform()->worldCorners(corners);
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }

    std::string mOldRoot;
    engine::GameObject* mCanvas = nullptr;
    engine::GameObject* mCamera = nullptr;
    UIAffector* mAffector = nullptr;
};
