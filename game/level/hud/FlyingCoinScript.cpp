// A coin (or a key) flying on a sideways arc to a target, then calling back.
#include "game/level/hud/FlyingCoinScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void FlyingCoinScript::fly(engine::Transform* target) {
    if (!target) {
        fly(transform().position());
        return;
    }
    fly(target->position());
}

void FlyingCoinScript::fly(engine::Vec3 target) {
    if (!gameObject().activeInHierarchy()) {
        // Nothing can move an inactive coin; land it at once rather than leave it behind.
        engine::GameObject::destroy(&gameObject());
        return;
    }
    stopSequence(mFlight);
    mFlight = startSequence(flyCoroutine(transform().position(), target));
}

engine::Task FlyingCoinScript::flyCoroutine(engine::Vec3 from, engine::Vec3 to) {
    auto& random = engine::Random::shared();
    const engine::Vec3 screenAxis = engine::Vec3::forward();
    transform().setLocalRotation(transform().localRotation() *
                                 engine::Quat::angleAxis(random.range(0.0f, 180.0f), screenAxis));
    const float d = engine::Vec3::distance(from, to);
    const float s = random.range(-0.2f * d, 0.1f * d);
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float planar = std::sqrt(dx * dx + dy * dy);
    // A quarter turn counter-clockwise of the way, so the arc bows to one side.
    const engine::Vec3 side =
        planar < 0.00001f ? engine::Vec3::zero() : engine::Vec3{-dy / planar, dx / planar, 0.0f};

    mT = 0.0f;
    while (true) {
        const float dt = engine::Time::deltaTime();
        mT = std::min(1.0f, mT + SPEED * dt);
        const float arc = s * std::sin(std::numbers::pi_v<float> * mT);
        transform().setPosition(engine::Vec3::lerp(from, to, mT) + side * arc);
        transform().setLocalRotation(transform().localRotation() *
                                     engine::Quat::angleAxis(s * 100.0f * dt, screenAxis));
        co_await engine::nextFrame();
        if (mT >= 1.0f)
            break;
    }
    // Copy first: the callback may be the last thing keeping its captures alive.
    FuncOnFinish onFinish = OnFinish;
    if (onFinish)
        onFinish();
    engine::GameObject::destroy(&gameObject());
}
