// Advertising for the desktop and web game: overlays in place of real ads. Availability
// follows the fill settings and each show is followed by a reload, so the game's "no video"
// paths come up in play. The banner is a strip at the bottom of the screen.
#pragma once

#include "engine/core/Ref.h"
#include "sdk/core/AdInventory.h"
#include "sdk/core/ServiceSettings.h"
#include "sdk/publisher/PublisherAds.h"

namespace engine {
class GameObject;
}

namespace sdk {

class SimulatedPublisherAds : public PublisherAds {
  public:
    explicit SimulatedPublisherAds(const ServiceSettings::PublisherAds& settings);
    ~SimulatedPublisherAds() override;

    bool isInterstitialAvailable() override;
    void showInterstitial(const std::string& place, Done onDone) override;
    bool isRewardedVideoAvailable() override;
    void showRewardedVideo(const std::string& place, Done onDone) override;
    void showBanner() override;
    void hideBanner() override;
    void showTestSuite() override;

    bool bannerShown() const;
    // True while one of its full-screen ads is up.
    bool showing() const { return mShowing; }

    static constexpr const char* BANNER_NAME = "banner";
    static constexpr float BANNER_HEIGHT = 80.0f;

  private:
    void show(bool rewarded, const std::string& place, Done onDone);

    ServiceSettings::PublisherAds mSettings;
    AdInventory mInterstitial;
    AdInventory mRewarded;
    AdInventory mBannerInventory;
    engine::Ref<engine::GameObject> mBanner;
    bool mShowing = false;
    std::shared_ptr<bool> mAlive;
};

} // namespace sdk
