// A smooth two-point move with an optional sprite fade-in.
#include "game/ui/PointLerp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>
#include <limits>

namespace proc {

// Advances a linear progress from 0 to 1 at a speed fixed on construction, and derives both the
// eased position and the sprite's alpha from it. Once update() or instant() has reached the end,
// further calls to either return early.
PointLerp::PointLerp(engine::GameObject* object, engine::Vec2 from, engine::Vec2 to, float time,
                     bool fast)
    : mObject(object), mFrom(from), mTo(to), mAnimState(AnimState::Process) {
    if (std::isfinite(time) && time > 0.0f) {
        // A time of 2 gives 0.5 per second when fast, a 2 s move, and 0.25 otherwise, a 4 s move.
        mSpeed = (fast ? 1.0f : 0.5f) / time;
    } else {
        // No time to move in: the first update arrives.
        engine::Log::warning(engine::logLine("PointLerp: move time ", time, " taken as instant"));
        // Finite on purpose of the arithmetic: infinity times a zero dt would be NaN, while this
        // leaves progress at 0.
        mSpeed = std::numeric_limits<float>::max();
    }
    place(0.0f);
}

float PointLerp::smoothLerp(float a) {
    return 3.0f * a * a - 2.0f * a * a * a;
}

void PointLerp::update(float dt) {
    if (mAnimState != AnimState::Process)
        return;
    mProgress += mSpeed * std::max(dt, 0.0f);
    if (mProgress >= 1.0f) {
        mProgress = 1.0f;
        mAnimState = AnimState::Finished;
    }
    // Only the position is eased: progress 0.25 puts the object 0.1875 - 0.03125 = 0.156 of the
    // way.
    place(smoothLerp(mProgress));
    applyFade();
}

void PointLerp::instant() {
    if (mAnimState == AnimState::Finished)
        return;
    mProgress = 1.0f;
    mAnimState = AnimState::Finished;
    place(1.0f);
}

void PointLerp::setAppearAlpha(engine::SpriteRenderer* sprite) {
    mAppearAlpha = sprite;
    if (mAnimState == AnimState::Process)
        applyFade();
}

void PointLerp::place(float t) {
    engine::GameObject* object = mObject.get();
    if (!object)
        return;
    engine::Transform& transform = object->transform();
    const engine::Vec2 at = mFrom + (mTo - mFrom) * t;
    transform.setPosition({at.x, at.y, transform.position().z});
}

void PointLerp::applyFade() {
    engine::SpriteRenderer* sprite = mAppearAlpha.get();
    if (!sprite)
        return;
    // Uses the linear progress: 0.25 gives alpha 0.5, and from 0.5 on the sprite is opaque and
    // released.
    const float alpha = 2.0f * mProgress;
    if (alpha >= 1.0f) {
        sprite->setColor(sprite->color().withAlpha(1.0f));
        mAppearAlpha.reset();
    } else {
        sprite->setColor(sprite->color().withAlpha(alpha));
    }
}

} // namespace proc
