// Test double of the ad mediation: the test says when initialization is reported and whether
// the rewarded unit is ready; every call is recorded.
#pragma once

#include "sdk/core/CallLog.h"
#include "sdk/mediation/AdMediation.h"

namespace sdk {

class FakeAdMediation : public AdMediation {
  public:
    bool rewardedReady = false;

    void setVerboseLogging(bool enabled) override;
    engine::Connection subscribeInitialized(Initialized handler) override;
    bool isInitialized() const override { return mInitialized; }
    bool isRewardedAdReady(const std::string& adUnit) override;
    void loadRewardedAd(const std::string& adUnit) override;
    void showMediationDebugger() override;

    // Reports initialization to the subscribers, synchronously.
    void reportInitialized(const std::string& configuration = "{}");

    CallLog& calls() { return mCalls; }

  private:
    CallLog mCalls;
    bool mInitialized = false;
    engine::Event<const std::string&> mInitializedEvent;
};

} // namespace sdk
