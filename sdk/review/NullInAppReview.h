// A review service that shows nothing and completes every step at once without error.
#pragma once

#include "sdk/review/InAppReview.h"

namespace sdk {

class NullInAppReview : public InAppReview {
  public:
    void requestReviewFlow(RequestDone onDone) override {
        if (onDone)
            onDone(ErrorCode::NoError, ReviewInfo{"null"});
    }
    void launchReviewFlow(const ReviewInfo&, LaunchDone onDone) override {
        if (onDone)
            onDone(ErrorCode::NoError);
    }
};

} // namespace sdk
