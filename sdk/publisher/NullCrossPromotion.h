// No cross-promotion.
#pragma once

#include "sdk/publisher/CrossPromotion.h"

namespace sdk {

// Accepts each cross-promotion request and does nothing, so callers need no check for a missing
// service.
class NullCrossPromotion : public CrossPromotion {
  public:
    void showInterstitial() override {}
    void requestSquare() override {}
    void showSquare(const engine::Rect&) override {}
    void hideSquare() override {}
};

} // namespace sdk
