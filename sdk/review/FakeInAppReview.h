// Test double of the in-app review: results are scripted, answers come at once, next frame or
// on release, and every call is recorded.
#pragma once

#include "sdk/core/CallLog.h"
#include "sdk/core/Delivery.h"
#include "sdk/review/InAppReview.h"

namespace sdk {

class FakeInAppReview : public InAppReview {
  public:
    ErrorCode requestResult = ErrorCode::NoError;
    ErrorCode launchResult = ErrorCode::NoError;

    void requestReviewFlow(RequestDone onDone) override;
    void launchReviewFlow(const ReviewInfo& info, LaunchDone onDone) override;

    CallLog& calls() { return mCalls; }
    Delivery& delivery() { return mDelivery; }

  private:
    CallLog mCalls;
    Delivery mDelivery;
};

} // namespace sdk
