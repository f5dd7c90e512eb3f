// Mediation with no ads behind it: it reports itself initialized (so start-up never waits on
// it) and never has a rewarded ad ready.
#pragma once

#include "sdk/core/ServiceClock.h"
#include "sdk/mediation/AdMediation.h"

#include <memory>

namespace sdk {

class NullAdMediation : public AdMediation {
  public:
    NullAdMediation();
    ~NullAdMediation() override;

    void setVerboseLogging(bool) override {}
    engine::Connection subscribeInitialized(Initialized handler) override;
    bool isInitialized() const override { return true; }
    bool isRewardedAdReady(const std::string&) override { return false; }
    void loadRewardedAd(const std::string&) override {}
    void showMediationDebugger() override {}

  private:
    engine::Event<const std::string&> mLate;
    ServiceClock::TimerId mLateTimer = 0;
    std::shared_ptr<bool> mAlive;
};

} // namespace sdk
