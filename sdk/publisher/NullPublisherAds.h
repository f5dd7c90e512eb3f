// Advertising that has nothing to show: nothing is available and every show request fails at
// once, which the game handles as "no ad".
#pragma once

#include "sdk/publisher/PublisherAds.h"

namespace sdk {

class NullPublisherAds : public PublisherAds {
  public:
    bool isInterstitialAvailable() override { return false; }
    void showInterstitial(const std::string&, Done onDone) override {
        if (onDone)
            onDone(false);
    }
    bool isRewardedVideoAvailable() override { return false; }
    void showRewardedVideo(const std::string&, Done onDone) override {
        if (onDone)
            onDone(false);
    }
    void showBanner() override {}
    void hideBanner() override {}
    void showTestSuite() override {}
};

} // namespace sdk
