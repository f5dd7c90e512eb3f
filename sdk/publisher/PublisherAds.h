// The publisher's advertising: interstitials, rewarded videos, the banner and the mediation
// test screen. Every show request is answered through its callback on the main thread; the
// game guards against a service that answers twice or never (see docs/services.md).
#pragma once

#include <functional>
#include <string>

namespace sdk {

class PublisherAds {
  public:
    using Done = std::function<void(bool)>;

    virtual ~PublisherAds() = default;

    virtual bool isInterstitialAvailable() = 0;
    // onDone(true) when the interstitial was shown and closed, false when it failed.
    virtual void showInterstitial(const std::string& place, Done onDone) = 0;
    virtual bool isRewardedVideoAvailable() = 0;
    // onDone(true) only when the video was watched to the end (the reward is earned).
    virtual void showRewardedVideo(const std::string& place, Done onDone) = 0;
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void showTestSuite() = 0;
};

} // namespace sdk
