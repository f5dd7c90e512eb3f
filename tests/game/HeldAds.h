// An advertising backend for scene tests: rewarded videos wait until the test answers them (as
// often and as late as it likes), interstitials close at once, and what was asked for is kept.
#pragma once

#include "game/services/Advertisement.h"

#include <string>
#include <vector>

class HeldAds : public Advertisement::AdInterface {
  public:
    std::vector<Advertisement::RewardedFinished> videos;
    std::vector<std::string> places;
    std::vector<std::string> interstitials;
    bool ready = true;
    int bannersHidden = 0;

    void init() override {}
    void postInit() override {}
    Advertisement::InitState isInitialized() override {
        return Advertisement::InitState::PostInitialized;
    }
    void showMediationDebugger() override {}
    bool hasRewarded() override { return ready; }
    void checkCache() override {}
    void showInterstitial(const std::string& place, Advertisement::InterstitialFinished onFinished,
                          Advertisement::Owner) override {
        interstitials.push_back(place);
        if (onFinished)
            onFinished(true);
    }
    void showRewarded(const std::string& place, Advertisement::RewardedFinished onFinished,
                      Advertisement::Owner) override {
        places.push_back(place);
        videos.push_back(std::move(onFinished));
    }
    void showBanner() override {}
    void hideBanner() override { ++bannersHidden; }
};
