// The meter window: ladder rows, thermometer, and the video for gold with its daily limit.
#include "game/features/rvmeter/RvMeterWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/core/User.h"
#include "game/features/rvmeter/RvMeter.h"
#include "game/features/rvmeter/RvMeterRewardItem.h"
#include "game/features/rvmeter/RvRewardBase.h"
#include "game/level/hud/PulseScript.h"
#include "game/services/Advertisement.h"

#include <string>

namespace {
// A missing Impl() counts as no video. handleVideoClick relies on this: it uses Impl() without a
// null check of its own once this has answered true.
bool videoReady() {
    Advertisement* ads = Advertisement::Impl();
    return ads && ads->Ad().hasRewarded();
}
} // namespace

// The claim conditions are tested again here, apart from the row's click, so calling this twice
// for one reward gives it once.
std::shared_ptr<UIWindow> RvMeterWindow::claim(RvRewardBase& reward) {
    if (reward.Claimed() || RvMeter::Inst().Score() < reward.Score()) {
        engine::Log::warning(engine::logLine("rvmeter: \"", reward.Class(),
                                             "\" is not claimable now, nothing given"));
        return nullptr;
    }
    // Whether a window could be created decides whether give() runs. The reward is marked claimed
    // either way, so a rung with nothing to give does not stay claimable.
    std::shared_ptr<UIWindow> window = reward.createWindow();
    if (window)
        reward.give();
    reward.setClaimed(true);
    // Saved last, once the reward has been given and its claimed flag set, so that a save never
    // holds one without the other.
    Game::save();
    return window;
}

RvRewardBase* RvMeterWindow::RvReward() const {
    const auto& items = RvMeter::Inst().Items();
    // The index starts at -1 and is checked against the ladder as it is now, which may have been
    // reloaded since the click.
    if (mResult != RvMeterResult::ClaimReward || mRvReward < 0 ||
        mRvReward >= static_cast<int>(items.size()))
        return nullptr;
    return items[static_cast<size_t>(mRvReward)].get();
}

// The limit is inclusive: with 10 videos a day, a counter of 9 still allows one more and a counter
// of 10 does not.
bool RvMeterWindow::limitReached() {
    const RvMeter& meter = RvMeter::Inst();
    return meter.getAdsCounter() >= meter.AdsInDay();
}

void RvMeterWindow::show() {
    engine::GameObject* panel = createPanel(PANEL);
    if (!panel)
        return;
    connectButton("caption/close_button", [this] { handleCloseClick(); });
    for (const char* path : {"caption/text_dark", "caption/text"})
        setLocalizedText(path, "rvmeter.title");

    const RvMeter& meter = RvMeter::Inst();
    const auto& items = meter.Items();
    engine::GameObject* grid = findChild("reward_grid");
    engine::GameObject* first = grid ? grid->find("reward_item") : nullptr;
    if (!first)
        engine::Log::warning(engine::logLine("window ", PANEL, ": no reward_grid/reward_item"));
    // The row already in the panel serves as rung 0 and the others are instantiated next to it, so
    // a ladder of 4 adds 3 rows. Without that first row the loop does not run and the ladder stays
    // empty.
    for (size_t i = 0; first && i < items.size(); ++i) {
        engine::GameObject* row = i == 0 ? first : engine::instantiate(ITEM, &grid->transform());
        auto* item = row ? row->getComponent<RvMeterRewardItem>() : nullptr;
        if (!item) {
            if (row)
                engine::GameObject::destroy(row);
            mRewardItems.emplace_back(); // rows stay at their rungs' indices
            continue;
        }
        // The ladder climbs: the first reward at the bottom, beside the thermometer's foot.
        row->transform().setAsFirstSibling();
        mRewardItems.emplace_back(item);
        // The lambda keeps the rung's index by value, which still fits the ladder although the
        // rows are displayed in reverse order.
        if (engine::Button* claim = item->ClaimButton())
            mRowClicks.push_back(
                claim->onClick().subscribe(guard([this, i] { handleClaimClick(i); })));
    }
    // With no rungs, the panel's own row would stay visible with nothing to fill it.
    if (first && items.empty())
        first->setActive(false);
    fillRows();

    // Has to be found before setProgress() below, which does nothing while this ref is empty.
    mProgress = findChild("thermometer/progress");
    mAdCounter = setText("thermometer/counter/text", std::to_string(meter.Score()));
    setLocalizedText("thermometer/counter/info", "rvmeter.watchedads");

    // Has to be stored before disableVideoButton() can be called, since that finds the button
    // through this ref.
    mVideoButton = connectButton("video_button", [this] { handleVideoClick(); });
    setLocalizedText("video_button/text", "rvmeter.videocaption");
    setText("video_button/gold_text", engine::logLine("+", meter.GoldForAds()));
    if (limitReached() || !videoReady())
        disableVideoButton();

    setText("info_ad_limit", RvRewardBase::formatAmount("rvmeter.adlimit", meter.AdsInDay()));
    setProgress(meter.ProgressScale01());
    applyAppear(true, false);
}

// Pairs row i with rung i, which is why a row that failed to build still holds an empty slot.
// Called again after a paid video, because the new score can make a rung claimable.
void RvMeterWindow::fillRows() {
    const auto& items = RvMeter::Inst().Items();
    for (size_t i = 0; i < mRewardItems.size() && i < items.size(); ++i)
        if (RvMeterRewardItem* row = mRewardItems[i].get())
            row->fill(*items[i], static_cast<int>(i));
}

void RvMeterWindow::handleCloseClick() {
    hide(false);
}

void RvMeterWindow::handleClaimClick(size_t index) {
    const auto& items = RvMeter::Inst().Items();
    if (Closed() || index >= items.size())
        return;
    const RvRewardBase& item = *items[index];
    if (item.Claimed() || RvMeter::Inst().Score() < item.Score())
        return;
    // The result and the index are both set before hide(), so an opener reacting to the close
    // already gets the chosen reward from RvReward().
    mResult = RvMeterResult::ClaimReward;
    mRvReward = static_cast<int>(index);
    hide(true);
}

void RvMeterWindow::setProgress(float progress) {
    if (engine::GameObject* fill = mProgress.get()) {
        // Only the height follows the progress; x and z keep the scale they had. A progress of
        // 0.25 gives a quarter of the full height.
        engine::Vec3 scale = fill->transform().localScale();
        scale.y = progress;
        fill->transform().setLocalScale(scale);
    }
}

// Can be called repeatedly: the button is switched off each time, but the dimming is done once.
// Nothing in this class clears mVideoDisabled, so the button stays off until the window is opened
// anew.
void RvMeterWindow::disableVideoButton() {
    engine::Button* button = mVideoButton.get();
    if (button)
        button->setInteractable(false);
    if (mVideoDisabled || !button)
        return;
    mVideoDisabled = true;
    engine::GameObject& root = button->gameObject();
    auto dim = [&root](const char* name, float alpha, bool white) {
        engine::GameObject* object = root.find(name);
        if (!object)
            return;
        // After this the object is found as "gold_bg_dark" and no longer as "gold_bg", so code
        // looking it up by name must allow for both states.
        object->setName(std::string(name) + "_dark");
        if (auto* graphic = object->getComponent<engine::Graphic>()) {
            // With white set, the graphic's tint is replaced altogether; otherwise its colour is
            // kept and only the alpha changes.
            if (white)
                graphic->setColor({1.0f, 1.0f, 1.0f, alpha});
            else
                graphic->setAlpha(alpha);
        }
    };
    dim("gold_bg", 0.2f, true);
    dim("gold_icon", 0.2f, true);
    dim("ads", 0.5f, false);
}

// Only starts the video. Gold, score and the day's counter change in onVideoAnswer, once a success
// is reported.
void RvMeterWindow::handleVideoClick() {
    // One video at a time: a second press before the first answers would pay twice and could
    // pass the day's limit.
    if (Closed() || mVideoPending || mVideoDisabled || limitReached() || !videoReady())
        return;
    // Set before showRewarded(), because an answer arriving during that call would otherwise be
    // ignored as not asked for.
    mVideoPending = true;
    if (engine::Button* button = mVideoButton.get())
        button->setInteractable(false);
    // The callback holds the window weakly, so a running video does not keep it alive. An answer
    // that comes after the window is closed or destroyed goes no further.
    std::weak_ptr<UIWindow> weak = weak_from_this();
    auto answer = [weak](bool success) {
        auto self = std::static_pointer_cast<RvMeterWindow>(weak.lock());
        if (self && !self->Closed())
            self->onVideoAnswer(success);
    };
    Advertisement::Impl()->Ad().showRewarded(VIDEO_PLACE, answer,
                                             Advertisement::Owner(CurrentPanel()));
}

void RvMeterWindow::onVideoAnswer(bool success) {
    // An answer that was not asked for (a second one for the same video) is ignored.
    if (!mVideoPending)
        return;
    // Cleared before any of the outcomes below, so each of them leaves the window able to ask for
    // another video.
    mVideoPending = false;
    if (!success) {
        // The press switched the button off, so a failed video has to switch it back on; nothing
        // is paid or counted.
        if (!mVideoDisabled)
            if (engine::Button* button = mVideoButton.get())
                button->setInteractable(true);
        return;
    }
    // Videos for gold counted elsewhere meanwhile may have used up the day: the limit is
    // checked again before anything is paid.
    if (limitReached()) {
        engine::Log::info("rvmeter: the day's videos for gold are used up, nothing paid");
        disableVideoButton();
        return;
    }
    RvMeter& meter = RvMeter::Inst();
    Game::User().incGold(meter.GoldForAds());
    // The score has to move before setProgress() and fillRows(), since both show the meter's
    // current score.
    meter.progress();
    meter.incAdsCounter();
    setProgress(meter.ProgressScale01());
    const auto& items = meter.Items();
    // Runs before the pulses because it is what makes a newly reached rung's claim button active.
    fillRows();
    for (size_t i = 0; i < mRewardItems.size() && i < items.size(); ++i) {
        // Only a rung whose threshold equals the new score pulses. When the score goes from 4 to
        // 5, the rung at 5 pulses, while an unclaimed one at 3 stays still.
        if (items[i]->Score() != meter.Score() || items[i]->Claimed())
            continue;
        RvMeterRewardItem* row = mRewardItems[i].get();
        engine::Button* claim = row ? row->ClaimButton() : nullptr;
        if (auto* pulse = claim ? claim->getComponent<PulseScript>() : nullptr)
            pulse->pulse();
    }
    // One save after the gold, the score and the day's counter have all changed, so they are
    // stored together.
    Game::save();
    // The button is still off from the press. It comes back on only if the day has videos left:
    // with a limit of 10, the tenth paid one dims it instead.
    if (limitReached())
        disableVideoButton();
    else if (engine::Button* button = mVideoButton.get())
        button->setInteractable(true);
    // This label shows the meter's score, not the number of videos counted against the day's
    // limit.
    if (engine::Text* counter = mAdCounter.get())
        counter->setText(std::to_string(meter.Score()));
}
