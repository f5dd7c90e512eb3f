// The in-app review flow, on a scene object of its own ("store_review") in every scene that may
// ask for a rating. While it lives it is what PlatformHelper::showSystemRateRequest reaches.
// The game cannot tell whether the player rated, so nothing depends on how the flow ends.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "sdk/review/InAppReview.h"

#include <optional>

class StoreReviewScript : public engine::Component {
  public:
    const char* typeName() const override { return "StoreReviewScript"; }
    void onCreate() override;
    void onDestroy() override;

    // Starts the flow; a second call while one runs is ignored (one prompt at a time, and a
    // double tap must not stack two reviews).
    void rate();
    engine::Task rateCoroutine();

    bool Running() const { return mRunning; }
    const std::optional<sdk::InAppReview::ReviewInfo>& ReviewInfo() const { return mReviewInfo; }

    static constexpr const char* OBJECT_NAME = "store_review";

  private:
    std::optional<sdk::InAppReview::ReviewInfo> mReviewInfo;
    bool mRunning = false;
};
