// The scripted in-app review.
#include "sdk/review/FakeInAppReview.h"

namespace sdk {

// Both calls log themselves first, then leave the answer to mDelivery, which settles when it runs.
// The scripted result is copied at the call, so changing requestResult or launchResult afterwards
// does not alter an answer still waiting.
void FakeInAppReview::requestReviewFlow(RequestDone onDone) {
    mCalls.add("RequestReviewFlow");
    const ErrorCode result = requestResult;
    mDelivery.deliver("request", [result, onDone = std::move(onDone)] {
        if (!onDone)
            return;
        if (result == ErrorCode::NoError)
            onDone(result, ReviewInfo{"fake"});
        else
            onDone(result, std::nullopt);
    });
}

void FakeInAppReview::launchReviewFlow(const ReviewInfo& info, LaunchDone onDone) {
    mCalls.add("LaunchReviewFlow", {info.token});
    const ErrorCode result = launchResult;
    mDelivery.deliver("launch", [result, onDone = std::move(onDone)] {
        if (onDone)
            onDone(result);
    });
}

} // namespace sdk
