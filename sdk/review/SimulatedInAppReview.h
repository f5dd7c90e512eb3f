// The in-app review as a small rating overlay: the request completes after a settable delay,
// the launched flow shows five star buttons and "Later", and completes without error whichever is
// pressed. Launching with review information it did not hand out fails as the platform would.
#pragma once

#include "sdk/core/ServiceSettings.h"
#include "sdk/review/InAppReview.h"

#include <memory>

namespace sdk {

class SimulatedInAppReview : public InAppReview {
  public:
    explicit SimulatedInAppReview(const ServiceSettings::Review& settings);
    ~SimulatedInAppReview() override;

    void requestReviewFlow(RequestDone onDone) override;
    void launchReviewFlow(const ReviewInfo& info, LaunchDone onDone) override;

    // The stars given in the last completed flow (0 for "Later"), none before.
    std::optional<int> lastRating() const { return mLastRating; }

    static constexpr const char* OBJECT_NAME = "review_prompt";

  private:
    ServiceSettings::Review mSettings;
    int mIssued = 0;
    std::optional<int> mLastRating;
    std::shared_ptr<bool> mAlive;
};

} // namespace sdk
