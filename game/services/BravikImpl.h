// The advertising backend in use: forwards to the publisher's SDK, and to the ad mediation
// directly for preloading rewarded videos. It reports each finished ad to analytics before
// the caller hears of it. The rewarded ad unit identifier is a setting of the services.
#pragma once

#include "game/services/Advertisement.h"

#include <string>

class BravikImpl : public Advertisement::AdInterface {
  public:
    BravikImpl();

    void init() override;
    void postInit() override;
    Advertisement::InitState isInitialized() override;
    void showMediationDebugger() override;
    bool hasRewarded() override;
    void checkCache() override;
    void showInterstitial(const std::string& place, Advertisement::InterstitialFinished onFinished,
                          Advertisement::Owner owner = {}) override;
    void showRewarded(const std::string& place, Advertisement::RewardedFinished onFinished,
                      Advertisement::Owner owner = {}) override;
    void showBanner() override;
    void hideBanner() override;

    bool PostInitialized() const { return mPostInitialized; }
    const std::string& rewardedAdUnit() const { return mRewardedAdUnit; }

  private:
    bool mPostInitialized = false;
    std::string mRewardedAdUnit;
};
