// A full-screen sprite in front of the level camera that fades the scene in and out: white,
// its alpha running between 0 and a maximum at a set speed, switched off once fully clear.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteRenderer;
}

class GameFaderScript : public engine::Component {
  public:
    enum class FaderState { Showing = 0, Hiding = 1, Shown = 2, Hidden = 3 };

    const char* typeName() const override { return "GameFaderScript"; }
    void onCreate() override;
    void start() override;
    void update(float dt) override;

    // From fully covering (alpha 1 of maxAlpha) to clear.
    void startHiding(float maxAlpha, float speed);
    void startHiding();
    // From fromAlpha up to fully covering.
    void startShowing(float fromAlpha, float maxAlpha, float speed);
    void startShowing();

    float Speed() const { return mSpeed; }
    void setSpeed(float speed) { mSpeed = speed; }
    FaderState State() const { return mState; }
    float MaxAlpha() const { return mMaxAlpha; }
    float Alpha() const { return mState == FaderState::Hidden ? 0.0f : mAlpha; }
    bool HideOnStart() const { return mHideOnStart; }
    void setHideOnStart(bool hide) { mHideOnStart = hide; }
    float InitAlpha() const { return mInitAlpha; }
    void setInitAlpha(float alpha) { mInitAlpha = alpha; }

  private:
    // Scene files set "HideOnStart", "InitAlpha", "Speed" and "MaxAlpha".
    friend void registerLevelComponents();

    void applyColor();
    void setSpriteAlpha(float alpha);

    float mSpeed = 4.0f;
    float mMaxAlpha = 0.5f;
    engine::Ref<engine::SpriteRenderer> mSpriteRenderer;
    float mAlpha = 1.0f;
    FaderState mState = FaderState::Shown;
    bool mHideOnStart = true;
    float mInitAlpha = 1.0f;
};
