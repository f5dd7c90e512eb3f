// The full-screen fader and its state machine.
#include "game/ui/UIFaderScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/PlatformHelper.h"

// Fades a full-screen image by stepping an alpha between 0 and 1 in update and writing it to the
// image, scaled by a maximum. startShowing and startHiding set the starting values and the state;
// update then carries the fade on to Shown or Hidden, where it stops writing. The image is looked
// up through initialize by whichever entry point needs it first, so a fade can be started before
// onCreate has run.
void UIFaderScript::initialize() {
    if (mImage)
        return;
    auto* button = getComponent<engine::Button>();
    // Subscribed once, even when no image was found and a later call comes through here again; a
    // second subscription would run the callback twice per tap.
    if (button && !mInitialized)
        mClick = button->onClick().subscribe([this] { handleFaderClick(); });
    mInitialized = true;
    if (button)
        mImage = dynamic_cast<engine::Image*>(button->targetGraphic());
    if (!mImage)
        mImage = getComponent<engine::Image>();
    if (!mImage)
        engine::Log::warning(
            engine::logLine("fader ", gameObject().name(), ": no image to fade, it stays unseen"));
}

void UIFaderScript::onCreate() {
    initialize();
    const engine::Color back = PlatformHelper::BackColor();
    if (engine::Image* image = mImage.get())
        image->setColor(back.withAlpha(InitAlpha));
    // Fading from 1 at speed 1 uncovers the scene in one second, and startHiding writes its own
    // alpha over InitAlpha.
    if (HideOnStart) {
        startHiding(1.0f, 1.0f);
    } else if (mState != FaderState::Hiding) {
        gameObject().setActive(false);
        mState = FaderState::Hidden;
    }
}

void UIFaderScript::update(float dt) {
    switch (mState) {
    case FaderState::Hiding:
        mAlpha -= dt * mSpeed;
        if (mAlpha <= 0.0f) {
            mAlpha = 0.0f;
            mState = FaderState::Hidden;
            gameObject().setActive(false);
            return;
        }
        break;
    case FaderState::Showing:
        mAlpha += dt * mSpeed;
        // The limit is 1, not mMaxAlpha: from 0 at speed 4 this takes 0.25 s, and with a maximum
        // of 0.5 the image ends at 0.5.
        if (mAlpha >= 1.0f) {
            mAlpha = 1.0f;
            mState = FaderState::Shown;
        }
        break;
    case FaderState::Shown:
    case FaderState::Hidden:
        return;
    }
    applyAlpha();
}

void UIFaderScript::startShowing(FuncFaderClicked onClick, float fromAlpha, float maxAlpha,
                                 float speed) {
    initialize();
    mFuncFaderClicked = std::move(onClick);
    mSpeed = speed;
    mMaxAlpha = maxAlpha;
    mAlpha = fromAlpha;
    // A finished fade-out has switched the object off, so it is switched on again here.
    gameObject().setActive(true);
    applyAlpha();
    mState = FaderState::Showing;
}

void UIFaderScript::startHiding(float maxAlpha, float speed) {
    initialize();
    mSpeed = speed;
    mMaxAlpha = maxAlpha;
    mAlpha = 1.0f;
    gameObject().setActive(true);
    applyAlpha();
    mState = FaderState::Hiding;
}

void UIFaderScript::setColor(float r, float g, float b) {
    initialize();
    if (engine::Image* image = mImage.get())
        image->setColor(engine::Color(r, g, b, image->color().a));
}

void UIFaderScript::handleFaderClick() {
    if (mFuncFaderClicked) {
        // A copy: the callback may set another one.
        FuncFaderClicked onClick = mFuncFaderClicked;
        onClick();
    }
}

void UIFaderScript::applyAlpha() {
    if (engine::Image* image = mImage.get())
        image->setAlpha(mAlpha * mMaxAlpha);
}
