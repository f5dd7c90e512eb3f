// Test double of the cross-promotion: records every call with its arguments.
#pragma once

#include "sdk/core/CallLog.h"
#include "sdk/publisher/CrossPromotion.h"

namespace sdk {

class FakeCrossPromotion : public CrossPromotion {
  public:
    void showInterstitial() override;
    void requestSquare() override;
    void showSquare(const engine::Rect& screenRect) override;
    void hideSquare() override;

    CallLog& calls() { return mCalls; }

  private:
    CallLog mCalls;
};

} // namespace sdk
