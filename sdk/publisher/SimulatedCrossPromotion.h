// Cross-promotion as overlays: a closable full-screen promotion, and a square that appears in
// the given rectangle once one was requested and fetched (each shown square is used up).
#pragma once

#include "engine/core/Ref.h"
#include "sdk/core/ServiceClock.h"
#include "sdk/core/ServiceSettings.h"
#include "sdk/publisher/CrossPromotion.h"

#include <memory>

namespace engine {
class GameObject;
}

namespace sdk {

class SimulatedCrossPromotion : public CrossPromotion {
  public:
    explicit SimulatedCrossPromotion(const ServiceSettings::CrossPromo& settings);
    ~SimulatedCrossPromotion() override;

    void showInterstitial() override;
    void requestSquare() override;
    void showSquare(const engine::Rect& screenRect) override;
    void hideSquare() override;

    bool squareFetched() const { return mFetched; }
    bool squareShown() const;

    static constexpr const char* INTERSTITIAL_NAME = "cross_promo";
    static constexpr const char* SQUARE_NAME = "cross_promo_square";
    // In the data folder: how many launches asked for the start-up promotion.
    static constexpr const char* LAUNCHES_FILE = "cross_promo.xml";

  private:
    static int countLaunch();
    ServiceSettings::CrossPromo mSettings;
    bool mFetched = false;
    bool mFetching = false;
    int mRequests = 0;
    ServiceClock::TimerId mFetchTimer = 0;
    engine::Ref<engine::GameObject> mSquare;
    std::shared_ptr<bool> mAlive;
};

} // namespace sdk
