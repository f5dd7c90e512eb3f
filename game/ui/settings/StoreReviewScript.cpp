// Requests a review flow, launches it with the information it returned, and logs the outcome.
#include "game/ui/settings/StoreReviewScript.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticState.h"
#include "game/core/PlatformHelper.h"
#include "sdk/Services.h"

#include <memory>
#include <string>

namespace {

// The review object of the scene now; the rate request goes to it.
engine::Ref<StoreReviewScript>& current() {
    // The function-local static is built on the first call, so it is ready whichever code asks for
    // it first.
    static engine::Ref<StoreReviewScript> ref;
    return ref;
}

// Filled by the request callback and read by rateCoroutine. The done flag is needed because code
// starts as NoError, so the code alone could not tell a waiting request from a successful one.
struct RequestAnswer {
    bool done = false;
    sdk::InAppReview::ErrorCode code = sdk::InAppReview::ErrorCode::NoError;
    std::optional<sdk::InAppReview::ReviewInfo> info;
};

// Empties the reference when the static state is reset, so no review object is carried past that
// point.
const engine::StaticState::Registration registration{
    "StoreReviewScript", engine::StaticState::Stage::Values, [] { current() = nullptr; }};

} // namespace

void StoreReviewScript::onCreate() {
    current() = this;
    // The handler captures no object and looks up current() when it is called, so a request that
    // comes once the reference is empty does nothing.
    PlatformHelper::setRateRequestHandler([] {
        if (StoreReviewScript* review = current().get())
            review->rate();
    });
}

void StoreReviewScript::onDestroy() {
    // If the next scene's object was created before this one is destroyed, current() already names
    // the newer one, and its handler must stay in place.
    if (current().get() == this) {
        current() = nullptr;
        PlatformHelper::setRateRequestHandler(nullptr);
    }
}

void StoreReviewScript::rate() {
    if (mRunning) {
        engine::Log::info("review: a review flow is already running");
        return;
    }
    // Set before the sequence starts, so the coroutine's own clearing of the flag comes later and
    // is not overwritten.
    mRunning = true;
    startSequence(rateCoroutine());
}

engine::Task StoreReviewScript::rateCoroutine() {
    using ErrorCode = sdk::InAppReview::ErrorCode;
    // The answers may come after this object is gone: they only fill shared records.
    auto request = std::make_shared<RequestAnswer>();
    sdk::Services::inAppReview().requestReviewFlow(
        [request](ErrorCode code, std::optional<sdk::InAppReview::ReviewInfo> info) {
            request->done = true;
            request->code = code;
            request->info = std::move(info);
        });
    auto requested = engine::waitWhile([request] { return !request->done; });
    co_await requested;
    // NoError without any info also counts as a failure and is logged as NoReviewInfo, because the
    // launch below dereferences the info.
    if (request->code != ErrorCode::NoError || !request->info) {
        const ErrorCode code =
            request->code != ErrorCode::NoError ? request->code : ErrorCode::NoReviewInfo;
        engine::Log::warning(std::string("requestReviewFlowOperation.Error = ") +
                             sdk::InAppReview::errorName(code));
        mRunning = false;
        co_return;
    }
    mReviewInfo = request->info;

    // An empty optional means no answer yet, so no separate flag is needed here.
    auto launched = std::make_shared<std::optional<ErrorCode>>();
    sdk::Services::inAppReview().launchReviewFlow(*mReviewInfo,
                                                  [launched](ErrorCode code) { *launched = code; });
    auto flow = engine::waitWhile([launched] { return !launched->has_value(); });
    co_await flow;
    mReviewInfo.reset();
    engine::Log::info(std::string("launchFlowOperation.Error = ") +
                      sdk::InAppReview::errorName(**launched));
    mRunning = false;
}
