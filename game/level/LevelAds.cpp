// Interstitials, banner and cross-promotion square as the level paces them.
#include "game/level/LevelAds.h"

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "game/core/Config.h"
#include "game/core/Game.h"
#include "game/level/GameScript.h"
#include "game/level/PromoSquare.h"
#include "game/services/Advertisement.h"
#include "sdk/Services.h"
#include "sdk/remoteconfig/RemoteConfig.h"

#include <utility>

// Asks the AdPacing rules what to do and carries out the answer. context() gathers the level's
// state into one value, the rules judge that value, and showInterstitial() is the shared route to
// the in-level and end-of-level ads. The clock and both intervals are statics of GameScript, so
// they are shared between levels, and readInterTimers() has to run before the remote intervals can
// affect a decision. Restarting the clock is left to the callers of showInterstitial(), not done
// inside it.
float LevelAds::InterTimer() {
    return Game::AgressiveAds ? GameScript::_interTimerAgressive : GameScript::_interTimer;
}

void LevelAds::readInterTimers() {
    const AdPacing::Intervals intervals = AdPacing::remoteIntervals();
    GameScript::_interTimer = intervals.interTimer;
    GameScript::_interTimerAgressive = intervals.interTimerAgressive;
    engine::Log::info(engine::logLine("InterTimer = ", InterTimer()));
    engine::Log::info(
        engine::logLine("remoteConfig = ", sdk::Services::remoteConfig().configText()));
}

void LevelAds::start() {
    Advertisement::init();
    mLevel.startSequence(Advertisement::bannerSequence());
}

AdPacing::Context LevelAds::context() const {
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    AdPacing::Context context;
    context.advertisementTime = GameScript::AdvertisementTime;
    context.interTimer = InterTimer();
    context.agressiveAds = Game::AgressiveAds;
    context.noAds = Game::NoAds;
    // With no current picture the index falls back to 0, so the rules can still be asked.
    context.indexInWorld = picture ? picture->IndexInWorld() : 0;
    context.facadeExists = Advertisement::Impl() != nullptr;
    return context;
}

void LevelAds::showInterstitial(const std::string& place, std::function<void()> after) {
    Advertisement* ads = Advertisement::Impl();
    // Without the advertising facade the continuation runs at once, so a caller waiting to leave
    // the level is not left hanging.
    if (!ads) {
        if (after)
            after();
        return;
    }
    engine::Ref<GameScript> self(&mLevel);
    // The callback ignores its bool, so `after` runs whatever result the ad reports.
    ads->Ad().showInterstitial(
        place,
        [self, after = std::move(after)](bool) {
            // The scene may have gone while the ad was up.
            if (self && after)
                after();
        },
        engine::Ref<engine::Object>(&mLevel));
}

void LevelAds::afterMove(float progress) {
    if (!Game::AgressiveAds)
        return;
    AdPacing::Context c = context();
    c.progress = progress;
    c.touchLocked = mLevel.TouchLocked();
    c.complete = mLevel.Complete();
    if (AdPacing::shouldShowInLevelInterstitial(c)) {
        showInterstitial("INTER_InLevel", nullptr);
        // The clock restarts when the ad is requested, not when it closes.
        GameScript::AdvertisementTime = 0.0f;
    }
}

void LevelAds::leaveLevel(bool interstitial, std::function<void()> leave) {
    // Both verdicts come from one snapshot taken before the clock is touched; zeroing
    // AdvertisementTime first would change what the rules see.
    const AdPacing::Context c = context();
    const bool show = interstitial && AdPacing::shouldShowEndLevelInterstitial(c);
    const bool reset = AdPacing::shouldResetAfterEndLevel(c);
    if (show)
        showInterstitial("INTER_EndLevel", leave);
    if (reset)
        GameScript::AdvertisementTime = 0.0f;
    // When `show` is true, showInterstitial() already owns a copy of `leave` and runs it even
    // without a facade, so calling it here too would leave twice.
    if (!show && leave)
        leave();
}

void LevelAds::presentSquare(GameScript& level) {
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    switch (AdPacing::squareAction(Game::LocalSessionLevelCounter, Game::NoAds,
                                   picture ? picture->IndexInWorld() : 0)) {
    case AdPacing::SquareAction::Fetch:
        Game::fetchSquare();
        break;
    case AdPacing::SquareAction::Show:
        // A level without a rectangle for the square shows nothing.
        if (engine::RectTransform* rect = level.PlinkoraSquareRect())
            level.startSequence(PromoSquare::show(engine::Ref<GameScript>(&level),
                                                  engine::Ref<engine::RectTransform>(rect)));
        break;
    case AdPacing::SquareAction::None:
        break;
    }
}
