// A clean interface for each test: a 540x960 screen (canvas units are pixels), one root
// canvas, no touches and no mouse hover, and helpers to build elements and to tap and drag
// through the real input path (touches injected, frames stepped).
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/StaticState.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace uitest {

class UiTest : public testing::Test {
  protected:
    void SetUp() override {
        reset();
        engine::Engine::initialize();
        engine::Input::setMousePresent(false);
        engine::EventSystem::setDragThreshold(10.0f);
        mCanvasObject = engine::GameObject::create("canvas", nullptr, true);
        mCanvas = &mCanvasObject->addComponent<engine::Canvas>();
    }
    void TearDown() override { reset(); }
    static void reset() { engine::StaticState::resetAll(); }

    // A child rect of `size` centred at `centre` (canvas units, from the parent's lower-left).
    static engine::GameObject* element(const std::string& name, engine::GameObject* parent,
                                       engine::Vec2 centre, engine::Vec2 size) {
        auto* o = engine::GameObject::create(name, &parent->transform(), true);
        auto* rt = o->rectTransform();
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({0, 0});
        rt->setPivot({0.5f, 0.5f});
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(centre);
        return o;
    }
    engine::GameObject* element(const std::string& name, engine::Vec2 centre, engine::Vec2 size) {
        return element(name, mCanvasObject, centre, size);
    }

    static void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            engine::Engine::step(dt);
    }
    static void touch(engine::TouchPhase phase, engine::Vec2 at, int finger = 1) {
        engine::Input::injectTouch(finger, phase, at);
        frames(1);
    }
    static void tap(engine::Vec2 at, int finger = 1) {
        touch(engine::TouchPhase::Began, at, finger);
        touch(engine::TouchPhase::Ended, at, finger);
    }
    // Down at `from`, `steps` moves to `to` one frame each, then up (without waiting).
    static void drag(engine::Vec2 from, engine::Vec2 to, int steps = 5, int finger = 1) {
        touch(engine::TouchPhase::Began, from, finger);
        for (int i = 1; i <= steps; ++i)
            touch(engine::TouchPhase::Moved, engine::Vec2::lerp(from, to, float(i) / steps),
                  finger);
        touch(engine::TouchPhase::Ended, to, finger);
    }

  public:
    engine::GameObject* mCanvasObject = nullptr;
    engine::Canvas* mCanvas = nullptr;
};

} // namespace uitest
