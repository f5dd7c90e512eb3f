// Mediation for the desktop and web game: "initialized" after a settable delay from its
// creation, and the rewarded unit ready a settable time after each load request. Only the
// configured ad unit exists.
#pragma once

#include "sdk/core/ServiceClock.h"
#include "sdk/core/ServiceSettings.h"
#include "sdk/mediation/AdMediation.h"

#include <memory>

namespace sdk {

class SimulatedAdMediation : public AdMediation {
  public:
    explicit SimulatedAdMediation(const ServiceSettings::Mediation& settings);
    ~SimulatedAdMediation() override;

    void setVerboseLogging(bool enabled) override { mVerbose = enabled; }
    engine::Connection subscribeInitialized(Initialized handler) override;
    bool isInitialized() const override { return mInitialized; }
    bool isRewardedAdReady(const std::string& adUnit) override;
    void loadRewardedAd(const std::string& adUnit) override;
    void showMediationDebugger() override;

  private:
    void verbose(const std::string& line) const;
    void initializeNow();

    ServiceSettings::Mediation mSettings;
    bool mVerbose = false;
    bool mInitialized = false;
    bool mRewardedReady = false;
    bool mLoading = false;
    engine::Event<const std::string&> mInitializedEvent;
    engine::Event<const std::string&> mLate;
    ServiceClock::TimerId mInitTimer = 0;
    ServiceClock::TimerId mLateTimer = 0;
    ServiceClock::TimerId mLoadTimer = 0;
    std::shared_ptr<bool> mAlive;
};

} // namespace sdk
