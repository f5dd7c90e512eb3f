// The camera flight: cosine-eased, one second, in world space.
#include "game/level/GameCameraLerp.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

void GameCameraLerp::flyTo(engine::Vec3 to) {
    stopSequence(mFlyCoroutine);
    mFlyCoroutine = startSequence(fly(transform().position(), to));
}

engine::Task GameCameraLerp::fly(engine::Vec3 from, engine::Vec3 to) {
    float p = 0.0f;
    while (p < 1.0f) {
        co_await engine::nextFrame();
        p = std::min(p + engine::Time::deltaTime() * SPEED, 1.0f);
        const float c = engine::clamp01((1.0f - std::cos(p * engine::PI)) * 0.5f);
        // Exactly on the target at the end, whatever the rounding of the blend.
        transform().setPosition(p >= 1.0f ? to : from + (to - from) * c);
    }
    // Still counted as flying in the frame it arrives.
    co_await engine::nextFrame();
    mFlyCoroutine.reset();
}
