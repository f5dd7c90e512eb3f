// The end-of-level reward window: collect the gold, or multiply it first.
#include "game/level/hud/RewardWindow.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/core/PlatformHelper.h"
#include "game/features/rvmeter/RvMeterScript.h"
#include "game/level/hud/GameUI.h"
#include "game/level/hud/HudText.h"
#include "game/level/hud/PulseScript.h"
#include "game/services/Advertisement.h"
#include "game/ui/ShowRaycastWithDelay.h"
#include "game/ui/settings/RateUsWindow.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {
// Builds the reward panel, decides whether multiplying the gold is on offer, and hands the chosen
// amount to the HUD. The plain button collects at once; the other spends a free multiplier or
// waits for a rewarded video, and both routes end in the HUD's onCollectClick. Two flags shared by
// the click handlers keep this to one payout: mCollected once a choice is final, mVideoPending
// while a video's answer is awaited. On one particular picture a rating window is laid over the
// panel as its overlap.
engine::Animator* animatorOf(engine::GameObject* object) {
    return object ? object->getComponent<engine::Animator>() : nullptr;
}
engine::Button* buttonOf(engine::GameObject* object) {
    return object ? object->getComponent<engine::Button>() : nullptr;
}
} // namespace

RewardWindow::RewardWindow(::GameUI* gameUI, int32_t reward)
    : mGameUI(gameUI), mReward(std::max<int32_t>(0, reward)) {}

// A boss picture pays five times the gold; an ordinary one, or no current picture, pays double.
// The button label and the payout both call this, so they agree.
int RewardWindow::multiplier() {
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    return picture && picture->IsBoss() ? 5 : 2;
}

// Multiplies in 64 bits before clamping, since the product can exceed 32 bits: 1,000,000,000 times
// 5 is 5,000,000,000 and is cut to 2,147,483,647.
int32_t RewardWindow::multipliedReward(int32_t reward, int multiplier) {
    const int64_t value = static_cast<int64_t>(reward) * multiplier;
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

// A free multiplier is enough by itself, so the advertising service is asked only when none is
// left.
bool RewardWindow::doublingAvailable() {
    if (Game::FreeMultipliers > 0)
        return true;
    Advertisement* ads = Advertisement::Impl();
    return ads && ads->Ad().hasRewarded();
}

void RewardWindow::show() {
    engine::GameObject* panel = createPanel(PANEL);
    if (!panel)
        return;
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    const std::string fileName = picture ? picture->FileName() : std::string();
    for (const char* path : {"text_author_dark", "text_author"})
        setLocalizedText(path, fileName + ".author");
    for (const char* path : {"text_picture_title_dark", "text_picture_title"})
        setLocalizedText(path, fileName + ".name");

    // Below the other safe-area elements, so the gold bar the coins fly to stays on top.
    if (engine::GameObject* canvas = engine::GameObject::findInScene("canvas")) {
        if (engine::GameObject* safeArea = canvas->find("safe_area")) {
            panel->transform().setParent(&safeArea->transform(), false);
            panel->transform().setAsFirstSibling();
        }
    }

    if (engine::GameObject* icon = findChild("icon"))
        mCoinIcon = icon->getComponent<PulseScript>();
    mValueText = setText("value", std::to_string(mReward));

    engine::GameObject* doubleObject = findChild("collect_double_button");
    mCollectDoubleButton = buttonOf(doubleObject);
    mCollectDoubleAnimator = animatorOf(doubleObject);
    mCollectButton = connectButton("collect_button", [this] { handleCollectClick(); });
    setLocalizedText("collect_button/text", "nothanks");
    engine::GameObject* collectText = findChild("collect_button/text");
    mCollectTextAnimator = animatorOf(collectText);

    if (engine::GameObject* cross = findChild("collect_double_button/ads_cross"))
        cross->setActive(Game::FreeMultipliers > 0);

    // Read once, so the frozen look, the shortened wait and the click connection below all follow
    // the same answer even if a video becomes ready meanwhile.
    const bool available = doublingAvailable();
    if (!available) {
        if (auto* animator = mCollectDoubleAnimator.get())
            animator->setSpeed(0.0f);
        if (auto* button = mCollectDoubleButton.get())
            button->setInteractable(false);
    }
    // Nothing to choose (or the very first level, where the player should not wait): the
    // plain collect shows at once.
    if (!available || (picture && picture->IndexInWorld() == 0)) {
        if (auto* delay =
                collectText ? collectText->getComponent<ShowRaycastWithDelay>() : nullptr) {
            // The delay must be zeroed before the restart, which then begins again with no wait.
            delay->timeDelay = 0.0f;
            delay->Restart();
        }
    }

    const std::string claim =
        HudText::format(Game::Loc().getString("claimxx"), std::to_string(multiplier()));
    for (const char* path : {"collect_double_button/text", "collect_double_button/text_dark"})
        setText(path, claim);

    if (available)
        connectButton("collect_double_button", [this] { handleCollectDoubleClick(); });

    applyAppear(true, false);

    // The seventh picture asks for a rating, once per installation.
    if (picture && picture->IndexInWorld() == RATE_US_PICTURE && !Game::RateUsShown) {
        Game::RateUsShown = true;
        engine::Log::info("reward: the rating is offered");
        auto rate = std::make_shared<RateUsWindow>();
        rate->show();
        if (rate->CurrentPanel()) {
            setOverlap(rate);
            // The callback holds this window weakly, so the rating window does not keep it alive;
            // if it is already gone, the answer is dropped.
            std::weak_ptr<UIWindow> weak = weak_from_this();
            rate->OnHide() += [weak](bool successfully) {
                if (auto self = std::static_pointer_cast<RewardWindow>(weak.lock()))
                    self->handleOverlapHide(successfully);
            };
        }
    }
}

void RewardWindow::handleOverlapHide(bool successfully) {
    // The overlap's type is checked before it is cleared below, as afterwards there would be
    // nothing left to recognise the rating window by.
    if (successfully && dynamic_cast<RateUsWindow*>(Overlap()))
        PlatformHelper::showSystemRateRequest();
    setOverlap(nullptr);
}

void RewardWindow::freezeButtons() {
    for (auto* button : {mCollectButton.get(), mCollectDoubleButton.get()})
        if (button)
            button->setInteractable(false);
    for (auto* animator : {mCollectTextAnimator.get(), mCollectDoubleAnimator.get()})
        if (animator)
            animator->setSpeed(0.0f);
}

void RewardWindow::handleCollectClick() {
    // A second tap, or a tap while a video for the doubled reward is playing, changes nothing.
    if (mCollected || mVideoPending || Closed())
        return;
    // Set before the HUD is called, so a tap arriving during collection stops at the check above.
    mCollected = true;
    freezeButtons();
    if (auto* hud = mGameUI.get())
        hud->onCollectClick(mCoinIcon.get(), mValueText.get(), mReward, false);
}

void RewardWindow::handleCollectDoubleClick() {
    if (mCollected || mVideoPending || Closed())
        return;
    if (Game::FreeMultipliers > 0) {
        // The free multiplier is spent at the tap, and false marks that no video was watched, so
        // the gold is collected without the meter.
        --Game::FreeMultipliers;
        onSuccessRewardVideo(false);
        return;
    }
    Advertisement* ads = Advertisement::Impl();
    if (!ads)
        return;
    // Raised before the request: if the answer came during the call itself, raising it afterwards
    // would leave both buttons blocked.
    mVideoPending = true;
    // The answer may come after the window closed or the scene went: the guard drops it then,
    // and the panel as owner lets the advertising facade drop it too.
    std::weak_ptr<UIWindow> weak = weak_from_this();
    auto answer = [weak](bool success) {
        auto self = std::static_pointer_cast<RewardWindow>(weak.lock());
        if (!self || self->Closed())
            return;
        // Cleared on failure too, so the player can try the video again or take the plain reward.
        self->mVideoPending = false;
        if (success)
            self->onSuccessRewardVideo(true);
    };
    ads->Ad().showRewarded(VIDEO_PLACE, answer, Advertisement::Owner(CurrentPanel()));
}

void RewardWindow::onSuccessRewardVideo(bool videoWatched) {
    if (Closed())
        return;
    // The video route becomes final only here, not at the tap, because a video that brings no
    // reward must leave the choice open.
    mCollected = true;
    mVideoPending = false;
    freezeButtons();
    for (auto* button : {mCollectButton.get(), mCollectDoubleButton.get()})
        if (button)
            button->gameObject().setActive(false);

    // With 120 gold, a boss picture gives 600 and any other 240.
    const int32_t reward = multipliedReward(mReward, multiplier());
    // The callback may run later, so it captures these references by value rather than this
    // window's members, and looks the HUD up again when it runs.
    engine::Ref<PulseScript> coinIcon = mCoinIcon;
    engine::Ref<engine::Text> valueText = mValueText;
    engine::Ref<::GameUI> hud = mGameUI;
    auto collect = guard([hud, coinIcon, valueText, reward] {
        if (auto* gameUI = hud.get())
            gameUI->onCollectClick(coinIcon.get(), valueText.get(), reward, true);
    });
    // After a video the meter receives the callback and collection is left to it; a free
    // multiplier collects immediately.
    if (videoWatched)
        RvMeterScript::launchRvMeter(collect);
    else
        collect();
}
