// Advertising calls into the publisher's SDK.
#include "game/services/AdvertisementManager.h"

#include "game/services/CompletionGuard.h"
#include "sdk/Services.h"
#include "sdk/publisher/PublisherAds.h"

// Forwards the game's advertising calls to the publisher's SDK and keeps no state of its own; the
// two show requests first wrap their callback in CompletionGuard with WATCHDOG_SECONDS as the
// limit, while the other calls pass straight through.
bool AdvertisementManager::IsInterstitialAvailable() {
    return sdk::Services::publisherAds().isInterstitialAvailable();
}

void AdvertisementManager::ShowInterstitial(const std::string& place, Done onDone) {
    // The guard gets a label built from the place, such as "interstitial menu" for "menu"; the SDK
    // receives the bare place.
    sdk::Services::publisherAds().showInterstitial(
        place, CompletionGuard::wrap("interstitial " + place, std::move(onDone), WATCHDOG_SECONDS));
}

bool AdvertisementManager::IsRewardedVideoAvailable() {
    return sdk::Services::publisherAds().isRewardedVideoAvailable();
}

void AdvertisementManager::ShowRewardedVideo(const std::string& place, Done onDone) {
    sdk::Services::publisherAds().showRewardedVideo(
        place,
        CompletionGuard::wrap("rewarded video " + place, std::move(onDone), WATCHDOG_SECONDS));
}

void AdvertisementManager::ShowBanner() {
    sdk::Services::publisherAds().showBanner();
}
void AdvertisementManager::HideBanner() {
    sdk::Services::publisherAds().hideBanner();
}
void AdvertisementManager::ShowTestSuite() {
    sdk::Services::publisherAds().showTestSuite();
}
