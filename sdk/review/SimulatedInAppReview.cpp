// The simulated in-app review.
#include "sdk/review/SimulatedInAppReview.h"

#include "engine/core/Log.h"
#include "sdk/core/DialogOverlayScript.h"
#include "sdk/core/ServiceClock.h"

using engine::Log;
using engine::logLine;

namespace sdk {

namespace {
// Plays the review flow with numbered tokens and an overlay. A request answers with a token after
// a delay; a launch checks that token's start, fails on the next frame if it is wrong or a prompt
// is already open, and otherwise lets the pressed button end the flow.
constexpr const char* TOKEN_PREFIX = "review-";
}

SimulatedInAppReview::SimulatedInAppReview(const ServiceSettings::Review& settings)
    : mSettings(settings), mAlive(std::make_shared<bool>(true)) {}

SimulatedInAppReview::~SimulatedInAppReview() {
    *mAlive = false;
}

void SimulatedInAppReview::requestReviewFlow(RequestDone onDone) {
    // The first token is "review-1". The callback holds a copy of it and no this, so it may run
    // after the service is gone.
    const std::string token = TOKEN_PREFIX + std::to_string(++mIssued);
    ServiceClock::after(static_cast<float>(mSettings.requestMs) / 1000.0f,
                        [token, onDone = std::move(onDone)] {
                            if (onDone)
                                onDone(ErrorCode::NoError, ReviewInfo{token});
                        });
}

void SimulatedInAppReview::launchReviewFlow(const ReviewInfo& info, LaunchDone onDone) {
    // Searching from position 0 tests the start alone: "review-1" gives 0 and passes, "null" gives
    // npos.
    if (info.token.rfind(TOKEN_PREFIX, 0) != 0) {
        Log::warning("review: launched without review information from a request");
        ServiceClock::nextFrame([onDone = std::move(onDone)] {
            if (onDone)
                onDone(ErrorCode::NoReviewInfo);
        });
        return;
    }
    if (DialogOverlayScript::find(OBJECT_NAME)) {
        ServiceClock::nextFrame([onDone = std::move(onDone)] {
            if (onDone)
                onDone(ErrorCode::ErrorLaunchingFlow);
        });
        return;
    }
    DialogOverlayScript::Desc desc;
    desc.name = OBJECT_NAME;
    desc.title = "Enjoying the game?";
    desc.body = "Tap a star to rate it.";
    desc.buttons = {"1 {star}", "2 {star}", "3 {star}", "4 {star}", "5 {star}", "Later"};
    // The overlay can outlast this object. mAlive goes with it, which expires this pointer and
    // keeps a late press from writing to a destroyed mLastRating.
    std::weak_ptr<bool> alive = mAlive;
    DialogOverlayScript::open(desc, [this, alive, onDone = std::move(onDone)](int index) {
        // Buttons 0 to 4 become 1 to 5 stars; "Later" is index 5 and gives 0.
        const int stars = index >= 0 && index < 5 ? index + 1 : 0;
        if (!alive.expired())
            mLastRating = stars;
        Log::info(stars > 0 ? logLine("review: rated ", stars, " stars")
                            : std::string("review: later"));
        if (onDone)
            onDone(ErrorCode::NoError);
    });
}

} // namespace sdk
