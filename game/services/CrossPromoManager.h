// The cross-promotion of the publisher's SDK as the game calls it.
#pragma once

#include "engine/core/Math.h"

class CrossPromoManager {
  public:
    void ShowInterstitial();
    void RequestSquare();
    // `rect` in screen pixels, origin bottom-left.
    void ShowSquare(const engine::Rect& rect);
    void HideSquare();
};
