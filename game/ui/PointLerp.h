// A smooth move of an object between two points in x and y (z is kept), with an optional
// sprite that fades in during the first half of the move.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/ui/Processable.h"

namespace engine {
class GameObject;
class SpriteRenderer;
} // namespace engine

namespace proc {

class PointLerp : public Processable {
  public:
    enum class AnimState { None = 0, Process = 1, Finished = 2 };

    // Takes `time` seconds when `fast`, twice as long otherwise; places the object at `from`.
    PointLerp(engine::GameObject* object, engine::Vec2 from, engine::Vec2 to, float time,
              bool fast);

    void update(float dt) override;
    void instant() override;
    bool Finished() const override { return mAnimState == AnimState::Finished; }
    engine::GameObject* Object() const override { return mObject.get(); }

    float Progress() const { return mProgress; }
    engine::Vec2 From() const { return mFrom; }
    engine::Vec2 To() const { return mTo; }
    float Speed() const { return mSpeed; }
    AnimState State() const { return mAnimState; }
    engine::SpriteRenderer* AppearAlpha() const { return mAppearAlpha.get(); }
    // While moving, the sprite takes the fade at once.
    void setAppearAlpha(engine::SpriteRenderer* sprite);

    // Smooth step: 3a² - 2a³.
    static float smoothLerp(float a);

  private:
    void place(float t);
    void applyFade();

    engine::Ref<engine::GameObject> mObject;
    float mProgress = 0.0f;
    engine::Vec2 mFrom;
    engine::Vec2 mTo;
    float mSpeed = 0.0f;
    AnimState mAnimState = AnimState::None;
    engine::Ref<engine::SpriteRenderer> mAppearAlpha;
};

} // namespace proc
