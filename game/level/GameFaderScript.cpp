// The level's sprite fader.
#include "game/level/GameFaderScript.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

void GameFaderScript::onCreate() {
    mSpriteRenderer = getComponent<engine::SpriteRenderer>();
}

void GameFaderScript::start() {
    setSpriteAlpha(mInitAlpha);
    // The scene opens covered and clears quickly unless its controller fades it itself.
    if (mHideOnStart)
        startHiding(1.0f, 4.0f);
}

void GameFaderScript::startHiding(float maxAlpha, float speed) {
    mMaxAlpha = maxAlpha;
    mSpeed = speed;
    mAlpha = 1.0f;
    gameObject().setActive(true);
    applyColor();
    mState = FaderState::Hiding;
}

void GameFaderScript::startHiding() {
    startHiding(mMaxAlpha, 4.0f);
}

void GameFaderScript::startShowing(float fromAlpha, float maxAlpha, float speed) {
    mMaxAlpha = maxAlpha;
    mSpeed = speed;
    mAlpha = fromAlpha;
    gameObject().setActive(true);
    applyColor();
    mState = FaderState::Showing;
}

void GameFaderScript::startShowing() {
    startShowing(0.0f, mMaxAlpha, 4.0f);
}

void GameFaderScript::update(float dt) {
    // Only a fade touches the colour, so a fader left shown keeps the alpha it started with.
    if (mState == FaderState::Hiding) {
        mAlpha -= dt * mSpeed;
        if (mAlpha <= 0.0f) {
            mAlpha = 0.0f;
            mState = FaderState::Hidden;
            applyColor();
            // Nothing left to draw: the sprite stops costing a full-screen blend.
            gameObject().setActive(false);
            return;
        }
        applyColor();
    } else if (mState == FaderState::Showing) {
        mAlpha += dt * mSpeed;
        if (mAlpha >= 1.0f) {
            mAlpha = 1.0f;
            mState = FaderState::Shown;
        }
        applyColor();
    }
}

void GameFaderScript::applyColor() {
    setSpriteAlpha(mAlpha * mMaxAlpha);
}

void GameFaderScript::setSpriteAlpha(float alpha) {
    // Built in code, the sprite may have been added after the fader.
    if (!mSpriteRenderer)
        mSpriteRenderer = getComponent<engine::SpriteRenderer>();
    if (engine::SpriteRenderer* sprite = mSpriteRenderer.get())
        sprite->setColor(engine::Color::white().withAlpha(alpha));
}
