// The publisher's cross-promotion: a full-screen promotion of other games, and a square
// promotion that is fetched first and later shown inside a screen rectangle.
#pragma once

#include "engine/core/Math.h"

namespace sdk {

class CrossPromotion {
  public:
    virtual ~CrossPromotion() = default;
    virtual void showInterstitial() = 0;
    virtual void requestSquare() = 0;
    // `screenRect` in pixels, origin bottom-left.
    virtual void showSquare(const engine::Rect& screenRect) = 0;
    virtual void hideSquare() = 0;
};

} // namespace sdk
