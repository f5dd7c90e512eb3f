// The simulated full-screen ad and its countdown.
#include "sdk/core/AdOverlayScript.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/core/HouseContent.h"
#include "sdk/core/OverlayCanvas.h"

#include <cmath>

using namespace engine;

namespace sdk {

// Shows a simulated full-screen ad and reports once, through onFinished, whether it was completed.
// open() fills in the fields, builds the widgets and raises the focus loss; update() then drives
// advance(), which moves the state from Playing to Closable. From there close() reports success,
// while skip() or an early destruction reports failure. These paths all end in finish(), which
// moves the state to Closed and lets nothing answer twice.
AdOverlayScript* AdOverlayScript::open(Kind kind, const std::string& place, float seconds,
                                       bool autoClose, Finished onFinished) {
    GameObject* object =
        OverlayCanvas::rect(OverlayCanvas::root(), OBJECT_NAME, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& overlay = object->addComponent<AdOverlayScript>();
    overlay.mKind = kind;
    overlay.mPlace = place;
    // An infinite, NaN or negative length becomes 0, since an infinite countdown would never let
    // the player close the ad.
    overlay.mRemaining = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    overlay.mAutoClose = autoClose;
    overlay.mOnFinished = std::move(onFinished);
    overlay.build();
    Log::info(logLine("publisher ads: ", kind == Kind::Rewarded ? "rewarded video" : "interstitial",
                      " ", place, " shown"));
    Engine::onFocusLost.raise();
    // An ad of no length becomes closable without waiting for a frame. With autoClose it also
    // finishes here, so onFinished can run before open() returns.
    if (overlay.mRemaining <= 0.0f)
        overlay.advance(0.0f);
    return &overlay;
}

void AdOverlayScript::build() {
    GameObject* self = &gameObject();
    OverlayCanvas::fill(self, "background", HouseContent::wineDeep());
    GameObject* card = OverlayCanvas::rect(self, "card", {0.5f, 0.5f}, {0, 10}, {460, 700});
    HouseContent::drawCard(card, HouseContent::next(), {460, 700}, false);
    Text* tag = OverlayCanvas::label(self, "ad_tag", HouseContent::texts().ad, 18.0f, {0.0f, 1.0f},
                                     {50, -40}, {80, 30});
    tag->setColor(HouseContent::gold());
    mCountdown = Ref<Text>(
        OverlayCanvas::label(self, "countdown", "", 26.0f, {0.5f, 0.0f}, {0, 70}, {440, 50}));
    mCountdown->setColor(HouseContent::paper());
    mClose =
        Ref<Button>(OverlayCanvas::closeButton(self, "close_button", {1.0f, 1.0f}, {-48, -48}));
    mCloseClick = mClose->onClick().subscribe([this] { close(); });
    if (mKind == Kind::Rewarded) {
        mSkip = Ref<Button>(OverlayCanvas::button(self, "skip_button", HouseContent::texts().skip,
                                                  {1.0f, 1.0f}, {-90, -48}, {150, 56}));
        mSkipClick = mSkip->onClick().subscribe([this] { skip(); });
    }
    refresh();
}

void AdOverlayScript::refresh() {
    if (Text* t = mCountdown.get()) {
        // Rounded up, so 4.2 seconds left shows 5, and 0 is not shown while time remains.
        const int seconds = static_cast<int>(std::ceil(mRemaining));
        const HouseContent::Texts& texts = HouseContent::texts();
        if (mKind == Kind::Rewarded)
            t->setText(mState == State::Playing ? HouseContent::format(texts.rewardIn, seconds)
                                                : texts.rewardEarned);
        else
            t->setText(mState == State::Playing ? std::to_string(seconds) : std::string());
    }
    if (Button* b = mClose.get())
        b->gameObject().setActive(mState == State::Closable);
    // An interstitial never gets a skip button, so its reference is empty and this step is passed
    // over.
    if (Button* b = mSkip.get())
        b->gameObject().setActive(mState == State::Playing);
}

void AdOverlayScript::advance(float seconds) {
    if (mState != State::Playing)
        return;
    // A zero, negative or non-finite step leaves the countdown as it is, but the check below still
    // runs; open() relies on this when it passes 0.
    if (std::isfinite(seconds) && seconds > 0.0f)
        mRemaining -= seconds;
    if (mRemaining <= 0.0f) {
        mRemaining = 0.0f;
        mState = State::Closable;
        if (mAutoClose) {
            close();
            // Returns without a refresh because close() has already asked for the object's
            // destruction.
            return;
        }
    }
    refresh();
}

void AdOverlayScript::update(float) {
    advance(Time::unscaledDeltaTime());
}

void AdOverlayScript::skip() {
    if (mState != State::Playing)
        return;
    Log::info(logLine("publisher ads: ", mPlace, " skipped"));
    finish(false);
}

void AdOverlayScript::close() {
    // Ignored while the countdown runs, so a rewarded video cannot report its reward early.
    if (mState != State::Closable)
        return;
    finish(true);
}

void AdOverlayScript::finish(bool success) {
    if (mState == State::Closed)
        return;
    // Set before the destruction below, so that onDestroy finds the overlay closed and does not
    // report a failure on top of the real result.
    mState = State::Closed;
    // Moved into a local so that the callback outlives this object, which may be gone by the time
    // it is called.
    Finished done = std::move(mOnFinished);
    mOnFinished = nullptr;
    // When onDestroy led here the object is already going away and must not be destroyed a second
    // time.
    if (!mDestroying)
        GameObject::destroy(&gameObject());
    // Raised before the callback, so code that the callback starts runs after the game has its
    // focus back.
    Engine::onFocusRegained.raise();
    if (done)
        done(success);
}

void AdOverlayScript::onDestroy() {
    // Set first because finish() reads it to decide whether to destroy the object.
    mDestroying = true;
    if (mState != State::Closed) {
        Log::warning(logLine("publisher ads: the overlay of ", mPlace,
                             " went away before it closed; reported as failed"));
        finish(false);
    }
}

} // namespace sdk
