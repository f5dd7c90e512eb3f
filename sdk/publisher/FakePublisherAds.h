// Test double of the publisher's advertising: availability and show results are scripted,
// answers come at once, next frame or when the test releases them, and it can misbehave the
// way real services do (answer twice, never answer). Every call is recorded.
#pragma once

#include "sdk/core/CallLog.h"
#include "sdk/core/Delivery.h"
#include "sdk/publisher/PublisherAds.h"

#include <deque>

namespace sdk {

class FakePublisherAds : public PublisherAds {
  public:
    enum class Answer { Once, Twice, Never };

    bool interstitialAvailable = true;
    bool rewardedAvailable = true;
    // Results of the next shows, oldest first; when empty, `defaultResult`.
    std::deque<bool> results;
    bool defaultResult = true;
    Answer answer = Answer::Once;

    bool isInterstitialAvailable() override;
    void showInterstitial(const std::string& place, Done onDone) override;
    bool isRewardedVideoAvailable() override;
    void showRewardedVideo(const std::string& place, Done onDone) override;
    void showBanner() override;
    void hideBanner() override;
    void showTestSuite() override;

    CallLog& calls() { return mCalls; }
    Delivery& delivery() { return mDelivery; }
    bool bannerShown() const { return mBanner; }

  private:
    void answerShow(const std::string& what, Done onDone);

    CallLog mCalls;
    Delivery mDelivery;
    bool mBanner = false;
};

} // namespace sdk
