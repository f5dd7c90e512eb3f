// The gift box window.
#include "game/features/giftbox/GiftBoxWindow.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/features/giftbox/GiftBoxScript.h"
#include "game/features/rvmeter/RvMeterScript.h"
#include "game/level/GameScript.h"
#include "game/level/hud/GameUI.h"
#include "game/services/Advertisement.h"
#include "game/ui/ShowRaycastWithDelay.h"

namespace {

// Shows the gift box filling and then brings the level to its end. show builds the panel with its
// buttons hidden and asks the level for the present; after the fill, filledSequence reveals the
// offer if the box is ready and otherwise closes by itself. Taking the offer leads from
// handleAdsClick through onVideoAnswered and the RvMeter to openPresent, which reveals
// tap_to_continue at the end. The level's end is reported from handleCloseClick alone, and
// mFinished, mVideoPending and mOpenArmed keep steps from running twice or out of turn.
bool videoReady() {
    Advertisement* ads = Advertisement::Impl();
    return ads && ads->Ad().hasRewarded();
}

} // namespace

GiftBoxWindow::GiftBoxWindow(GameUI* hud) : mHud(hud) {}

// Takes null so that a template lacking one of the buttons needs no test at each call.
void GiftBoxWindow::setActive(engine::Button* button, bool active) {
    if (button)
        button->gameObject().setActive(active);
}

void GiftBoxWindow::show() {
    // The level controller that made this HUD, else the one on the scene's "game".
    if (GameUI* hud = mHud.get())
        mGameScript = hud->GameScript();
    if (!mGameScript)
        if (engine::GameObject* game = engine::GameObject::findInScene("game"))
            mGameScript = game->getComponent<GameScript>();
    if (!createPanel(TEMPLATE))
        return;
    engine::GameObject* ads = findChild("ads_button");
    mAdsButton = ads ? ads->getComponent<engine::Button>() : nullptr;
    mCloseButton = connectButton("close_button", [this] { handleCloseClick(); });
    setLocalizedText("close_button/text", "giftbox.lose");
    // Decided once, as the window opens: without a ready video the open button gets no click
    // handler.
    if (videoReady()) {
        connectButton("ads_button", [this] { handleAdsClick(); });
    } else {
        // Nothing to watch: the open button stands still and the way out shows at once.
        if (engine::Animator* animator = ads ? ads->getComponent<engine::Animator>() : nullptr)
            animator->setSpeed(0.0f);
        if (engine::Button* button = mAdsButton.get())
            button->setInteractable(false);
        if (engine::GameObject* text = findChild("close_button/text"))
            if (auto* delay = text->getComponent<ShowRaycastWithDelay>())
                delay->timeDelay = 0.0f;
    }
    setLocalizedText("ads_button/text", "giftbox.open");
    mProgressLine = findChild("line");
    if (engine::GameObject* text = findChild("line/progress_text"))
        mProgressText = text->getComponent<engine::Text>();
    mTapToContinue = connectButton("tap_to_continue", [this] { handleCloseClick(); });
    setLocalizedText("tap_to_continue/text", "tap_to_continue");
    // All three stay hidden while the box fills. filledSequence shows the open and close buttons,
    // and openPresent's callback shows tap_to_continue.
    setActive(mTapToContinue.get(), false);
    setActive(mAdsButton.get(), false);
    setActive(mCloseButton.get(), false);

    // The present's callback gets a weak pointer, so it neither keeps the window alive nor touches
    // it once it is gone.
    std::weak_ptr<UIWindow> weak = weak_from_this();
    if (GameScript* game = mGameScript.get())
        mGiftBox = game->showGiftBox([weak]() -> engine::Task { return filledSequence(weak); },
                                     mProgressText.get());
    if (const GiftBoxScript* box = mGiftBox.get())
        engine::Log::info(engine::logLine("gift box: ", box->PreviousGiftScore, "% -> ",
                                          box->CurrentGiftScore, "% at frame ",
                                          engine::Time::frameCount()));
    else
        engine::Log::warning("gift box: no present to fill; the level ends as usual");
    applyAppear(true, false);
    // Without a present there is nothing to wait for.
    if (!mGiftBox)
        handleCloseClick();
}

engine::Task GiftBoxWindow::handleGiftBoxFilled() {
    return filledSequence(weak_from_this());
}

// Static, with the pointer passed by value: the coroutine keeps its own copy and depends neither
// on the window nor on the lambda that started it.
engine::Task GiftBoxWindow::filledSequence(std::weak_ptr<UIWindow> weak) {
    {
        // The strong pointer is confined to this block so that it is released before the wait
        // below; held across it, it would keep the window alive.
        auto self = std::static_pointer_cast<GiftBoxWindow>(weak.lock());
        if (!self)
            co_return;
        const GiftBoxScript* box = self->mGiftBox.get();
        if (box && box->Ready()) {
            setActive(self->mAdsButton.get(), true);
            setActive(self->mCloseButton.get(), true);
            co_return;
        }
    }
    // Reached when the box is not full or is gone. A score of 65 stays on view for a moment and
    // the window then closes without a tap, while 100 has already returned above with its buttons
    // shown.
    co_await engine::wait(0.5f);
    if (auto self = std::static_pointer_cast<GiftBoxWindow>(weak.lock()))
        self->handleCloseClick();
}

void GiftBoxWindow::handleCloseClick() {
    // "close_button" and "tap_to_continue" both end here: the level ends once.
    if (mFinished)
        return;
    mFinished = true;
    GameUI* hud = mHud.get();
    if (!hud)
        return;
    // A box that is gone or was never made counts as unopened. An opened one counts from the start
    // of its animation.
    const GiftBoxScript* box = mGiftBox.get();
    hud->onLevelFinished(box && box->Opened(), !hud->DoubleReward(), hud->RewardGold());
}

void GiftBoxWindow::handleAdsClick() {
    // videoReady also covers the Impl() pointer, which is used below without another test.
    if (mFinished || mVideoPending || mOpenArmed || !videoReady())
        return;
    // Set before the request, because onVideoAnswered accepts an answer only while this is set.
    mVideoPending = true;
    if (engine::Button* ads = mAdsButton.get())
        ads->setInteractable(false);
    std::weak_ptr<UIWindow> weak = weak_from_this();
    Advertisement::Impl()->Ad().showRewarded(VIDEO_PLACE, [weak](bool success) {
        if (auto self = std::static_pointer_cast<GiftBoxWindow>(weak.lock()))
            self->onVideoAnswered(success);
    });
}

void GiftBoxWindow::onVideoAnswered(bool success) {
    if (!mVideoPending)
        return; // an answer already taken
    // Cleared by a failed answer as well, which lets a new tap ask for another video.
    mVideoPending = false;
    // The level was left meanwhile (the player lost the box): the video opens nothing.
    if (mFinished || !mGiftBox)
        return;
    if (!success) {
        if (engine::Button* ads = mAdsButton.get())
            ads->setInteractable(true);
        return;
    }
    // From here a tap on the offer is refused, and openPresent needs this flag to go ahead.
    mOpenArmed = true;
    // With both buttons gone, the next way out is tap_to_continue, shown once the present has
    // opened.
    setActive(mAdsButton.get(), false);
    setActive(mCloseButton.get(), false);
    if (engine::GameObject* line = mProgressLine.get())
        line->setActive(false);
    std::weak_ptr<UIWindow> weak = weak_from_this();
    RvMeterScript::launchRvMeter([weak] {
        if (auto self = std::static_pointer_cast<GiftBoxWindow>(weak.lock()))
            self->openPresent();
    });
}

void GiftBoxWindow::openPresent() {
    if (!mOpenArmed || mFinished)
        return;
    // Disarmed before opening, so a repeated callback from the meter does nothing.
    mOpenArmed = false;
    GiftBoxScript* box = mGiftBox.get();
    if (!box)
        return; // the present went with its scene
    std::weak_ptr<UIWindow> weak = weak_from_this();
    // This runs after the waits in openCoroutine, when the window may be gone or the level already
    // ended, so both are tested again.
    box->open([weak] {
        if (auto self = std::static_pointer_cast<GiftBoxWindow>(weak.lock()))
            if (!self->mFinished)
                setActive(self->mTapToContinue.get(), true);
    });
}
