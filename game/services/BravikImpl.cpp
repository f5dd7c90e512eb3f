// Advertising through the publisher's SDK.
#include "game/services/BravikImpl.h"

#include "engine/core/Log.h"
#include "game/core/Game.h"
#include "game/core/User.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/Analytics.h"
#include "game/services/PlinkoraSDK.h"
#include "sdk/Services.h"
#include "sdk/mediation/AdMediation.h"

using engine::Log;
using engine::logLine;

namespace {

// Reports the finished ad, then hands the result to the caller if it is still there.
std::function<void(bool)> finishing(const std::string& place, bool rewarded,
                                    std::function<void(bool)> onFinished,
                                    Advertisement::Owner owner) {
    // Records whether an owner was given at all. Later an owner that was never set and one that
    // has gone both test false, and only the second may hold back the callback.
    const bool bound = static_cast<bool>(owner);
    return [place, rewarded, onFinished = std::move(onFinished), owner, bound](bool success) {
        // The ids are read when the ad finishes, not when it was requested, so they name the place
        // the player is in by then.
        const std::string museumId = Game::User().CurrentMuseumId();
        const std::string collectionId = Game::User().CurrentCollectionId();
        const std::string levelId = Analytics::adLevelId();
        if (success)
            Analytics::adComplete(place, museumId, collectionId, levelId, rewarded);
        else
            Analytics::adFailed(place, museumId, collectionId, levelId, rewarded, "cancelled");
        // Comes after the analytics report, so an ad counts even if its requester has gone. A
        // request made without an owner has bound false and is passed on regardless.
        if (bound && !owner) {
            Log::info(
                logLine("ads: ", place, " finished after its requester was gone; not passed on"));
            return;
        }
        if (onFinished)
            onFinished(success);
    };
}

} // namespace

// The ad unit is copied once here, so the settings must hold it before this object is built; a
// later change is not picked up.
BravikImpl::BravikImpl() : mRewardedAdUnit(sdk::Services::settings().mediation.rewardedAdUnit) {}

void BravikImpl::init() {}

void BravikImpl::postInit() {
    mPostInitialized = true;
}

Advertisement::InitState BravikImpl::isInitialized() {
    // This test comes first: even after postInit the state stays None until the ad SDK is up.
    if (!Game::AdSdkInitialized())
        return Advertisement::InitState::None;
    return mPostInitialized ? Advertisement::InitState::PostInitialized
                            : Advertisement::InitState::JustInitialized;
}

void BravikImpl::showMediationDebugger() {
    PlinkoraSDK::Advertisement().ShowTestSuite();
}

bool BravikImpl::hasRewarded() {
    return PlinkoraSDK::Advertisement().IsRewardedVideoAvailable();
}

void BravikImpl::checkCache() {
    // No preload is started before postInit has run.
    if (!mPostInitialized)
        return;
    sdk::AdMediation& mediation = sdk::Services::adMediation();
    const bool publisherReady = PlinkoraSDK::Advertisement().IsRewardedVideoAvailable();
    // Loads unless both sides report a video ready. If the publisher says yes and the mediation
    // no, a load is still requested.
    if (!(publisherReady && mediation.isRewardedAdReady(mRewardedAdUnit)))
        mediation.loadRewardedAd(mRewardedAdUnit);
}

void BravikImpl::showInterstitial(const std::string& place,
                                  Advertisement::InterstitialFinished onFinished,
                                  Advertisement::Owner owner) {
    AdvertisementManager& ads = PlinkoraSDK::Advertisement();
    // A player who earned the ad-free state never sees one, whoever asks.
    if (Game::NoAds || !ads.IsInterstitialAvailable()) {
        // With no ad to show, the caller hears false before this method returns. Nothing goes to
        // analytics and the owner is not consulted, since finishing is not involved.
        if (onFinished)
            onFinished(false);
        return;
    }
    ads.ShowInterstitial(place, finishing(place, false, std::move(onFinished), std::move(owner)));
}

void BravikImpl::showRewarded(const std::string& place, Advertisement::RewardedFinished onFinished,
                              Advertisement::Owner owner) {
    // Unlike an interstitial, a rewarded video is requested even in the ad-free state and without
    // asking for availability; hasRewarded is the separate check for callers.
    PlinkoraSDK::Advertisement().ShowRewardedVideo(
        place, finishing(place, true, std::move(onFinished), std::move(owner)));
}

void BravikImpl::showBanner() {
    if (Game::NoAds)
        return;
    PlinkoraSDK::Advertisement().ShowBanner();
}

void BravikImpl::hideBanner() {
    // Has no ad-free test, unlike showBanner, so a banner already up when the player becomes
    // ad-free can still be taken down.
    PlinkoraSDK::Advertisement().HideBanner();
}
